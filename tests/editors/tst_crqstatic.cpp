// The EQ response graph and the curve-visibility column, driven by real
// mouse events on offscreen widgets: hover priority, presses, band,
// bandwidth and crossover drags with linked outputs, switched-off sides,
// handles drawn whole at the plot's edges, the curve cache, the locked view
// and the curve toggles.
#include <QtTest>

#include "CRQStatic.h"
#include "Channel_LineDlg.h"
#include "records/ChannelTables.h"
#include "Circlewidget.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "EQFilter.h"
#include "SmoothPath.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <QSignalSpy>
#include <cmath>
#include <cstring>

#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

constexpr int kBand = 2;        // band 3 of every output

// Every output: bands at 0 dB spread over the axis, crossover at its stops
// with 24 dB/Oct, no links, nothing drawn besides the current output.
void plainModel()
{
    ModelFixture::reset();
    QMutexLocker l(&g_ModelMutex);
    for (OutputRecord &o : g_CurData.out) {
        for (int b = 0; b < kBandCount; ++b) {
            EqBand &band = o.band[b];
            band.setGainValue(600);
            band.setBandwidth(95);
            band.type = 0;
            band.setFrequency(uint16_t(b < 10 ? 40 << (b / 2) : 1000));
        }
        o.main.eqMode = 0;
        o.crossover.setHpFreq(20);
        o.crossover.setLpFreq(20000);
        o.crossover.hpSlope = 3;
        o.crossover.lpSlope = 3;
        o.crossover.hpFamily = 0;
        o.crossover.lpFamily = 0;
        o.xoverOff.hpOff = 0;
        o.xoverOff.lpOff = 0;
    }
    g_DefaultData = g_CurData;
    g_EqBypassData = g_CurData;
    g_BandBypassData = g_CurData;
    for (int i = 0; i < kOutputCount; ++i) {
        g_LinkGroup[i] = i;
        g_LRLinkGroup[i] = 0;
        g_CurveVisible[i] = false;
    }
    g_CurOutput = 0;
    g_Locked = false;
}

OutputRecord &out(int o)
{
    return g_CurData.out[o];
}

QPoint centre(const QRectF &box)
{
    return QPoint(int(box.left() + box.width() / 2), int(box.top() + box.height() / 2));
}

// Pixels of the image (inside rect) close to colour c.
int pixelsNear(const QImage &img, const QRect &rect, const QColor &c, int tolerance = 40)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green())
                    + std::abs(p.blue() - c.blue()) < tolerance)
                ++n;
        }
    return n;
}

} // namespace

class TestCRQStatic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The generated skin, as the theme sets it at start-up.
        g_ThemeRoot = QStringLiteral(":/Theme/Default/");
        g_ThemeOutput = g_ThemeRoot + QStringLiteral("Output/");
        QVERIFY(!QPixmap(g_ThemeOutput + QStringLiteral("LOGO")).isNull());
        QVERIFY(!QPixmap(g_ThemeRoot + QStringLiteral("ChannelLine/Ch6_Sel")).isNull());
    }
    void init();
    void cleanup();

    void hoverPriority_data();
    void hoverPriority();
    void pressNeedsAHoveredHandle();
    void markOverCrossoverDragsTheMarkedBand();
    void bandDragFollowsLinks_data();
    void bandDragFollowsLinks();
    void crossoverDragLimits_data();
    void crossoverDragLimits();
    void offSideHasNoHandle();
    void edgeHandlesAreWhole_data();
    void edgeHandlesAreWhole();
    void shownBandsFollowTheOutput();
    void cacheComputesOnlyChangedOutputs();
    void refreshThatChangesNothingDoesNotDrift();
    void lockedViewTakesNoInput();
    void curveToggles();
    void labelsKeepTheirFont();
    void layerHoldsTheAxisLabels();
    void readoutLeavesCrossoverHandles_data();
    void readoutLeavesCrossoverHandles();

