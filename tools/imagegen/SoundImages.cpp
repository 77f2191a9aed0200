// Sound/: the delay read-out pop-up and the car-plan buttons of the delay
// panel, one per group of channel types: tweeters ("Hight"), other ranges
// ("Gen") and subwoofers ("Pass"), on the left, right or centre.

#include "Families.h"

#include <QPainterPath>

// Each plan below is drawn once per entry here, and the suffix is appended to its path, so one
// plan yields three images: path_Normal, path_Focus and path_Sel.
static const QVector<NamedState> kThree = {{State::Normal, "_Normal"}, {State::Focus, "_Focus"},
                                           {State::Sel, "_Sel"}};

// Selects which concentric-circle glyph driverGlyph draws: a small ring with a dot, two rings with
// a dot, or a heavy ring with an inner ring and a dot.
enum class Driver { Tweeter, General, Sub };

// The save/restore pair is needed because every case switches the brush to a solid colour for its
// centre dot and the subwoofer case also changes the pen width; without it the caller's pen and
// brush would leak into later drawing.
static void driverGlyph(QPainter& p, const QPointF& c, Driver d, const QColor& colour)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1.4));
    switch (d) {
    case Driver::Tweeter:
        p.drawEllipse(c, 4.5, 4.5);
        p.setBrush(colour);
        p.drawEllipse(c, 1.8, 1.8);
        break;
    case Driver::General:
        p.drawEllipse(c, 7, 7);
        p.drawEllipse(c, 3.5, 3.5);
        p.setBrush(colour);
        p.drawEllipse(c, 1.2, 1.2);
        break;
    // Radius 8 with a 2 px pen reaches 9 px from the centre, so on the 23 px high button centred
    // at y 11.5 the ring spans about 2.5 to 20.5 and stays inside the face.
    case Driver::Sub:
        p.setPen(QPen(colour, 2.0));
        p.drawEllipse(c, 8, 8);
        p.setPen(QPen(colour, 1.2));
        p.drawEllipse(c, 5, 5);
        p.setBrush(colour);
        p.drawEllipse(c, 2.2, 2.2);
        break;
    }
    p.restore();
}

// An empty side centres the glyph at x 15.5, the middle of the 31 px face; otherwise the letter
// takes a 9 px column from x 2 and the glyph moves to x 20, where the 9 px reach of the subwoofer
// ring starts at x 11, just where the letter column ends.
static QImage planButton(const QString& side, Driver d, State s)
{
    QImage img = canvas(31, 23);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, 31, 23), s, 3);
    // The letter and the glyph both take this one state colour, so they change together with the
    // face.
    const QColor c = faceTextColour(s);
    if (side.isEmpty()) {
        driverGlyph(p, QPointF(15.5, 11.5), d, c);
    } else {
        drawText(p, QRectF(2, 0, 9, 23), side, 9, c, Qt::AlignCenter, true);
        driverGlyph(p, QPointF(20, 11.5), d, c);
    }
    return img;
}

static QImage readoutPopup()
{
    // 80 x 86: a call-out whose tip points down; the widget writes the type
    // name into the top 30 pixels and two value lines below.
    QImage img = canvas(80, 86);
    ImagePainter p(&img);
    QPainterPath shape;
    // The body stops at y 78.5, which leaves the rows below for the tip; the tip runs from x 33 to
    // 47 around x 40, the middle of the 80 px width, and reaches y 85.5.
    shape.addRoundedRect(QRectF(0.5, 0.5, 79, 78), 5, 5);
    QPainterPath tip;
    tip.moveTo(33, 78);
    tip.lineTo(40, 85.5);
    tip.lineTo(47, 78);
    tip.closeSubpath();
    // Merging the two paths gives one outline, so the accent pen in the next steps strokes body
    // and tip as a single shape with no line across the tip's base.
    shape = shape.united(tip);
    QLinearGradient g(0, 0, 0, 86);
    g.setColorAt(0.0, QColor(50, 65, 76, 245));
    g.setColorAt(1.0, QColor(30, 37, 45, 245));
    p.setBrush(g);
    p.setPen(QPen(pal::accent, 1.0));
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    // A translucent blue panel from y 3 to 28 sits behind the type name; the separator at y 30.5
    // closes the 30 px name area, and the half pixel puts the 1 px line on a single row.
    p.setBrush(QColor(53, 153, 255, 60));
    p.drawRoundedRect(QRectF(3, 3, 74, 25), 3, 3);
    p.setPen(QPen(pal::border, 1.0));
    p.drawLine(QPointF(8, 30.5), QPointF(72, 30.5));
    return img;
}

void drawSoundImages(ImageSet& set)
{
    set.add(dflt("Sound/DelayAllUint"), readoutPopup());
    struct Plan { const char* path; const char* side; Driver driver; };
    // These paths and their order match kSpeakerGroups in widgets/ButtonFace.cpp, which reads the
    // same images by group index.
    const Plan plans[] = {
        {"Sound/Left/L_Hight", "L", Driver::Tweeter},
        {"Sound/Left/L_Gen", "L", Driver::General},
        {"Sound/Right/R_Hight", "R", Driver::Tweeter},
        {"Sound/Right/R_Gen", "R", Driver::General},
        {"Sound/Center/C_Gen", "C", Driver::General},
        {"Sound/Pass/L_Pass", "L", Driver::Sub},
        {"Sound/Pass/R_Pass", "R", Driver::Sub},
        {"Sound/Pass/Pass", "", Driver::Sub},
    };
    // 8 plans times 3 states gives 24 images; the plan strings are plain ASCII, so fromLatin1
    // converts them as they are.
    for (const Plan& plan : plans)
        for (const NamedState& ns : kThree)
            set.add(dflt(QString::fromLatin1(plan.path) + ns.suffix),
                    planButton(QString::fromLatin1(plan.side), plan.driver, ns.state));
}
