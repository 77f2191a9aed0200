// NumSpin: the text of a raw value and the raw value of a typed text, by kind.

#include "NumSpin.h"

#include "records/Conversions.h"

#include <QLineEdit>
#include <cmath>

namespace {

constexpr double kMaxDelayMs = 5.083;      // the longest delay the processor holds
constexpr double kFeetPerMetre = 3.2808;

double speedOfSound()                      // metres per second
{
    // Worked example: with g_Temperature at 70 this gives 331 + 20 × 0.6 = 343 m/s. delayText and
    // delayFromText read it on each call, so a change of temperature changes the distances shown
    // and parsed.
    return 331.0 + (g_Temperature - 50) * 0.6;
}

} // namespace

double NumSpin::scale() const
{
    // The scaled kinds divide by the display scale; an owner that never set
    // one gets 1 rather than a division by zero.
    return (m_step == 0.0 || std::isnan(m_step)) ? 1.0 : m_step;
}

int NumSpin::clampToRange(double raw) const
{
    if (std::isnan(raw))
        return minimum();
    raw = qBound(double(minimum()), raw, double(maximum()));
    return int(std::trunc(raw));
}

// Blank text is never special. Otherwise the trimmed text must match the trimmed special value
// text, ignoring case, and the fixed translated word is used only when that text is empty.
bool NumSpin::isSpecialText(const QString &text) const
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return false;
    const QString special = specialValueText().trimmed();
    if (!special.isEmpty())
        return typed.compare(special, Qt::CaseInsensitive) == 0;
    return typed.compare(tr("关闭"), Qt::CaseInsensitive) == 0;
}

QString NumSpin::displayedText() const
{
    if (!specialValueText().isEmpty() && value() == minimum())
        return specialValueText();
    return prefix() + textFromValue(value()) + suffix();
}

QString NumSpin::delayText(int raw) const
{
    // At the maximum the field shows kMaxDelayMs itself, not raw × g_SamplePeriodMs. delayFromText
    // maps that figure, and anything above it, back to the maximum.
    const bool atMax = raw == maximum();
    const double ms = atMax ? kMaxDelayMs : raw * g_SamplePeriodMs;
    const double c = speedOfSound();
    switch (m_kind) {
    case kSpinDelayMs:
        return QString::number(roundDecimals(ms, 3), 'f', 3);
    case kSpinDelayCm:
        // ms × c / 1000 is the distance in metres. At 343 m/s, 1 ms is 0.343 m, which is 34.3 cm
        // before roundDecimals(…, 0).
        return QString::number(roundDecimals(ms * (c / 1000.0) * 100.0, 0), 'g', 6);
    default: {
        // The longest delay is shown with the textbook speed of sound.
        const double cInch = atMax ? 331.4 + (g_Temperature - 50) * 0.6 : c;
        return QString::number(roundDecimals(ms * (cInch / 1000.0) * kFeetPerMetre * 12.0, 0), 'g', 6);
    }
    }
}

QString NumSpin::textFromValue(int raw) const
{
    const double r = raw;
    switch (m_kind) {
    case kSpinQ:
        // The raw value is an index into g_QTable, bounded to the table so an out-of-range raw
        // value still reads an entry.
        return QString::number(g_QTable[size_t(qBound(0, raw, kQTableSize - 1))], 'f', 3);
    case kSpinEqFreq:
    case kSpinMixLevel:
    case kSpinPlainNumber:
    case kSpinMixRelease:
        return QString::number(raw);
    case kSpinEqGain:
    case kSpinOneDecimal:
        // Offset kinds show (raw − offset) / scale: raw 120 with offset 100 and scale 10 reads
        // "2.0".
        return QString::number((r - m_offset) / scale(), 'f', 1);
    case kSpinChannelVolume:
        return QString::number((r - m_offset) / scale(), 'f', 1) + QStringLiteral("dB");
    case kSpinDelayMs:
    case kSpinDelayCm:
    case kSpinDelayInch:
        return delayText(raw);
    case kSpinCrossoverFreq:
        return QString::number(raw) + QStringLiteral("Hz");
    case kSpinMasterVolume:
        return QString::number((r - m_offset) / scale(), 'g', 6) + QStringLiteral("dB");
    case kSpinSourceAttenuation:
        return QString::number((m_offset - r) / scale(), 'g', 6);
    case kSpinDbValue:
        return QString::number(qint64(raw) - m_offset) + QStringLiteral("dB");
    case kSpinBassPhase:
        // Two degrees per raw step: raw 95 with offset 90 reads 10°.
        return QString::number((qint64(raw) - m_offset) * 2) + QChar(0x00B0);
    case kSpinNoiseGate:
        // Here the scale multiplies instead of dividing; parseText undoes it with (x + offset) /
        // scale.
        return QString::number(r * scale() - m_offset, 'g', 6) + QStringLiteral("dBu");
    case kSpinMixerStart:
        return QString::number(r * scale() - m_offset, 'g', 6);
    default:
        return QStringLiteral("null");
    }
}

