// Face/: the main window's background, one per language. It carries the
// panels behind the editors and the captions the editors leave to it, all
// clear of the widgets laid over them.
// Delay_Uint/: the delay dialog's background with its six row frames.

#include "Families.h"

#include <QPainterPath>

namespace {

struct Captions {
    QString preset, input, usb, crossover, hpf, lpf, listening, eq, gain, phase,
        output, master;
};

Captions captions(bool chinese)
{
    if (chinese)
        return {"预置", "音源", "USB", "分频", "高通", "低通", "听音位置", "均衡", "增益",
                "相位", "输出", "主音量"};
    return {"Preset", "Input", "USB", "Crossover", "HPF", "LPF", "Listening", "EQ", "Gain",
            "Phase", "Output", "Master"};
}

void caption(QPainter& p, const QRectF& r, const QString& text, int px = 12,
             const QColor& c = pal::text, int flags = Qt::AlignCenter, bool bold = false)
{
    drawText(p, r, text, px, c, flags, bold);
}

// A caption along a narrow column: Chinese characters stacked upright, Latin
// text turned to read from bottom to top, centred in r either way.
void verticalCaption(QPainter& p, const QRectF& r, const QString& text, bool chinese)
{
    if (chinese) {
        const qreal step = 16;
        qreal y = r.center().y() - step * text.size() / 2.0;
        for (const QChar ch : text) {
            caption(p, QRectF(r.left(), y, r.width(), step), QString(ch), 13, pal::white,
                    Qt::AlignCenter, true);
            y += step;
        }
        return;
    }
    p.save();
    p.translate(r.center());
    p.rotate(-90);
    caption(p, QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width()), text, 12,
            pal::white, Qt::AlignCenter, true);
    p.restore();
}

void windowBase(QPainter& p, int w, int h)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0.0, QColor("#232c35"));
    g.setColorAt(1.0, QColor("#1a2027"));
    p.fillRect(QRectF(0, 0, w, h), g);
}

void titleBand(QPainter& p, int w, int h)
{
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0.0, QColor("#19212a"));
    g.setColorAt(1.0, QColor("#131920"));
    p.fillRect(QRectF(0, 0, w, h), g);
    QLinearGradient line(0, 0, w, 0);
    line.setColorAt(0.0, QColor(53, 153, 255, 0));
    line.setColorAt(0.25, QColor(53, 153, 255, 170));
    line.setColorAt(0.75, QColor(53, 153, 255, 170));
    line.setColorAt(1.0, QColor(53, 153, 255, 0));
    p.fillRect(QRectF(0, h - 1, w, 1), line);
}

// A dark, sunken area (graph backdrop, listening area).
void sunken(QPainter& p, const QRectF& r, qreal radius = 4)
{
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor("#12181d"));
    g.setColorAt(1.0, QColor("#161d23"));
    p.setBrush(g);
    p.setPen(QPen(pal::border, 1.0));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void carPlan(QPainter& p)
{
    // Listening area of the editor at (0, 230): area (7, 50)-(259, 298) in
    // view, the box of seats the listener point moves in around its middle.
    sunken(p, QRectF(6, 279, 254, 249), 4);
    p.save();
    // Car body seen from above, nose up.
    QPainterPath body;
    body.addRoundedRect(QRectF(44, 292, 178, 228), 44, 36);
    p.setBrush(QColor("#1f2830"));
    p.setPen(QPen(QColor("#34444f"), 1.5));
    p.drawPath(body);
    // Windscreen and rear window.
    p.setPen(QPen(QColor("#3a4a56"), 1.2));
    p.setBrush(QColor("#18202a"));
    QPainterPath screen;
    screen.moveTo(70, 336); screen.quadTo(133, 318, 196, 336);
    screen.lineTo(186, 352); screen.quadTo(133, 340, 80, 352); screen.closeSubpath();
    p.drawPath(screen);
    QPainterPath rear;
    rear.moveTo(78, 488); rear.quadTo(133, 500, 188, 488);
    rear.lineTo(194, 502); rear.quadTo(133, 514, 72, 502); rear.closeSubpath();
    p.drawPath(rear);
    // Four seats.
    p.setBrush(QColor("#26323b"));
    p.setPen(QPen(QColor("#3d4f5c"), 1.0));
    const QRectF seats[4] = {QRectF(84, 374, 36, 40), QRectF(146, 374, 36, 40),
                             QRectF(84, 430, 36, 40), QRectF(146, 430, 36, 40)};
    for (const QRectF& s : seats)
        p.drawRoundedRect(s, 6, 6);
    // The zone the listener point's centre can reach.
    QPen dash(QColor(0, 208, 0, 110), 1.0, Qt::DashLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(100.5, 371.5, 78, 90), 3, 3);
    p.restore();
}

