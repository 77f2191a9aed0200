/*
 * Converts between stored device values, display units and graph coordinates, and between name
 * text and fixed byte fields. Lookup tables for bandwidth Q, a 1000 Hz-centred frequency grid and
 * ISO frequencies are built once at static initialization, and the search helpers walk them. The
 * graph maps run +12..-12 dB from top to bottom and 20 Hz upward over three decades across the
 * width, and each map has an inverse. Delay conversion and band clamping read g_CurData under
 * g_ModelMutex, and delay also uses the shared g_Temperature. Names are encoded as GBK when that
 * codec exists and decoded with a codec chosen once on first use, which setNameCodec can replace.
 */
#include "records/Conversions.h"
#include "records/DeviceData.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QTextCodec>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

std::array<double, kQTableSize> makeQTable()
{
    std::array<double, kQTableSize> t{};
    for (int i = 0; i < kQTableSize; ++i) {
        // Entry i stands for a bandwidth of n = 0.05 + 0.01·i octaves, turned into Q and rounded
        // to three decimals; i = 0 gives about 28.85, and Q falls as i grows.
        const double n = 0.05 + 0.01 * i;
        const double q = std::pow(2.0, n / 2.0) / (std::pow(2.0, n) - 1.0);
        t[i] = std::floor(q * 1000.0 + 0.5) / 1000.0;
    }
    return t;
}

std::array<double, kGridSize> makeGrid()
{
    std::array<double, kGridSize> g{};
    for (int i = 0; i < kGridSize; ++i) {
        // 24 steps per octave with index 136 at 1000 Hz, so index 112 is 500 Hz; values under 100
        // Hz keep one decimal.
        const double f = 1000.0 * std::pow(2.0, (i - 136) / 24.0);
        g[i] = f < 100.0 ? std::floor(f * 10.0 + 0.5) / 10.0 : std::floor(f + 0.5);
    }
    static const struct { int index; double value; } fixed[] = {
        {72, 158}, {76, 179}, {99, 344}, {105, 409}, {137, 1030}, {138, 1060}, {139, 1090},
        {140, 1123}, {142, 1190}, {182, 3776}, {192, 5000}, {217, 10374}, {222, 11987}, {240, 20000},
    };
    // Listed indices are overwritten with fixed values after the computed fill.
    for (const auto &f : fixed)
        g[f.index] = f.value;
    return g;
}

QTextCodec *gbkCodec()
{
    static QTextCodec *codec = QTextCodec::codecForName("GBK");
    return codec;
}

std::atomic<QTextCodec *> s_NameCodec{nullptr};

float toFloat(double v)
{
    // Clamping to ±1e38 keeps a large double finite when it is narrowed to float.
    return float(std::clamp(v, -1e38, 1e38));
}

} // namespace

const std::array<double, kQTableSize> g_QTable = makeQTable();
const std::array<double, kGridSize> g_GridFreqs = makeGrid();
const std::array<int, kIsoFreqCount> g_IsoFreqs = {
    20, 23, 27, 32, 37, 42, 50, 55, 63, 71, 76, 80, 90, 100, 125, 140, 160, 180,
    200, 250, 289, 315, 375, 400, 450, 500, 550, 630, 710, 800, 900, 1000, 1250, 1600,
    2000, 2250, 2500, 3000, 3150, 3500, 4000, 4500, 5000, 5500, 6300, 7100, 8000, 9000,
    10000, 12500, 13500, 16000, 18000, 20000,
};

int g_DelayUnit = kUnitMs;
// 48 samples make one millisecond.
const double g_SamplePeriodMs = 1.0 / 48.0;
int g_Temperature = 75;

// ---- graph mapping -----------------------------------------------------------

double gainToDb(int stored)
{
    // Stored 600 is 0 dB and each unit is 0.1 dB, so 610 gives 1.0 and 480 gives -12.0.
    return (stored - 600) / 10.0;
}

int dbToY(double db, int h)
{
    if (h == 0 || !std::isfinite(db))
        return 0;
    // With h = 240, 0 dB lands at y 120 and +12 dB at y 0; the 0.5 rounds before truncation.
    return truncToInt(h / 24.0 * (12.0 - db) + 0.5);
}

float dbToYF(double db, int h)
{
    if (h == 0 || !std::isfinite(db))
        return 0.0f;
    return toFloat(h / 24.0 * (12.0 - db));
}

