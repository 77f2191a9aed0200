// HLP/: crossover combo faces and the horizontal delay slider of the delay
// panel. MixInput/: the mixer cell slider, also in its disabled look.
// Delay_Uint/: the delay-row slider, the gain-row slider and the unit buttons.

#include "Families.h"

static QImage grooveH(int w, int h, int marginLeft, int marginRight, qreal cy, qreal thick,
                      bool filled, const QColor& lit, int ticks)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawTrackH(p, cy, marginLeft, w - marginRight, thick, filled, lit, ticks);
    return img;
}

static QImage grooveV(int w, int h, int marginLeft, int top, int bottom, bool filled,
                      const QColor& lit, int ticks)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawTrackV(p, marginLeft + 8, top, h - bottom, 5, filled, lit, ticks);
    return img;
}

static QImage knobH(int w, int h, bool disabled)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawKnobH(p, QRectF(0, 0, w, h), disabled);
    return img;
}

static QImage combo(int w, int h, State s)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawComboFace(p, QRectF(0, 0, w, h), s);
    return img;
}

static QImage face(int w, int h, State s)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, w, h), s, 3);
    return img;
}

void drawSliderImages(ImageSet& set)
{
    // Crossover slope and family lists, 74 x 20.
    set.add(dflt("HLP/CH_Map_Normal"), combo(74, 20, State::Normal));
    set.add(dflt("HLP/CH_Map_Focus"), combo(74, 20, State::Focus));
    // Delay panel slider, 101 x 21, margins 1, 3, 5, 0; the 16 x 25 handle
    // hangs from y = 3, so the slot runs at its middle.
    set.add(dflt("HLP/HLP_Slider_Normal"), grooveH(101, 21, 1, 5, 11.5, 5, false, pal::accent, 0));
    set.add(dflt("HLP/HLP_Slider_Active"), grooveH(101, 21, 1, 5, 11.5, 5, true, pal::accent, 0));

    // Mixer cell, 54 x 18, margins 2, 0, 2, 0; handle 10 x 18.
    set.add(dflt("MixInput/Mixer_SL_Normal"), grooveH(54, 18, 2, 2, 9, 4, false, pal::accent, 0));
    set.add(dflt("MixInput/Mixer_SL_Sel"), grooveH(54, 18, 2, 2, 9, 4, true, pal::accent, 0));
    set.add(dflt("MixInput/Mixer_thumb"), knobH(10, 18, false));
    // The disabled look: groove, filled part and handle.
    set.add(dflt("MixInput/Mix_SL_Disable_Normal"), grooveH(54, 18, 2, 2, 9, 4, false, pal::dim, 0));
    set.add(dflt("MixInput/Mix_SL_Disable_Focus"), grooveH(54, 18, 2, 2, 9, 4, true, pal::dim, 0));
    set.add(dflt("MixInput/Mix_thumb_Disable"), knobH(10, 18, true));

    // Delay rows: 121 x 16, margins 2, 2, 2, 0; the one image is groove and
    // filled part at once, so it is a lit track with a scale. Handle 10 x 14
    // from y = 2.
    set.add(dflt("Delay_Uint/Delay_SL_Normal"), grooveH(121, 16, 2, 2, 8, 4, true, pal::accent.darker(115), 11));
    set.add(dflt("Delay_Uint/Delay_Thumb"), knobH(10, 14, false));
    // Gain rows: 16 x 51, margins 5, 1, 0, 4; "_Focus" is the groove here.
    set.add(dflt("Delay_Uint/Gain_SL_Focus"), grooveV(16, 51, 5, 1, 4, false, pal::accent, 0));
    set.add(dflt("Delay_Uint/Gain_SL_Normal"), grooveV(16, 51, 5, 1, 4, true, pal::accent, 0));
    // Unit selectors of the delay panel, 31 x 23; the buttons draw the units.
    for (const char* unit : {"CM", "MS", "Inch"}) {
        set.add(dflt(QStringLiteral("Delay_Uint/%1_Unit_Normal").arg(unit)), face(31, 23, State::Normal));
        set.add(dflt(QStringLiteral("Delay_Uint/%1_Unit_Focus").arg(unit)), face(31, 23, State::Focus));
        set.add(dflt(QStringLiteral("Delay_Uint/%1_Unit_Sel").arg(unit)), face(31, 23, State::Sel));
    }
}
