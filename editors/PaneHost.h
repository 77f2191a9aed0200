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
    // What the panes show follows the model's changes (Pane::modelChanged):
    // there is no call to show the model again.

protected:
    ~PaneHost() = default;
};

// The registered host, or a host that does nothing; never null.
PaneHost *paneHost();
// Registers the main dialog; null (or the host itself on its destruction,
// through clearPaneHost) goes back to the host that does nothing.
void setPaneHost(PaneHost *host);
void clearPaneHost(PaneHost *host);