double yToDb(int y, int h)
{
    if (h == 0)
        return 0.0;
    const double db = 12.0 - 24.0 * y / h;
    // The result is pushed half a unit away from zero, so truncating it gives the nearest value,
    // e.g. y 60 of 240 is 6 dB and returns 6.5.
    return db < 0 ? db - 0.5 : db + 0.5;
}

int freqToX(double hz, int w)
{
    const int decade = w / 3;
    if (decade == 0 || !(hz > 0) || !std::isfinite(hz))
        return 0;
    // A third of the width covers each decade from 20 Hz: with w = 600, 2000 Hz is two decades up,
    // at x 400.
    return truncToInt(std::log10(hz / 20.0) * decade);
}

float freqToXF(double hz, int w)
{
    const int decade = w / 3;
    if (decade == 0 || !(hz > 0) || !std::isfinite(hz))
        return 0.0f;
    return toFloat(std::log10(hz / 20.0) * decade);
}

int xToFreq(int x, int w)
{
    const int decade = w / 3;
    // With a width under 3 there is no scale, so any positive x maps to the top of the range and
    // the rest to the bottom.
    if (decade == 0)
        return x > 0 ? 20000 : 20;
    const double f = 20.0 * std::pow(10.0, double(x) / decade);
    if (f > 20000.0)
        return 20000;
    if (f < 20.0)
        return 20;
    return int(f);
}

// ---- bandwidth and grid ------------------------------------------------------

int qToBwIndex(double q)
{
    if (std::isnan(q))
        return kQTableSize - 1;
    // The table falls as the index rises, so the answer is the first entry at or below q; a q
    // above the first entry gives 0, while NaN or a q below every entry gives the last index.
    if (q >= g_QTable[0])
        return 0;
    for (int i = 1; i < kQTableSize; ++i)
        if (g_QTable[i] <= q)
            return i;
    return kQTableSize - 1;
}

double bwIndexToQ(int index)
{
    return g_QTable[std::clamp(index, 0, kQTableSize - 1)];
}

int nearestGridIndex(double hz)
{
    if (std::isnan(hz) || hz <= g_GridFreqs[0])
        return 0;
    int i = 1;
    while (i < kGridSize - 1 && g_GridFreqs[i] < hz)
        ++i;
    const double up = std::fabs(g_GridFreqs[i] - hz);
    const double down = std::fabs(hz - g_GridFreqs[i - 1]);
    // A tie between the two neighbours goes to the upper index.
    return down < up ? i - 1 : i;
}

int isoFreqIndex(int hz)
{
    // Returns the first ISO frequency at or above hz, so 21 gives index 1 (23 Hz); anything above
    // 20000 gives the last index.
    for (int i = 0; i < kIsoFreqCount; ++i)
        if (g_IsoFreqs[i] >= hz)
            return i;
    return kIsoFreqCount - 1;
}

// ---- numbers and files -------------------------------------------------------

int truncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

double roundDecimals(double x, int n)
{
    // Past about 340 decimals 10^(n+1) is infinite for every double, so larger
    // counts change nothing; capping also keeps n + 1 from overflowing.
    n = std::clamp(n, 0, 340);
    if (!std::isfinite(x) || x == 0.0)
        return x;
    const double scale = std::pow(10.0, n + 1);
    const double scaled = x * scale;
    // Beyond exact integers (or an infinite scale) there is nothing left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9e15)
        return x;
    const bool negative = scaled < 0;
    // Only digit n + 1 decides the rounding, half away from zero: x = 2.5 with n = 0 scales to 25,
    // d is 5, t becomes 30, giving 3.0; 1.2349 with n = 2 gives 1.23.
    long long t = (long long)std::fabs(scaled);
    const int d = int(t % 10);
    t -= d;
    if (d >= 5)
        t += 10;
    const double r = double(t) / scale;
    return negative ? -r : r;
}

