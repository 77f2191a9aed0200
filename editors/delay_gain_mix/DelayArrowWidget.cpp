// DelayArrowWidget: delay texts in the three units and their painting.
#include "DelayArrowWidget.h"

#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "edit/ModelRead.h"
#include "UiGlobals.h"

#include <QPainter>
#include <QPixmap>

namespace {
// Fixed size of the read-out. The title is centred in the top kTitleHeight pixels; each of the two
// lines puts its value text at x kValueX and its unit name at x kUnitX, on baselines kFirstLineY
// and kSecondLineY.
constexpr int kWidth = 80;
constexpr int kHeight = 86;
constexpr int kTitleHeight = 30;
constexpr int kValueX = 8;
constexpr int kUnitX = 48;
constexpr int kFirstLineY = 50;
constexpr int kSecondLineY = 75;
}

// The background comes from the pixmap drawn in paintEvent; the translucent attribute lets any
// transparent parts of that pixmap show what lies behind the widget.
DelayArrowWidget::DelayArrowWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    retranslate();
    setFixedSize(kWidth, kHeight);
}

void DelayArrowWidget::retranslate()
{
    // The names are indexed by this widget's own enum (kMs, kCm, kInch), not by the global unit
    // values; lines() maps one onto the other.
    m_UnitNames[kMs] = tr("毫秒");
    m_UnitNames[kCm] = tr("厘米");
    m_UnitNames[kInch] = tr("英寸");
    update();
}

// The texts are filled here only: until a first output is set they are
// empty, and no output (-1) leaves them as they were.
void DelayArrowWidget::setOutput(int output)
{
    m_Output = output;
    // ms gets three fixed decimals, for example 2.5 becomes "2.500"; cm and inch get up to six
    // significant digits, for example 12.34567 becomes "12.3457".
    if (output >= 0 && output < kOutputCount) {
        m_Values[kMs] = QString::number(delayInUnit(output, kUnitMs), 'f', 3);
        m_Values[kCm] = QString::number(delayInUnit(output, kUnitCm), 'g', 6);
        m_Values[kInch] = QString::number(delayInUnit(output, kUnitInch), 'g', 6);
    }
    update();
}

QString DelayArrowWidget::title() const
{
    if (m_Output < 0 || m_Output >= kOutputCount)
        return QString();
    // The title is the name of the output's channel-type byte. A type past the end of the name
    // table gives an empty title, as does an output out of range.
    const int type = ModelRead::sysByte(kSysChannelType + m_Output);
    return type < g_ChTypeNames.size() ? g_ChTypeNames.at(type) : QString();
}

QVector<DelayArrowWidget::Line> DelayArrowWidget::lines() const
{
    auto line = [this](int u) { return Line{m_Values[u], m_UnitNames[u]}; };
    // This gives the two units other than the display unit, in ms, cm, inch order. Display unit cm
    // gives the ms line, then the inch line. Any other g_DelayUnit value gives no lines, so only
    // the title is drawn. The choice is made at paint time, so a unit change needs only a repaint.
    switch (g_DelayUnit) {
    case kUnitMs: return {line(kCm), line(kInch)};
    case kUnitCm: return {line(kMs), line(kInch)};
    case kUnitInch: return {line(kMs), line(kCm)};
    default: return {};
    }
}

void DelayArrowWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(g_ThemeRoot + QStringLiteral("Sound/DelayAllUint")));
    painter.setPen(QColor("#fff"));
    painter.drawText(QRect(0, 0, width(), kTitleHeight), Qt::AlignCenter, title());
    const QVector<Line> shown = lines();
    const int ys[2] = {kFirstLineY, kSecondLineY};
    for (int i = 0; i < shown.size() && i < 2; ++i) {
        painter.drawText(kValueX, ys[i], shown.at(i).value);
        painter.drawText(kUnitX, ys[i], shown.at(i).unit);
    }
}