QImage mainBackground(bool chinese)
{
    const Captions c = captions(chinese);
    QImage img = canvas(1280, 730, pal::window);
    ImagePainter p(&img);
    windowBase(p, 1280, 730);
    titleBand(p, 1280, 34);

    // Product mark where the (hidden) logo label sits.
    QFont mark = uiFont("VORNEXA", 17, true);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(mark);
    p.setPen(pal::white);
    p.drawText(QRectF(12, 4, 111, 26), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VORNEXA"));
    p.fillRect(QRectF(12, 27, 26, 2), pal::accent);
    // The effect name label's slot.
    p.setPen(QPen(QColor("#2c3944"), 1.0));
    p.setBrush(QColor("#10161b"));
    p.drawRoundedRect(QRectF(340.5, 4.5, 210, 25), 3, 3);

    // Tool row: preset bar, input source, link button.
    drawPanel(p, QRectF(176, 38, 168, 31), 4, pal::panel);
    caption(p, QRectF(178, 42, 50, 23), c.preset, 12, pal::text);
    drawPanel(p, QRectF(456, 38, 134, 31), 4, pal::panel);
    caption(p, QRectF(458, 42, 48, 22), c.input, 12, pal::text);
    drawPanel(p, QRectF(1120, 36, 132, 31), 4, pal::panel);
    caption(p, QRectF(1124, 40, 44, 23), c.usb, 12, pal::text);

    // EQ graph backdrop and the curve toggles.
    sunken(p, QRectF(280, 78, 951, 241));
    drawPanel(p, QRectF(1233, 78, 42, 235), 4, pal::panel);

    // Crossover.
    drawPanel(p, QRectF(24, 78, 244, 148), 5, pal::panel);
    caption(p, QRectF(32, 80, 228, 20), c.crossover, 12, pal::white, Qt::AlignLeft | Qt::AlignVCenter, true);
    p.fillRect(QRectF(32, 100, 228, 1), QColor("#3a4a56"));
    caption(p, QRectF(47, 104, 79, 19), c.hpf, 12, pal::accent);
    caption(p, QRectF(173, 104, 79, 19), c.lpf, 12, pal::accent);

    // Listening position.
    drawPanel(p, QRectF(2, 232, 262, 296), 5, pal::panel);
    caption(p, QRectF(10, 240, 96, 22), c.listening, 12, pal::white, Qt::AlignLeft | Qt::AlignVCenter, true);
    carPlan(p);

    // EQ bands: one panel under all columns (how many show depends on the
    // output), the row captions left of the first column, and the panel of
    // the EQ page buttons.
    drawPanel(p, QRectF(278, 321, 907, 212), 5, pal::panel);
    drawPanel(p, QRectF(1189, 321, 88, 212), 5, pal::panel);
    p.fillRect(QRectF(308, 342, 872, 1), QColor("#2f3d48"));
    caption(p, QRectF(280, 345, 27, 17), "dB", 10, pal::caption);
    caption(p, QRectF(280, 363, 27, 17), "Q", 10, pal::caption);
    caption(p, QRectF(280, 382, 27, 17), "Hz", 10, pal::caption);
    if (chinese) {
        caption(p, QRectF(280, 430, 27, 18), QStringLiteral("均"), 13, pal::text);
        caption(p, QRectF(280, 448, 27, 18), QStringLiteral("衡"), 13, pal::text);
    } else {
        caption(p, QRectF(280, 440, 27, 18), c.eq, 12, pal::text, Qt::AlignCenter, true);
    }

    // Master volume: its panel starts below y 544, where the lock overlay's
    // clear corner begins, so that no shade falls on its top.
    drawPanel(p, QRectF(59, 545, 90, 179), 5, pal::panel);
    caption(p, QRectF(63, 548, 82, 21), c.master, 12, pal::white, Qt::AlignCenter, true);

    // Output strips, with the captions above their two number fields. The
    // lock overlay shades the strips but leaves the corner left of x 183
    // (from y 544 down) clear for the master volume, so the strips' own
    // caption stands upright in the shaded column between that corner and
    // the first strip: shaded with the strips, never cut in two.
    verticalCaption(p, QRectF(186, 545, 26, 176), c.output, chinese);
    static const int stripX[6] = {215, 396, 578, 760, 942, 1124};
    for (int i = 0; i < 6; ++i) {
        const qreal x = stripX[i];
        drawPanel(p, QRectF(x + 2, 545, 125, 176), 5, pal::panel);
        p.fillRect(QRectF(x + 8, 546, 113, 2), pal::curve(i));
        caption(p, QRectF(x + 14, 530 + 13 + 29, 50, 12), c.gain, 10, pal::caption);
        caption(p, QRectF(x + 62, 530 + 13 + 29, 46, 12), c.phase, 10, pal::caption);
    }
    return img;
}

QImage delayBackground(bool chinese)
{
    QImage img = canvas(880, 448, pal::window);
    ImagePainter p(&img);
    windowBase(p, 880, 448);
    titleBand(p, 880, 25);
    p.setPen(QPen(pal::border, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 879, 447));

    const QString units[3] = {chinese ? QStringLiteral("毫秒") : QStringLiteral("ms"),
                              chinese ? QStringLiteral("英寸") : QStringLiteral("inch"),
                              chinese ? QStringLiteral("厘米") : QStringLiteral("cm")};
    const QString link = chinese ? QStringLiteral("联调") : QStringLiteral("Link");
    const QString phase = chinese ? QStringLiteral("极性") : QStringLiteral("Polarity");
    for (int i = 0; i < 6; ++i) {
        const qreal x = (i % 2 == 0) ? 20 : 568;
        const qreal w = (i % 2 == 0) ? 303 : 300;
        const qreal y = 36 + 146 * (i / 2);
        drawPanel(p, QRectF(x, y, w, 100), 5, pal::panel);
        // Output caption with its curve colour.
        p.setPen(Qt::NoPen);
        p.setBrush(pal::curve(i));
        p.drawRoundedRect(QRectF(x + 6, y + 16, 3, 15), 1.5, 1.5);
        caption(p, QRectF(x + 11, y + 12, 38, 23), QStringLiteral("CH%1").arg(i + 1), 12,
                pal::white, Qt::AlignLeft | Qt::AlignVCenter, true);
        caption(p, QRectF(x + 76, y + 12, 80, 23), phase, 11, pal::caption,
                Qt::AlignLeft | Qt::AlignVCenter);
        // Backing of the minus, slider and plus line.
        p.setPen(QPen(QColor("#2f3d48"), 1.0));
        p.setBrush(QColor("#1c252c"));
        p.drawRoundedRect(QRectF(x + 6.5, y + 42.5, 184, 22), 4, 4);
        // Group buttons' caption and unit captions beside the spins.
        caption(p, QRectF(x + 20, y + 70, 61, 23), link, 11, pal::caption,
                Qt::AlignRight | Qt::AlignVCenter);
        const qreal uy[3] = {36, 53, 71};
        for (int u = 0; u < 3; ++u)
            caption(p, QRectF(x + 256, y + uy[u], 42, 18), units[u], 11, pal::text,
                    Qt::AlignLeft | Qt::AlignVCenter);
    }
    return img;
}

} // namespace

void drawBackgroundImages(ImageSet& set)
{
    set.add(dflt("Face/CH_Main"), mainBackground(true));
    set.add(dflt("Face/EN_Main"), mainBackground(false));
    set.add(dflt("Delay_Uint/CH_DelayBG"), delayBackground(true));
    set.add(dflt("Delay_Uint/EN_DelayBG"), delayBackground(false));
}
