#pragma once
// The shared look of every skin image: palette, button faces, text, glyphs
// and slider tracks. Each image family (one source file per folder group)
// builds its pictures from these pieces so that the set stays coherent.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace pal {
extern const QColor window;    // #1e252d
extern const QColor panel;     // #26333b
extern const QColor panel2;    // #32414c
extern const QColor border;    // #485e6e
extern const QColor text;      // #cdd6e1
extern const QColor white;     // #ffffff
extern const QColor dim;       // #5c6c7b (disabled text, inactive marks)
// Captions on panels: dimmer than the values they name, yet at least 4.5:1
// against every panel and window colour above.
extern const QColor caption;   // #a0b0bf
extern const QColor accent;    // #3599ff (hover, focus)
extern const QColor green;     // #36d536 (selection)
extern const QColor red;       // muted / warnings
extern const QColor amber;     // cautions
QColor curve(int output);      // curve colour of output 0..5 on the EQ graph
QColor group(int group);       // left/right link group colour, 0..4
}

// The states a state image stands for.
enum class State { Normal, Focus, Sel, SelFocus, Disabled };

QImage canvas(int w, int h, const QColor& fill = Qt::transparent);

// A QPainter on an image with antialiasing and crisp text.
class ImagePainter : public QPainter
{
public:
    explicit ImagePainter(QImage* image);
};

// Fonts are loaded from files by main() so that the look does not depend on
// the machine's font configuration.
void setFontFamilies(const QString& cjk, const QString& latin);
QFont uiFont(const QString& text, int pixelSize, bool bold = false);

void drawText(QPainter& p, const QRectF& r, const QString& text, int pixelSize,
              const QColor& colour, int flags = Qt::AlignCenter, bool bold = false);

// A button face: a gradient body, a one-pixel rim, a soft top highlight.
// Hover draws the blue rim, selection the green body; selected-hover both.
void drawFace(QPainter& p, const QRectF& r, State s, qreal radius = 3.0);
// A face in a given tint for selected states (the link-group colours).
void drawTintedFace(QPainter& p, const QRectF& r, State s, const QColor& tint,
                    qreal radius = 3.0);
// A sunken field (combo boxes, read-outs).
void drawField(QPainter& p, const QRectF& r, State s, qreal radius = 3.0);
// A combo box face: a sunken field with a narrow drop-down part on the right
// (the entry text is centred over the whole box by the combo itself).
void drawComboFace(QPainter& p, const QRectF& r, State s);
// A dark panel with a rim, used by the backgrounds.
void drawPanel(QPainter& p, const QRectF& r, qreal radius = 4.0,
               const QColor& fill = pal::panel, const QColor& rim = pal::border);

QColor faceTextColour(State s);

// Glyphs.
void drawArrowDown(QPainter& p, const QPointF& centre, qreal size, const QColor& c);
void drawSpeaker(QPainter& p, const QRectF& r, const QColor& c, bool muted,
                 const QColor& crossColour);
void drawChainLink(QPainter& p, const QRectF& r, const QColor& c, bool broken);
void drawCross(QPainter& p, const QRectF& r, const QColor& c, qreal width);

// Slider tracks. Vertical: a slot centred on cx from top to bottom.
// filled draws the lit version (the part a slider shows toward its handle).
void drawTrackV(QPainter& p, qreal cx, qreal top, qreal bottom, qreal width,
                bool filled, const QColor& lit, int ticks);
void drawTrackH(QPainter& p, qreal cy, qreal left, qreal right, qreal height,
                bool filled, const QColor& lit, int ticks);
// A fader knob filling r.
void drawKnobV(QPainter& p, const QRectF& r, bool disabled = false);
void drawKnobH(QPainter& p, const QRectF& r, bool disabled = false);