private:
    void move(const QPoint &p) { QTest::mouseMove(m_host->windowHandle(), m_graph->mapTo(m_host, p)); }
    void press(const QPoint &p)
    {
        QTest::mousePress(m_host->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          m_graph->mapTo(m_host, p));
    }
    void release(const QPoint &p)
    {
        QTest::mouseRelease(m_host->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                            m_graph->mapTo(m_host, p));
    }
    void dragFromTo(const QPoint &from, const QPoint &to)
    {
        move(from);
        press(from);
        move(to);
        release(to);
    }
    // The graph set up again for the model as it now is.
    void reset(int output = 0)
    {
        g_CurOutput = output;
        m_graph->setupGraph(m_graph->rect(), kClassOutput, output);
        m_graph->refreshCurves(-1);
    }
    const EQFilter &filter() const { return m_graph->currentFilter(); }

    QWidget *m_host = nullptr;
    CRQStatic *m_graph = nullptr;
};

void TestCRQStatic::init()
{
    plainModel();
    m_host = new QWidget;
    m_host->resize(1000, 300);
    m_graph = new CRQStatic(m_host);
    m_graph->setGeometry(20, 20, 951, 241);
    m_graph->setupGraph(m_graph->geometry(), kClassOutput, 0);
    m_graph->refreshPane(false);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    // Start away from every handle.
    QTest::mouseMove(m_host->windowHandle(), QPoint(2, 2));
}

void TestCRQStatic::cleanup()
{
    delete m_host;
    m_host = nullptr;
    m_graph = nullptr;
    g_Locked = false;
}

void TestCRQStatic::hoverPriority_data()
{
    QTest::addColumn<int>("side");      // the crossover side laid over band 1
    QTest::addColumn<bool>("sideOff");
    QTest::addColumn<int>("expected");
    QTest::newRow("high-pass over band") << 31 << false << 31;
    QTest::newRow("low-pass over band") << 32 << false << 32;
    QTest::newRow("off high-pass: the band") << 31 << true << 0;
    QTest::newRow("off low-pass: the band") << 32 << true << 0;
}

void TestCRQStatic::hoverPriority()
{
    QFETCH(int, side);
    QFETCH(bool, sideOff);
    QFETCH(int, expected);
    {
        QMutexLocker l(&g_ModelMutex);
        // Band 1 at 500 Hz just above the side's handle height.
        out(0).band[0].setFrequency(500);
        out(0).band[0].setGainValue(side == 31 ? 540 : 510);
        if (side == 31) {
            out(0).crossover.setHpFreq(500);
            out(0).xoverOff.hpOff = sideOff;
        } else {
            out(0).crossover.setLpFreq(500);
            out(0).xoverOff.lpOff = sideOff;
        }
    }
    reset();
    const QRectF both = filter().itemBox(0).intersected(filter().itemBox(side));
    QVERIFY(!both.isEmpty());
    move(centre(both));
    QCOMPARE(m_graph->hoverItem(), expected);
    QCOMPARE(m_graph->selectedItem(), expected);
    QCOMPARE(m_graph->cursor().shape(), expected == 0 ? Qt::SizeAllCursor : Qt::SizeHorCursor);
    // The round handle sits over the selected item, 12 pixels larger.
    const QRectF box = filter().itemBox(expected);
    QCOMPARE(m_graph->roundHandle()->geometry(),
             QRect(int(box.x() - 12), int(box.y() - 12), int(box.width() + 24),
                   int(box.height() + 24)));
    QVERIFY(m_graph->roundHandle()->isAnimating());
    QCOMPARE(m_graph->roundHandle()->text(),
             expected == 31 ? QStringLiteral("H") : expected == 32 ? QStringLiteral("L") : QStringLiteral("1"));
}

void TestCRQStatic::pressNeedsAHoveredHandle()
{
    QSignalSpy changed(m_graph, &CRQStatic::eqChanged);
    const QByteArray before(reinterpret_cast<const char *>(&g_CurData), sizeof g_CurData);
    const QPoint band = centre(filter().itemBox(kBand));

    // Nothing hovered yet: a press straight on a handle (no move before it)
    // does nothing.
    QTest::mousePress(m_graph, Qt::LeftButton, Qt::NoModifier, band);
    QTest::mouseRelease(m_graph, Qt::LeftButton, Qt::NoModifier, band);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_graph->selectedItem(), -1);

    // Hovered, then the pointer left every handle: the band stays selected,
    // and a press on the empty spot starts no drag.
    move(band);
    QCOMPARE(m_graph->selectedItem(), kBand);
    const QPoint empty(500, 40);
    move(empty);
    QCOMPARE(m_graph->selectedItem(), kBand);
    QCOMPARE(m_graph->hoverItem(), kBand);
    QCOMPARE(m_graph->cursor().shape(), Qt::ArrowCursor);
    dragFromTo(empty, QPoint(500, 120));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_CurData), sizeof g_CurData), before);
}

