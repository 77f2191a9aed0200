// Magnitude responses of the EQ bands and the crossover sides.
#include "EQFilter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGridAngle = 6.2831852 / 96000.0;   // evaluation angle per Hz
constexpr double kDesignAngle = 6.544985e-05;        // design angle per Hz (2 pi / 96000)
constexpr double kHalfLn2 = 0.34657359;
// Totals beyond this are far outside the plot; keeps pixel values small.
constexpr double kTotalLimitDb = 240.0;

struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    bool unity = true;
};

struct Trig {
    EQFilter::Curve c{};
    EQFilter::Curve s{};
};

const Trig &gridTrig()
{
    static const Trig t = [] {
        Trig r;
        for (int i = 0; i < kGridSize; ++i) {
            const double w = kGridAngle * g_GridFreqs[i];
            r.c[i] = std::cos(w);
            r.s[i] = std::sin(w);
        }
        return r;
    }();
    return t;
}

// Adds the section's gain in dB at every grid point to `out`.
void addSection(Section s, EQFilter::Curve &out)
{
    if (s.unity)
        return;
    if (s.a0 == 0.0)
        s.a0 = 1e-10;
    const double b0 = s.b0 / s.a0, b1 = s.b1 / s.a0, b2 = s.b2 / s.a0;
    const double a1 = s.a1 / s.a0, a2 = s.a2 / s.a0;
    const Trig &t = gridTrig();
    for (int i = 0; i < kGridSize; ++i) {
        const double nr = (b0 + b2) * t.c[i] + b1;
        const double ni = (b0 - b2) * t.s[i];
        const double dr = (1 + a2) * t.c[i] + a1;
        const double di = (1 - a2) * t.s[i];
        out[i] += 20.0 * std::log10(std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di)));
    }
}

Section valueSection(bool highPass, double v, double w0)
{
    Section s;
    if (v == 0.0)
        return s;
    const double cw = std::cos(w0);
    const double alpha = v * std::sin(w0);
    if (highPass) {
        s.b0 = (1 + cw) / 2;
        s.b1 = -(1 + cw);
    } else {
        s.b0 = (1 - cw) / 2;
        s.b1 = 1 - cw;
    }
    s.b2 = s.b0;
    s.a0 = 1 + alpha;
    s.a1 = -2 * cw;
    s.a2 = 1 - alpha;
    s.unity = false;
    return s;
}

Section firstOrderSection(bool highPass, double u, double w0)
{
    Section s;
    const double k = std::tan(w0 / 2);
    if (highPass) {
        s.a0 = 1 + k * u;
        s.a1 = k * u - 1;
        s.b0 = 1;
        s.b1 = -1;
    } else {
        s.a0 = u + k;
        s.a1 = k - u;
        s.b0 = k;
        s.b1 = k;
    }
    s.a2 = 0;
    s.b2 = 0;
    s.unity = false;
    return s;
}

// Analogue section 1 / (1 + p s + q s^2) through the bilinear transform.
Section besselPair(double p, double q, double w0)
{
    if (p == 0.0)
        return Section();
    if (q == 0.0)
        return firstOrderSection(false, p, w0);
    Section s;
    const double k = std::tan(w0 / 2);
    const double k2 = k * k;
    s.a0 = q + p * k + k2;
    s.a1 = 2 * k2 - 2 * q;
    s.a2 = q - p * k + k2;
    s.b0 = k2;
    s.b1 = 2 * k2;
    s.b2 = k2;
    s.unity = false;
    return s;
}

struct ValueDesign {
    double v[4];
};

