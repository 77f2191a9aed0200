#pragma once
// The faces of the image buttons and image drop-downs: for each kind of
// button, the skin images of its states, named once here. A face is built
// from the current skin's prefixes (UiGlobals.h) when it is asked for, so a
// button set after a skin or language change gets that skin's images.
// myPushButton::setFace and ComBoxBtn::setFace put one on a button. GUI
// thread only.

#include "records/Conversions.h"

#include <QString>

struct ButtonFace {
    QString normal;
    QString hover;
    QString selected;      // none for a drop-down
    QString selectedHover; // empty: the selected image
};

namespace faces {

// The generic text button (mixer, lock, centre of the listening position).
ButtonFace textButton();
// The title bar's maximise button.
ButtonFace maximizeButton();
// The connect button of the title bar.
ButtonFace linkButton();
// The buttons under the EQ graph (bypass, PEQ/GEQ, left-right link, reset).
ButtonFace eqPageButton();
// The six device preset buttons of the load and save dialog.
ButtonFace presetButton();
// The toggle beside the EQ graph that shows the curve of an output (0-based).
ButtonFace curveToggle(int output);
// The button that names an output (0-based) by its channel type.
ButtonFace channelNameButton(int output);
// An output's mute toggle: selected while muted.
ButtonFace muteButton();
// The master volume's mute toggle: selected while the sound is on.
ButtonFace masterMuteButton();
// An output's polarity toggle, in the current language's lettering.
ButtonFace polarityButton();
// The bypass toggle of an output's EQ column: no hover image of its own.
ButtonFace eqBypassButton();
// A link group's button (the group's image name, such as "A" or "GainB").
ButtonFace linkGroupButton(const QString &group);
// A delay channel button by the delay group of its channel type, in the
// order of g_DelayGroups; an empty face past the last.
constexpr int kSpeakerGroupFaces = 8;
ButtonFace speakerGroupButton(int group);
// A delay unit button.
ButtonFace delayUnitButton(DelayUnit unit);
// A preset button of the listening position (front left, all rear, ...).
ButtonFace listeningButton();
// A corner marker of the listening position (0 front left, 1 front right,
// 2 rear left, 3 rear right): clear until selected.
ButtonFace listeningMarker(int corner);

// Drop-downs: a normal and a hover image.
// The input source's drop-downs.
ButtonFace sourceBox();
// The crossover's slope and filter type drop-downs.
ButtonFace crossoverBox();

} // namespace faces