void TestCRQStatic::markOverCrossoverDragsTheMarkedBand()
{
    // Band 1 at -12 dB: its bandwidth marks sit above it, at the height of
    // the low-pass handle, which is moved over the right mark.
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).band[0].setFrequency(400);
        out(0).band[0].setGainValue(480);
    }
    reset();
    const QRect mark = filter().rightMark(0);
    const QPoint onMark(mark.center().x(), mark.bottom() - 1);
    int lp = 0;
    for (int hz = 400; hz <= 20000 && !lp; ++hz) {
        const int left = freqToX(hz, filter().plotWidth()) - 8 + 30;
        if (QRectF(left, filter().lowPassBox().top(), 17, 17).contains(onMark))
            lp = hz;
    }
    QVERIFY(lp > 0);
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).crossover.setLpFreq(uint16_t(lp));
    }
    reset();
    QVERIFY(filter().lowPassBox().contains(onMark));
    QVERIFY(filter().rightMark(0).contains(onMark));

    const QByteArray mainItem(reinterpret_cast<const char *>(&out(0).main), kItemSize);
    const QByteArray crossover(reinterpret_cast<const char *>(&out(0).crossover), kItemSize);
    const int bw = out(0).band[0].bandwidth();
    QSignalSpy changed(m_graph, &CRQStatic::eqChanged);
    move(onMark);
    QCOMPARE(m_graph->hoverItem(), 32);     // the low-pass handle is on top
    press(onMark);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 0);
    move(onMark + QPoint(40, 0));
    release(onMark + QPoint(40, 0));
    // The marked band got wider; neither the main item nor the crossover
    // took a bandwidth index.
    QVERIFY(int(out(0).band[0].bandwidth()) > bw);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out(0).main), kItemSize), mainItem);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out(0).crossover), kItemSize), crossover);
    QCOMPARE(changed.last().at(0).toInt(), 0);
}

void TestCRQStatic::bandDragFollowsLinks_data()
{
    QTest::addColumn<bool>("geq");
    QTest::addColumn<int>("linkedGain");    // band 3 of output 2 before the drag
    QTest::addColumn<int>("dy");            // pointer move in pixels (up < 0)
    QTest::addColumn<int>("expectedLinked");
    // +3 dB on output 1 (26 pixels of 207 for 3 of 24 dB).
    QTest::newRow("relative") << true << 620 << -26 << 650;
    QTest::newRow("clamped at +12 dB") << true << 710 << -26 << 720;
    QTest::newRow("clamped at -12 dB") << true << 490 << 26 << 480;
    QTest::newRow("PEQ moves the frequency too") << false << 600 << -26 << 630;
}