// Families 0 and 1, by slope; the first value of an odd order is the
// first-order value. The Butterworth high-pass at slope 0 differs (below).
const ValueDesign kLinkwitzRiley[8] = {
    {{1.0}},
    {{1.0}},
    {{1.0, 0.70422535211}},
    {{0.70422535211, 0.70422535211}},
    {{1.0, 0.62, 0.62}},
    {{1.0, 0.5, 0.5}},
    {{1.0, 0.453134315, 0.92592592593, 0.453134315}},
    {{0.92592592593, 0.373134315, 0.92592592593, 0.373134315}},
};
const ValueDesign kButterworth[8] = {
    {{1.0}},
    {{0.70422535}},
    {{1.0, 0.5}},
    {{0.92592593, 0.38167939}},
    {{1.0, 0.8064616129, 0.3086417953}},
    {{0.96153846, 0.70422535211, 0.2590673575}},
    {{1.0, 0.90909090909, 0.625, 0.2222222222}},
    {{0.98039216, 0.83333333, 0.55555556, 0.1953125}},
};
constexpr double kButterworthHighPass6 = 0.70422535;

struct BesselHighPass {
    double v[4];
    double divisor;
};
const BesselHighPass kBesselHighPass[8] = {
    {{0.70422535}, 1.2683112435},
    {{0.70422535}, 1.2683112435},
    {{0.756, 0.72463768}, 1.2854981442},
    {{0.96153846, 0.61728395}, 1.5006420029},
    {{0.6656, 0.8928571428, 0.54347826}, 1.3854981442},
    {{0.980392156, 0.819672131, 0.490196}, 1.5554981442},
    {{0.5937, 0.943396226415, 0.757575757576, 0.4424778761}, 1.5554981442},
    {{0.98039216, 0.89285714, 0.70422535, 0.40650406}, 1.679120141},
};

struct BesselLowPass {
    double p[4];
    double q[4];
    double divisor;
};
// Slope 0 uses the common first-order low-pass; its row is unused.
const BesselLowPass kBesselLowPass[8] = {
    {{0}, {0}, 1.0},
    {{1.0}, {0.3333333333}, 1.3616541287},
    {{0.5693712514, 0.430628846}, {0.154812441, 0}, 1.75567236868},
    {{0.369, 0.6278294896}, {0.087858766, 0.109408}, 2.1139176749},
    {{0.6656, 1.1402, 0.6216}, {0, 0.4128, 0.3245}, 1.0},
    {{1.2217, 0.9686, 0.5131}, {0.3887, 0.3505, 0.2756}, 1.0},
    {{0.5937, 1.0944, 0.8304, 0.4332}, {0, 0.3395, 0.3011, 0.2381}, 1.0},
    {{0.117235677, 0.226516664, 0.3067559, 0.3494916166},
     {0.02064747, 0.0259273886, 0.0294683265, 0.031272257}, 3.17961723751},
};

// Four value sections; at an odd order section 0 is first order.
void addValueSections(bool highPass, const double *v, int slope, double w0, EQFilter::Curve &out)
{
    const bool odd = slope % 2 == 0;
    for (int k = 0; k < 4; ++k) {
        if (k == 0 && odd)
            addSection(firstOrderSection(highPass, v[0], w0), out);
        else
            addSection(valueSection(highPass, v[k], w0), out);
    }
}

void computeSide(bool highPass, int freq, int family, int slope, EQFilter::Curve &out)
{
    out.fill(0.0);
    // At its end stop (or beyond, in data from outside) or switched off,
    // a side adds nothing.
    if (highPass ? freq <= 20 : freq >= 20000)
        return;
    if (slope < 0 || slope >= 8)
        return;
    const double f = std::clamp(freq, 20, 20000);

    if (!highPass && slope == 0) {   // every family, also an unknown one
        const double v[4] = {1.0, 0, 0, 0};
        addValueSections(false, v, 0, f * kDesignAngle, out);
        return;
    }
    switch (family) {
    case 0:
        addValueSections(highPass, kLinkwitzRiley[slope].v, slope, f * kDesignAngle, out);
        break;
    case 1:
        if (highPass && slope == 0) {
            const double v[4] = {kButterworthHighPass6, 0, 0, 0};
            addValueSections(true, v, 0, f * kDesignAngle, out);
        } else {
            addValueSections(highPass, kButterworth[slope].v, slope, f * kDesignAngle, out);
        }
        break;
    case 2:
        if (highPass) {
            const BesselHighPass &d = kBesselHighPass[slope];
            addValueSections(true, d.v, slope, f / d.divisor * kDesignAngle, out);
        } else {
            const BesselLowPass &d = kBesselLowPass[slope];
            const double w0 = f / d.divisor * kDesignAngle;
            for (int k = 0; k < 4; ++k)
                addSection(besselPair(d.p[k], d.q[k], w0), out);
        }
        break;
    default:
        break;   // unknown family: flat
    }
}

} // namespace

