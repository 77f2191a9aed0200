// The second skin, "VN": its style sheet and three button faces of its own
// under the names the widgets use for the generic text button, in a warm
// accent instead of the blue and green of the default skin.

#include "Families.h"

static QImage vnFace(State s)
{
    QImage img = canvas(61, 23);
    ImagePainter p(&img);
    const QRectF body(0.5, 0.5, 60, 22);
    QLinearGradient g(0, 0, 0, 23);
    QColor rim;
    switch (s) {
    case State::Focus:
        g.setColorAt(0.0, QColor("#4d4a44")); g.setColorAt(1.0, QColor("#2f2c28"));
        rim = pal::amber;
        break;
    case State::Sel:
        g.setColorAt(0.0, pal::amber); g.setColorAt(1.0, pal::amber.darker(170));
        rim = pal::amber.lighter(130);
        break;
    default:
        g.setColorAt(0.0, QColor("#3c3a36")); g.setColorAt(1.0, QColor("#26241f"));
        rim = QColor("#5f5a50");
        break;
    }
    p.setBrush(g);
    p.setPen(QPen(rim, 1.0));
    p.drawRoundedRect(body, 2, 2);
    return img;
}

void drawVnImages(ImageSet& set)
{
    set.add(QStringLiteral("Theme/VN/Button/Btn_Normal"), vnFace(State::Normal));
    set.add(QStringLiteral("Theme/VN/Button/Btn_Focus"), vnFace(State::Focus));
    set.add(QStringLiteral("Theme/VN/Button/Btn_Sel"), vnFace(State::Sel));
}