void TestCRQStatic::bandDragFollowsLinks()
{
    QFETCH(bool, geq);
    QFETCH(int, linkedGain);
    QFETCH(int, dy);
    QFETCH(int, expectedLinked);
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).main.eqMode = geq ? 1 : 0;
        out(1).band[kBand].setGainValue(uint16_t(linkedGain));
        g_LinkGroup[1] = g_LinkGroup[0];
    }
    m_graph->refreshPane(false);
    QCOMPARE(m_graph->geqMode(), geq);
    const QPoint from = centre(filter().itemBox(kBand));
    const int freq = out(0).band[kBand].frequency();
    QSignalSpy changed(m_graph, &CRQStatic::eqChanged);
    move(from);
    QCOMPARE(m_graph->cursor().shape(), geq ? Qt::SizeVerCursor : Qt::SizeAllCursor);
    dragFromTo(from, from + QPoint(geq ? 0 : 60, dy));
    const int gain = dy < 0 ? 630 : 570;
    QCOMPARE(int(out(0).band[kBand].gainValue()), gain);
    QCOMPARE(int(out(1).band[kBand].gainValue()), expectedLinked);
    QCOMPARE(int(out(2).band[kBand].gainValue()), 600);   // not linked
    if (geq) {
        QCOMPARE(int(out(0).band[kBand].frequency()), freq);
    } else {
        QVERIFY(int(out(0).band[kBand].frequency()) > freq);
        QCOMPARE(out(1).band[kBand].frequency(), out(0).band[kBand].frequency());
    }
    QVERIFY(changed.count() >= 2);          // the press and the step
    for (const QList<QVariant> &args : changed) {
        QCOMPARE(args.at(0).toInt(), kBand);
        QCOMPARE(args.at(1).toBool(), false);
    }
    // The label of the selected band reads its new values.
    QCOMPARE(filter().itemLabelText(kBand).section(QStringLiteral("  "), 2),
             QString::number(gainToDb(gain), 'f', 1) + QStringLiteral("dB"));
    // The drawn curves are those of the formulas, for both outputs.
    EQFilter fresh;
    for (int o : {0, 1}) {
        fresh.setPlotArea(m_graph->plotRect(), o, kClassOutput);
        const EQFilter::Curve &a = fresh.totalCurve();
        const EQFilter::Curve &b = o == 0 ? filter().totalCurve() : fresh.totalCurve();
        for (int i = 0; i < kGridSize; ++i)
            QVERIFY(std::abs(a[i] - b[i]) < 1e-6);
        QCOMPARE(m_graph->curveCache().path(o), smoothCurvePoints(fresh.curvePoints(), false, 0.5, 2));
    }
}

void TestCRQStatic::crossoverDragLimits_data()
{
    QTest::addColumn<bool>("lpOff");
    QTest::addColumn<int>("expectedHp");     // after a drag far to the right
    QTest::addColumn<int>("expectedLinkedHp");
    // The low-pass at 2000 Hz stops the high-pass; switched off (at its
    // stop), its saved 1000 Hz does. Output 2 is linked left/right and
    // moves by the same difference, below its own low-pass (3000 Hz).
    QTest::newRow("low-pass on") << false << 2000 << 2100;
    QTest::newRow("low-pass off: its saved value") << true << 1000 << 1100;
}

void TestCRQStatic::crossoverDragLimits()
{
    QFETCH(bool, lpOff);
    QFETCH(int, expectedHp);
    QFETCH(int, expectedLinkedHp);
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).crossover.setHpFreq(100);
        out(0).crossover.setLpFreq(lpOff ? 20000 : 2000);
        out(0).xoverOff.lpOff = lpOff;
        out(0).xoverOff.setLpSaved(1000);
        out(1).crossover.setHpFreq(200);
        out(1).crossover.setLpFreq(3000);
        g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    }
    reset();
    const QPoint from = centre(filter().highPassBox());
    move(from);
    QCOMPARE(m_graph->hoverItem(), 31);
    dragFromTo(from, QPoint(m_graph->width() - 20, from.y()));
    QCOMPARE(int(out(0).crossover.hpFreq()), expectedHp);
    QCOMPARE(int(out(1).crossover.hpFreq()), expectedLinkedHp);
    QCOMPARE(int(out(0).crossover.lpFreq()), lpOff ? 20000 : 2000);
    QCOMPARE(filter().highPassFreq(), expectedHp);
    QCOMPARE(filter().itemLabelText(31), QString::number(expectedHp) + QStringLiteral("Hz"));
}

void TestCRQStatic::offSideHasNoHandle()
{
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).crossover.setHpFreq(300);
        out(0).crossover.setLpFreq(5000);
        out(0).xoverOff.hpOff = 1;
    }
    reset();
    QSignalSpy changed(m_graph, &CRQStatic::eqChanged);
    const QPoint hp = centre(filter().highPassBox());
    move(hp);
    QVERIFY(m_graph->hoverItem() != 31);
    dragFromTo(hp, hp + QPoint(80, 0));
    QCOMPARE(int(out(0).crossover.hpFreq()), 300);
    QCOMPARE(changed.count(), 0);
    // Its handle is not drawn; the low-pass handle is.
    const QImage img = m_graph->grab().toImage();
    QCOMPARE(pixelsNear(img, filter().highPassBox().toRect().adjusted(4, 4, -4, -4),
                        QColor("#61686d"), 12), 0);
    QVERIFY(pixelsNear(img, filter().lowPassBox().toRect().adjusted(4, 4, -4, -4),
                       QColor("#61686d"), 12) > 0);
}