void EQFilter::computePeakingCurve(int band)
{
    if (!validBand(band))
        return;
    Curve &out = m_bandCurves[band];
    out.fill(0.0);
    const double g = gainToDb(m_gain[band]);
    const double a = std::pow(10.0, g / 40.0);
    // At 0 dB the section's numerator is its denominator: it adds 0 at every
    // point, as the curve already holds.
    if (a == 1.0)
        return;
    const double bw = 0.05 + 0.01 * std::clamp(m_bw[band], 0, kQTableSize - 1);
    const double w0 = g_GridFreqs[nearestGridIndex(m_freq[band])] * kDesignAngle;
    const double sw = std::sin(w0);
    const double alpha = sw * std::sinh(kHalfLn2 * bw * w0 / sw);
    const double cw = std::cos(w0);
    Section s;
    s.b0 = 1 + alpha * a;
    s.b1 = -2 * cw;
    s.b2 = 1 - alpha * a;
    s.a0 = 1 + alpha / a;
    s.a1 = -2 * cw;
    s.a2 = 1 - alpha / a;
    s.unity = false;
    addSection(s, out);
}

void EQFilter::computeHighPassCurve()
{
    computeSide(true, m_hpFreq, m_hpFamily, m_hpSlope, m_hpCurve);
}

void EQFilter::computeLowPassCurve()
{
    computeSide(false, m_lpFreq, m_lpFamily, m_lpSlope, m_lpCurve);
}

void EQFilter::buildTotalCurve()
{
    // A band or side is computed again only when what its curve depends on
    // changed since it was last computed: a drag moves one band, and the
    // other 30 keep their curves (the same values the formulas give).
    const SideKey hp{m_hpFreq, m_hpFamily, m_hpSlope};
    if (!(hp == m_hpKey)) {
        computeHighPassCurve();
        m_hpKey = hp;
    }
    const SideKey lp{m_lpFreq, m_lpFamily, m_lpSlope};
    if (!(lp == m_lpKey)) {
        computeLowPassCurve();
        m_lpKey = lp;
    }
    for (int b = 0; b < kBandCount; ++b) {
        const BandKey key{nearestGridIndex(m_freq[b]), m_bw[b], m_gain[b]};
        if (key == m_bandKey[b])
            continue;
        computePeakingCurve(b);
        m_bandKey[b] = key;
    }

    m_curvePoints.clear();
    if (m_fill.size() != kGridSize + 2)
        m_fill.resize(kGridSize + 2);
    for (int i = 0; i < kGridSize; ++i) {
        double total = m_hpCurve[i] + m_lpCurve[i];
        for (int b = 0; b < kBandCount; ++b)
            total += m_bandCurves[b][i];
        m_total[i] = total;
        const double x = kPlotLeft + double(freqToXF(g_GridFreqs[i], m_plotW));
        double y = m_zeroDbY;
        if (std::isfinite(total))
            y = kPlotTop + double(dbToYF(std::clamp(total, -kTotalLimitDb, kTotalLimitDb), m_plotH));
        m_curveX[i] = x;
        m_curveY[i] = y;
        m_curvePoints.append(QPointF(x, y));
        m_fill[i + 1].setY(y);
    }
}
