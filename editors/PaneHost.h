#pragma once
// What a pane may ask of the main dialog. Editors never include the main
// dialog: they call these through paneHost(), which the main dialog
// registers at its construction. Without a registered host (a pane tested on
// its own) every call goes to a host that does nothing.
// GUI thread only.

class PaneHost
{
public:
    // Makes an output the current one (strip select buttons, delay rows).
    virtual void selectOutput(int output) = 0;
    // Refreshes the panes: channelOnly, only what depends on the current output.
    virtual void refreshChannelData(bool channelOnly) = 0;
    // Marks the strips linked to the current output (a link button changed).
    virtual void showLinkedStrips() = 0;
    // Holds back the device's status reports for a second after a user change.
    virtual void pauseLampUpdates() = 0;
    // The strip of an output shows the model again: all of it, or only its
    // bass phase; setStripSoloChecked checks its solo switch and does nothing else.
    virtual void refreshStrip(int output) = 0;
    virtual void refreshStripBassPhase(int output) = 0;
    virtual void setStripSoloChecked(int output, bool checked) = 0;
    // The master-volume pane shows the volume of the current source again.
    virtual void refreshMasterVolume() = 0;
    // The listening point is placed again from the delays of outputs 1 to 4.
    virtual void placeListeningPoint() = 0;

protected:
    ~PaneHost() = default;
};

// The registered host, or a host that does nothing; never null.
PaneHost *paneHost();
// Registers the main dialog; null (or the host itself on its destruction,
// through clearPaneHost) goes back to the host that does nothing.
void setPaneHost(PaneHost *host);
void clearPaneHost(PaneHost *host);