void TestCRQStatic::edgeHandlesAreWhole_data()
{
    QTest::addColumn<int>("item");
    // The crossover sides sit at their stops (plainModel).
    QTest::newRow("band at 20 Hz") << 0;
    QTest::newRow("band at 20 kHz") << 1;
    QTest::newRow("high-pass at 20 Hz") << 31;
    QTest::newRow("low-pass at 20 kHz") << 32;
}

void TestCRQStatic::edgeHandlesAreWhole()
{
    QFETCH(int, item);
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).band[0].setFrequency(20);
        out(0).band[0].setGainValue(660);
        out(0).band[1].setFrequency(20000);
        out(0).band[1].setGainValue(660);
    }
    reset();
    const QRectF box = filter().itemBox(item);
    QVERIFY(QRectF(m_graph->rect()).contains(box));
    // Centred on the plot's left or right edge.
    const int edge =
        item == 0 || item == 31 ? m_graph->plotRect().left() : m_graph->plotRect().right();
    QVERIFY(std::abs(box.center().x() - edge) <= 2);

    // Both halves of the disc are drawn, about alike.
    const QImage img = m_graph->grab().toImage();
    const QRect r = box.toRect();
    const int half = r.width() / 2;
    const int left =
        pixelsNear(img, QRect(r.left(), r.top(), half - 1, r.height()), QColor("#61686d"), 12);
    const int right = pixelsNear(img, QRect(r.right() - half + 2, r.top(), half - 1, r.height()),
                                 QColor("#61686d"), 12);
    QVERIFY2(left > 30 && right > 30, qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
    QVERIFY(std::abs(left - right) * 4 <= left + right);

    // Selected: the round handle stays centred on it, inside the widget.
    move(centre(box));
    QCOMPARE(m_graph->selectedItem(), item);
    const QRect g = m_graph->roundHandle()->geometry();
    QVERIFY2(
        m_graph->rect().contains(g),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
    QVERIFY(g.width() >= int(box.width()));
    QVERIFY(std::abs(g.center().x() - box.center().x()) <= 1);
    QVERIFY(std::abs(g.center().y() - box.center().y()) <= 1);
}

void TestCRQStatic::shownBandsFollowTheOutput()
{
    // Outputs 5 and 6 offer bands 1..6: band 7's handle cannot be hovered,
    // though every band still adds to the curve.
    {
        QMutexLocker l(&g_ModelMutex);
        out(4).band[6].setGainValue(720);
    }
    g_CurOutput = 4;
    m_graph->refreshPane(true);
    QCOMPARE(m_graph->route(), 4);
    QCOMPARE(m_graph->shownBandCount(), 6);
    move(centre(filter().itemBox(6)));
    QCOMPARE(m_graph->hoverItem(), -1);
    QVERIFY(*std::max_element(filter().totalCurve().begin(), filter().totalCurve().end()) > 11.0);
    g_CurOutput = 0;
    m_graph->refreshPane(true);
    QCOMPARE(m_graph->shownBandCount(), 10);
}

void TestCRQStatic::cacheComputesOnlyChangedOutputs()
{
    for (int i = 0; i < kOutputCount; ++i) {
        g_CurveVisible[i] = true;
        g_LinkGroup[i] = 0;
    }
    m_graph->refreshCurves(-1);
    const int base = m_graph->curveCache().computeCount();
    m_graph->refreshPane(false);            // nothing changed
    m_graph->refreshCurves(kBand);
    QCOMPARE(m_graph->curveCache().computeCount(), base);

    // One drag step of a band linked on all six: six curves again.
    const QPoint from = centre(filter().itemBox(kBand));
    move(from);
    press(from);
    move(from + QPoint(0, -30));
    QCOMPARE(m_graph->curveCache().computeCount(), base + 6);
    release(from + QPoint(0, -30));
    for (int o = 1; o < kOutputCount; ++o)
        QCOMPARE(out(o).band[kBand].gainValue(), out(0).band[kBand].gainValue());
    // A new geometry computes every curve again.
    m_graph->resize(800, 200);
    QCOMPARE(m_graph->plotRect(), QRect(QPoint(30, 10), QPoint(785, 175)));
    QCOMPARE(m_graph->curveCache().computeCount(), base + 12);
}

void TestCRQStatic::refreshThatChangesNothingDoesNotDrift()
{
    QCOMPARE(m_graph->plotRect(), QRect(30, 10, 907, 207));
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).band[1].setGainValue(660);
        out(0).band[4].setGainValue(530);
        out(0).crossover.setHpFreq(80);
        out(3).band[3].setGainValue(700);
    }
    g_CurveVisible[3] = true;
    m_graph->refreshPane(false);
    const QImage first = m_graph->grab().toImage();
    m_graph->refreshPane(false);
    m_graph->refreshPane(true);
    m_graph->refreshCurves(-1);
    const QImage second = m_graph->grab().toImage();
    QCOMPARE(second, first);
    // The other output's curve is drawn in its colour.
    QVERIFY(pixelsNear(first, m_graph->plotRect(), CRQStatic::curveColor(3)) > 50);
}