double parseNumber(const QString &text)
{
    static const QString allowed = QStringLiteral("0123456789.-");
    QString kept;
    // Digits, dots and minus signs are kept wherever they occur, so "-1.5 dB" parses as -1.5 while
    // "1-2" or "1.2.3" fails and gives 0.
    for (QChar c : text)
        if (allowed.contains(c))
            kept.append(c);
    if (kept.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = kept.toDouble(&ok);
    return ok ? v : 0.0;
}

bool isNaN(double x)
{
    return x != x;
}

bool isInf(double x)
{
    return std::isinf(x);
}

bool dirExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

double delayInUnit(int output, int unit)
{
    if (output < 0 || output >= kOutputCount)
        return 0.0;
    int samples;
    {
        QMutexLocker lock(&g_ModelMutex);
        samples = g_CurData.out[output].main.delay();
    }
    // A count of 244 uses fixed values: 5.083 ms unrounded, and half an inch added before
    // rounding.
    const bool atMax = samples == 244;
    const double ms = atMax ? 5.083 : samples * g_SamplePeriodMs;
    // At the default temperature of 75, c is 346; 48 samples (1 ms) give 34.6, rounded to 35 cm,
    // or 13.62, rounded to 14 inches.
    const double c = 331.0 + (g_Temperature - 50) * 0.6;
    switch (unit) {
    case kUnitMs:
        return atMax ? ms : roundDecimals(ms, 3);
    case kUnitCm:
        return roundDecimals(ms * c / 1000.0 * 100.0, 0);
    case kUnitInch: {
        double inch = ms * c / 1000.0 * 3.2808 * 12.0;
        if (atMax)
            inch += 0.5;
        return roundDecimals(inch, 0);
    }
    default:
        return 0.0;
    }
}

int clampBandFreq(int output, int band, int hz)
{
    if (output < 0 || output >= kOutputCount || band < 0 || band >= kBandCount)
        return hz;
    QMutexLocker lock(&g_ModelMutex);
    const EqBand *b = g_CurData.out[output].band;
    // The frequency is held between those of its neighbours, e.g. neighbours at 200 and 400 bring
    // 150 up to 200; if the neighbours are out of order, the upper bound is applied last and wins.
    if (band > 0)
        hz = std::max(hz, int(b[band - 1].frequency()));
    if (band < kBandCount - 1)
        hz = std::min(hz, int(b[band + 1].frequency()));
    return hz;
}

// ---- name text ---------------------------------------------------------------

QTextCodec *nameCodec()
{
    // The first call stores GBK, or UTF-8 when GBK is unavailable; later calls reuse the stored
    // codec until setNameCodec replaces it.
    QTextCodec *c = s_NameCodec.load();
    if (!c) {
        c = gbkCodec();
        if (!c)
            c = QTextCodec::codecForName("UTF-8");
        s_NameCodec.store(c);
    }
    return c;
}

void setNameCodec(const char *name)
{
    if (!name)
        return;
    // An unknown codec name leaves the current codec in place.
    if (QTextCodec *c = QTextCodec::codecForName(name))
        s_NameCodec.store(c);
}

QByteArray toGbk(const QString &text)
{
    QTextCodec *c = gbkCodec();
    return c ? c->fromUnicode(text) : text.toUtf8();
}

bool storeName(uint8_t *field, int size, const QString &name)
{
    if (!field || size <= 0)
        return false;
    const QByteArray bytes = toGbk(name);
    // A terminating zero must fit too: a 16-byte field holds at most 15 encoded bytes, and a
    // longer name leaves the field untouched.
    if (bytes.size() >= size)
        return false;
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    std::memset(field + bytes.size(), 0, size_t(size - bytes.size()));
    return true;
}

QString nameFromBytes(const uint8_t *bytes, int length)
{
    if (!bytes || length <= 1)
        return QString();
    int n = 0;
    // Reads at most length - 1 bytes and stops at the first zero; surrounding whitespace is
    // trimmed.
    while (n < length - 1 && bytes[n] != 0)
        ++n;
    return nameCodec()->toUnicode(reinterpret_cast<const char *>(bytes), n).trimmed();
}

QString nameFromBytes(const QByteArray &bytes)
{
    // Passing size + 1 lets every byte of the array be read when it has no zero.
    return nameFromBytes(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size() + 1);
}

QString truncateGbk(const QString &text, int byteLimit)
{
    if (toGbk(text).size() <= byteLimit)
        return text;
    if (byteLimit <= 0)
        return QString();
    // Add whole characters while their encoded form still fits, so that no
    // character is ever cut in half.
    QByteArray kept;
    const QVector<uint> points = text.toUcs4();
    // Characters are added in order and the loop stops at the first one that does not fit, so no
    // later, shorter character is added after it.
    for (uint cp : points) {
        const QByteArray one = toGbk(QString::fromUcs4(&cp, 1));
        if (kept.size() + one.size() > byteLimit)
            break;
        kept += one;
    }
    return nameCodec()->toUnicode(kept);
}

QString gbkToString(const QByteArray &bytes)
{
    QTextCodec *c = gbkCodec();
    return c ? c->toUnicode(bytes) : QString::fromUtf8(bytes);
}
