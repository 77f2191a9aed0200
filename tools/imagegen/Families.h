#pragma once
// One function per image family; each adds its images to the set under the
// resource paths the widgets load them from.

#include "ImageSet.h"
#include "Paint.h"

#include <QString>

// "Theme/Default/" + rel, the resource path of a Default skin image.
inline QString dflt(const QString& rel) { return QStringLiteral("Theme/Default/") + rel; }

struct NamedState { State state; const char* suffix; };

void drawPublicImages(ImageSet& set);      // Public/: window and combo faces
void drawButtonImages(ImageSet& set);      // Button/: text faces, link, group letters
void drawOutputImages(ImageSet& set);      // Output/: EQ and gain sliders, mute, polarity
void drawProcessbarImages(ImageSet& set);  // Processbar/: loading ring, bar
void drawChannelImages(ImageSet& set);     // ChannelLine/, CH_TypeName/
void drawSliderImages(ImageSet& set);      // HLP/, MixInput/, Delay_Uint/ sliders and units
void drawMsgBoxImages(ImageSet& set);      // MsgBox/ icons
void drawSoundImages(ImageSet& set);       // Sound/ car-plan buttons
void drawSeatImages(ImageSet& set);        // MOV72TRS/ listening-area pictures
void drawBackgroundImages(ImageSet& set);  // Face/ and the delay dialog backgrounds
void drawStyleImages(ImageSet& set);       // images the style sheets use
void drawVnImages(ImageSet& set);          // the second skin's button images