void TestCRQStatic::lockedViewTakesNoInput()
{
    const QPoint band = centre(filter().itemBox(kBand));
    move(band);
    QCOMPARE(m_graph->selectedItem(), kBand);
    const QByteArray before(reinterpret_cast<const char *>(&g_CurData), sizeof g_CurData);

    g_Locked = true;
    m_graph->setPaneLocked(true);
    m_graph->refreshPane(false);
    QVERIFY(m_graph->roundHandle()->geometry().isNull());
    QSignalSpy changed(m_graph, &CRQStatic::eqChanged);
    dragFromTo(band, band + QPoint(0, -40));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_CurData), sizeof g_CurData), before);
    // Only the grid and a flat line at the plot's middle: no handle.
    const QImage img = m_graph->grab().toImage();
    const QRect plot = m_graph->plotRect();
    const int mid = plot.top() + plot.height() / 2;
    QVERIFY(pixelsNear(img, QRect(plot.left() + 5, mid - 1, plot.width() - 10, 2), QColor("#00d000"))
            > plot.width());
    QCOMPARE(pixelsNear(img, plot, QColor("#61686d"), 12), 0);

    // Unlocked again, the same drag edits.
    g_Locked = false;
    m_graph->setPaneLocked(false);
    m_graph->refreshPane(false);
    dragFromTo(band, band + QPoint(0, -40));
    QVERIFY(changed.count() > 0);
}

void TestCRQStatic::curveToggles()
{
    Channel_LineDlg column;
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    QSignalSpy redraw(&column, &Channel_LineDlg::updateEQMap);
    myPushButton *b = column.button(2);
    QVERIFY(b);
    QVERIFY(!b->isSelected());
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(b->isSelected());
    QVERIFY(g_CurveVisible[2]);
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!b->isSelected());
    QVERIFY(!g_CurveVisible[2]);
    QCOMPARE(redraw.count(), 2);

    // The current output's button sets its flag, but its curve is drawn
    // once, in the current output's green.
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).band[3].setGainValue(720);
    }
    m_graph->refreshCurves(-1);
    QTest::mouseClick(column.button(0), Qt::LeftButton);
    QVERIFY(g_CurveVisible[0]);
    m_graph->refreshCurves(-1);
    QCOMPARE(pixelsNear(m_graph->grab().toImage(), m_graph->plotRect(), CRQStatic::curveColor(0)), 0);
}

// The axis and handle labels are drawn in Arial whatever family list the
// application font names (the skins make it their own).
void TestCRQStatic::labelsKeepTheirFont()
{
    const QImage plain = m_graph->grab().toImage();
    const QFont original = QApplication::font();
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setFamilies({QStringLiteral("DejaVu Serif")});
    serif.setPixelSize(12);
    QApplication::setFont(serif);
    cleanup();
    init();
    const QImage shot = m_graph->grab().toImage();
    QApplication::setFont(original);
    QCOMPARE(shot, plain);
}

