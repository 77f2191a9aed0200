#pragma once
// Stateless conversions shared by the editors: stored values to graph pixels
// and back, Q to bandwidth index, the frequency grid, a few number helpers
// and preset names between text and their fixed GBK byte fields.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

class QTextCodec;

constexpr int kQTableSize = 296;
constexpr int kGridSize = 241;
constexpr int kIsoFreqCount = 54;

// Q of each bandwidth index: N = 0.05 + 0.01 * i octaves, Q = 2^(N/2) / (2^N - 1),
// rounded to three decimals; strictly falling.
extern const std::array<double, kQTableSize> g_QTable;
// Frequency grid of the curves and of the crossover fields, 1/24 octave steps.
extern const std::array<double, kGridSize> g_GridFreqs;
extern const std::array<int, kIsoFreqCount> g_IsoFreqs;

// Delay display units. The unit and the temperature are set by the windows:
// GUI thread only.
enum DelayUnit { kUnitMs = 4, kUnitCm = 5, kUnitInch = 6 };
extern int g_DelayUnit;                 // initially kUnitMs
extern const double g_SamplePeriodMs;   // 1/48 ms
extern int g_Temperature;               // air temperature in degrees C plus 50 (75 = 25 C)

// ---- graph mapping (+12 dB at y 0, -12 dB at y h; 20 Hz..20 kHz over w) -------
double gainToDb(int stored);
int dbToY(double db, int h);
float dbToYF(double db, int h);
double yToDb(int y, int h);
int freqToX(double hz, int w);
float freqToXF(double hz, int w);
int xToFreq(int x, int w);

// ---- bandwidth and grid ------------------------------------------------------
int qToBwIndex(double q);
double bwIndexToQ(int index);
int nearestGridIndex(double hz);
int isoFreqIndex(int hz);

// ---- numbers and files -------------------------------------------------------
// Truncates toward zero like a cast, but NaN gives 0 and values beyond the int
// range give its ends.
int truncToInt(double v);
double roundDecimals(double x, int n);
double parseNumber(const QString &text);
bool isNaN(double x);
bool isInf(double x);
bool dirExists(const QString &path);
double delayInUnit(int output, int unit);
int clampBandFreq(int output, int band, int hz);

// ---- name text ---------------------------------------------------------------
// Codec of preset names and the password: GBK by default, GB2312 once the
// firmware dialog has opened. Independent of the process-wide locale codec.
QTextCodec *nameCodec();
void setNameCodec(const char *name);   // an unknown name leaves the codec as it is

QByteArray toGbk(const QString &text);
bool storeName(uint8_t *field, int size, const QString &name);
QString nameFromBytes(const uint8_t *bytes, int length);
QString nameFromBytes(const QByteArray &bytes);
QString truncateGbk(const QString &text, int byteLimit);
QString gbkToString(const QByteArray &bytes);
