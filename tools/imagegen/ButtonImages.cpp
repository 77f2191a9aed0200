// Button/: text-button faces (the widgets draw their texts over them), the
// link-group marks of the strips and the lettered group toggles.

#include "Families.h"

static QImage face(int w, int h, State s, qreal radius = 3)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, w, h), s, radius);
    return img;
}

static void addFaces(ImageSet& set, const QString& base, int w, int h,
                     const QVector<NamedState>& states, qreal radius = 3)
{
    for (const NamedState& ns : states)
        set.add(dflt("Button/" + base + ns.suffix), face(w, h, ns.state, radius));
}

// The link button of a strip is 44 x 23 and shows the output's left/right
// link group: a broken grey chain for none, else a chain and the group
// number in the group's colour (the colours of the link menu's rows).
static QImage linkMark(int group)
{
    QImage img = canvas(44, 23);
    ImagePainter p(&img);
    const QColor c = pal::group(group);
    const QRectF body(0, 0, 44, 23);
    if (group == 0) {
        drawFace(p, body, State::Normal, 3);
        drawChainLink(p, QRectF(11, 8, 22, 8), pal::dim.lighter(130), true);
        return img;
    }
    drawTintedFace(p, body, State::Sel, c, 3);
    p.setPen(Qt::NoPen);
    drawChainLink(p, QRectF(6, 8, 20, 8), pal::white, false);
    drawText(p, QRectF(27, 0, 14, 23), QString::number(group), 13, pal::white,
             Qt::AlignCenter, true);
    return img;
}

static QImage letterToggle(const QString& letter, State s)
{
    QImage img = canvas(21, 23);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, 21, 23), s, 3);
    drawText(p, QRectF(0, 0, 21, 22), letter, 12, faceTextColour(s), Qt::AlignCenter, true);
    return img;
}

void drawButtonImages(ImageSet& set)
{
    const QVector<NamedState> three = {{State::Normal, "_Normal"}, {State::Focus, "_Focus"},
                                       {State::Sel, "_Sel"}};
    // USB link button: normal = not linked, selected = linked. The button
    // writes "Not connect" / "Connected" (or the Chinese) over its face, which
    // needs 76 pixels; its place on the main window has room to the right.
    addFaces(set, "LinkUSB", 76, 23, {{State::Normal, "_Normal"}, {State::Focus, "_Focus"},
                                      {State::Sel, "_Sel"}, {State::SelFocus, "_SelFocus"}});
    // Generic text face (mixer, lock, centre seat). The mixer and lock
    // buttons sit beside 23 pixel high buttons, so the face is 61 x 23.
    addFaces(set, "Btn", 61, 23, three);
    // Face of the EQ page buttons: GEQ_Normal is their normal look,
    // PEQ_Focus the hover, PEQ_Normal the selected one.
    set.add(dflt("Button/GEQ_Normal"), face(75, 26, State::Normal));
    set.add(dflt("Button/PEQ_Focus"), face(75, 26, State::Focus));
    set.add(dflt("Button/PEQ_Normal"), face(75, 26, State::Sel));
    // Device-preset slot button.
    addFaces(set, "PG_BG", 113, 29, three, 4);

    for (int g = 0; g <= 4; ++g)
        set.add(dflt(QStringLiteral("Button/LinkBtn_%1").arg(g)), linkMark(g));

    for (const char* letter : {"A", "B", "C", "D"})
        for (const NamedState& ns : three)
            set.add(dflt(QStringLiteral("Button/%1%2").arg(letter, ns.suffix)),
                    letterToggle(letter, ns.state));
    for (const char* letter : {"A", "B"})
        for (const NamedState& ns : three)
            set.add(dflt(QStringLiteral("Button/Gain%1%2").arg(letter, ns.suffix)),
                    letterToggle(letter, ns.state));
}