// The grid layer the worker drew while the graph was set up comes with the
// axis labels over it: the dB scale left of the plot, the frequencies below.
void TestCRQStatic::layerHoldsTheAxisLabels()
{
    const QImage layer = m_graph->staticLayer().toImage();
    const QRect plot = m_graph->plotRect();
    const QColor text(QStringLiteral("#d9dfe3"));
    QVERIFY(pixelsNear(layer, QRect(0, 0, plot.left() - 2, plot.bottom()), text) > 0);
    QVERIFY(pixelsNear(layer, QRect(plot.left(), plot.bottom() + 2, plot.width(),
                                    layer.height() - plot.bottom() - 2),
                       text) > 0);
}

void TestCRQStatic::readoutLeavesCrossoverHandles_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("gain"); // raw, 600 = 0 dB
    QTest::addColumn<int>("hp");
    QTest::addColumn<int>("lp");
    QTest::addColumn<bool>("covered"); // the readout at its own place would cover a handle

    QTest::newRow("below the point, over H") << 2 << 200 << 570 << 200 << 20000 << true;
    QTest::newRow("below the point, over L") << 7 << 5000 << 540 << 20 << 5000 << true;
    QTest::newRow("above the point (at the bottom), over H")
        << 2 << 300 << 480 << 300 << 20000 << true;
    QTest::newRow("at the left edge, over H") << 0 << 30 << 570 << 40 << 20000 << true;
    QTest::newRow("at the right edge, over L") << 9 << 16000 << 540 << 20 << 16000 << true;
    QTest::newRow("0 dB, nothing in the way") << 2 << 200 << 600 << 200 << 20000 << false;
    QTest::newRow("far from both handles") << 5 << 1000 << 570 << 20 << 20000 << false;
}

void TestCRQStatic::readoutLeavesCrossoverHandles()
{
    QFETCH(int, band);
    QFETCH(int, hz);
    QFETCH(int, gain);
    QFETCH(int, hp);
    QFETCH(int, lp);
    QFETCH(bool, covered);
    {
        QMutexLocker l(&g_ModelMutex);
        out(0).band[band].setFrequency(uint16_t(hz));
        out(0).band[band].setGainValue(uint16_t(gain));
        out(0).crossover.setHpFreq(uint16_t(hp));
        out(0).crossover.setLpFreq(uint16_t(lp));
    }
    reset();
    const QRectF label = filter().labelBox(band);
    const QString text = filter().itemLabelText(band);
    const QRectF atLabel =
        QFontMetricsF(m_graph->readoutFont()).boundingRect(label, Qt::AlignCenter, text);
    const QList<QRect> handles{filter().itemBox(CRQStatic::kHighPassItem).toAlignedRect(),
                               filter().itemBox(CRQStatic::kLowPassItem).toAlignedRect()};
    bool wouldCover = false;
    for (const QRect &h : handles)
        wouldCover = wouldCover || atLabel.intersects(h);
    QCOMPARE(wouldCover, covered);

    // The handles as drawn with nothing selected, and with the band's
    // readout shown.
    m_graph->selectItem(-1);
    const QImage plain = m_graph->grab().toImage();
    m_graph->selectItem(band);
    const QImage shown = m_graph->grab().toImage();
    for (const QRect &h : handles)
        QCOMPARE(shown.copy(h), plain.copy(h));
    const QRectF readout = m_graph->readoutRect(band);
    for (const QRect &h : handles)
        QVERIFY(!readout.intersects(h));
    QVERIFY(QRectF(m_graph->rect()).contains(readout));
    // Where nothing was in the way the readout keeps its place; moved, it
    // covers no band's handle either.
    if (!covered)
        QCOMPARE(readout, atLabel);
    else
        for (int b = 0; b < m_graph->shownBandCount(); ++b)
            QVERIFY(!readout.intersects(filter().itemBox(b)));
}

VX_TEST_MAIN(TestCRQStatic, testmain::widgets())
#include "tst_crqstatic.moc"