// Delay typed in the field's unit, to samples (before the range clamp).
int NumSpin::delayFromText(double x) const
{
    const int maxRaw = maximum();
    const double c = speedOfSound();
    double ms = 0.0;
    switch (m_kind) {
    case kSpinDelayMs:
        if (!(x > 0.0))         // below zero (or not a number)
            return 0;
        ms = x;
        break;
    case kSpinDelayCm: {
        // x / 100 is metres, bounded to the distance sound travels in kMaxDelayMs. Dividing by c
        // gives milliseconds, so 34.3 cm at 343 m/s is 1 ms.
        const double d = qBound(0.0, x / 100.0, c / 1000.0 * kMaxDelayMs);
        ms = d * 1000.0 / c;
        break;
    }
    default: {
        const double inchPerMetre = kFeetPerMetre * 12.0;
        const double d = qBound(0.0, x, c / 1000.0 * kMaxDelayMs * inchPerMetre);
        ms = d / inchPerMetre * 1000.0 / c;
        break;
    }
    }
    if (std::isnan(ms))
        return 0;
    if (ms >= kMaxDelayMs)
        return maxRaw;
    // The +0.5 rounds to the nearest sample, because clampToRange truncates. For example, 1 ms at
    // a 0.3 ms sample period is 3.33 + 0.5, which gives 3 samples.
    return clampToRange(ms / g_SamplePeriodMs + 0.5);
}

int NumSpin::parseText(const QString &text) const
{
    const double x = parseNumber(text);
    switch (m_kind) {
    case kSpinQ:
        return clampToRange(qToBwIndex(x));
    case kSpinEqFreq:
    case kSpinCrossoverFreq:
    case kSpinMixLevel:
    case kSpinPlainNumber:
    case kSpinMixRelease:
        return clampToRange(x);
    case kSpinEqGain:
    case kSpinChannelVolume:
    case kSpinMasterVolume:
    case kSpinOneDecimal:
        // Typing the special text selects the minimum instead of being parsed as a number.
        if (isSpecialText(text))
            return minimum();
        // This is textFromValue reversed, with rounding: "2.0" with offset 100 and scale 10 gives
        // 120.5, which is stored as 120.
        return clampToRange(m_offset + x * scale() + 0.5);
    case kSpinSourceAttenuation:
        if (isSpecialText(text))
            return minimum();
        return clampToRange(m_offset - x * scale());
    case kSpinNoiseGate:
    case kSpinMixerStart:
        if (isSpecialText(text))
            return minimum();
        return clampToRange((x + m_offset) / scale());
    case kSpinDbValue: {
        QString rest = text;
        // Every 'd' and 'B' is removed before the integer parse. Text that still fails to parse
        // counts as 0, so the offset is stored.
        rest.remove(QLatin1Char('d')).remove(QLatin1Char('B'));
        bool ok = false;
        const int n = rest.trimmed().toInt(&ok);
        return clampToRange((ok ? double(n) : 0.0) + m_offset);
    }
    case kSpinBassPhase:
        // whole degrees, two per raw step, truncated like an integer division
        return clampToRange(std::trunc(std::trunc(x) / 2.0) + m_offset);
    case kSpinDelayMs:
    case kSpinDelayCm:
    case kSpinDelayInch:
        return clampToRange(delayFromText(x));
    default:
        return clampToRange(0);
    }
}

int NumSpin::textToInt(const QString &text)
{
    // Unlike parseText, this ignores the kind and the range: the number is only truncated to an
    // int.
    return truncToInt(parseNumber(text));
}
