#pragma once
// CRQStatic: the EQ response graph of the output page. It draws a dB grid
// over a logarithmic frequency axis with a watermark, the summed response of
// the current output (filled), the responses of the outputs chosen in the
// curve-visibility column, the current output's band and crossover handles,
// and the selected item's label and bandwidth marks. Dragging a handle edits
// the band (frequency and gain, gain only in GEQ mode), a bandwidth mark the
// band's bandwidth, a crossover handle that side's frequency; every edit
// goes through the edit path and is announced by eqChanged.
//
// Items: 0..30 the bands, 31 the high-pass and 32 the low-pass side.
// Curves are computed outside paintEvent and cached per output
// (CurveCache); the grid and the watermark are one cached picture. While
// the data are locked the graph shows the grid and a flat line only.
//
// The class is split by concern:
//   CRQStatic.cpp        set-up, refresh operations, the pane contract
//   CRQStatic_Mouse.cpp  hover, press, drag and release
//   CRQStatic_Paint.cpp  the static layer, curves, handles and labels
// GUI thread only.

#include "CurveCache.h"
#include "EQFilter.h"
#include "Pane.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QVector>
#include <array>
#include <future>
#include <memory>

class Circlewidget;
class QPainter;

class CRQStatic : public QLabel, public Pane
{
    Q_OBJECT

public:
    static constexpr int kHighPassItem = EQFilter::kHighPassItem;
    static constexpr int kLowPassItem = EQFilter::kLowPassItem;

    explicit CRQStatic(QWidget *parent = nullptr);
    ~CRQStatic() override;

    // ---- what the main dialog calls ------------------------------------
    // Set-up for an output: only the rectangle's size counts.
    void setupGraph(const QRect &widgetRect, int recordClass, int route);
    // Selected and hover item := item (-1 none); curves reloaded; redraw.
    void refreshCurves(int item);
    // Selected and hover item := item (-1 none); redraw.
    void selectItem(int item);
    // The same with the plot geometry set again.
    void recomputeCurves(int item);
    void setGEQMode(bool geq, bool resetEQ);
    void resetEQ();
    void applyBypass(bool restore);
    // Band labels show "0.0" dB while set.
    void setFlat(bool flat);
    bool isFlat() const;
    void setBandPointsHidden(bool hidden);
    void setCrossoverPointsHidden(bool hidden);
    void emitEqChanged(int item) { emit eqChanged(item, false); }
    void clearHover() { m_hoverItem = -1; }

    // ---- pane ------------------------------------------------------------
    // Follows the current output (set-up again when it changed) and its
    // PEQ/GEQ mode; a full refresh also clears the selection.
    void refreshPane(bool channelOnly) override;
    void retranslatePane() override {}
    // Any output's bands and crossover (each output's curve is cached), the
    // current output's EQ mode. A change keeps the selection; the cache
    // computes again only the curves whose data changed.
    bool showsChange(const ModelChange &change) const override;
    void modelChanged(const ModelChange &change) override;

    // ---- state ---------------------------------------------------------------
    int selectedItem() const { return m_selectedItem; }
    int hoverItem() const { return m_hoverItem; }
    int route() const { return m_route; }
    int shownBandCount() const { return m_shownBands; }
    bool geqMode() const { return m_geq; }
    QRect plotRect() const { return m_plotRect; }
    const EQFilter &currentFilter() const { return *m_filter; }
    const CurveCache &curveCache() const { return m_cache; }
    Circlewidget *roundHandle() const { return m_handle; }
    // The grid and watermark layer (rebuilt when the size, the scale or the
    // screen's device pixel ratio changed), drawn at the screen's pixels.
    const QPixmap &staticLayer();
    // Where the readout of an item (its label text) is drawn when it is
    // selected: centred in its label box, unless a band's readout would
    // cover a crossover handle there (then above or below its point, or
    // beside the handle).
    QRectF readoutRect(int item) const;
    const QFont &readoutFont() const { return m_font; }
    // Colour of output i's curve.
    static QColor curveColor(int output);

signals:
    void eqChanged(int item, bool redrawn);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paneLockChanged(bool locked) override;

private:
    // Mouse (CRQStatic_Mouse.cpp).
    struct SideState {
        bool hpOff = false, lpOff = false;
        int hpLimit = 20, lpLimit = 20000;
    };
    SideState sideState() const;
    // The band hit at pos (its box or a mark), -1 for none; mark tells which.
    enum class Mark { None, Left, Right };
    int bandAt(const QPoint &pos, Mark *mark) const;
    int crossoverAt(const QPoint &pos, const SideState &sides) const;
    void hover(const QPoint &pos);
    void drag(const QPoint &pos);

    // Painting (CRQStatic_Paint.cpp). The grid layer is drawn from these
    // inputs alone, so that a worker can draw its lines and watermark while
    // the window is built.
    struct LayerInputs {
        QSize size;             // logical pixels
        qreal pixelRatio = 1;   // the screen's device pixels per logical one
        float scale = 0;
        QString theme;
        QRect plot;
        std::array<int, 27> gridX{};
        int fontPixels = 0;     // labelFont's size
        bool operator==(const LayerInputs &o) const;
    };
    LayerInputs layerInputs() const;
    static QFont labelFont(int pixelSize);
    // The layer is the grid (any thread: a worker draws it while the window
    // is built) and the axis labels over it (GUI thread).
    static QImage drawStaticGrid(const LayerInputs &in);
    static void drawStaticLabels(QImage &layer, const LayerInputs &in);
    void prepareStaticLayer();
    void paintLocked(QPainter &p);
    void paintCurves(QPainter &p);
    void paintHandle(QPainter &p, int item, const QString &text);
    // The round handle over the selected item, or hidden.
    void placeRoundHandle();
    QString handleText(int item) const;
    bool itemShown(int item) const;
    // The box the readout of an item is centred in.
    QRectF readoutBox(int item) const;

    // Curves of the current output (filter) and the cache of every output.
    void refreshCache();

    int m_selectedItem = -1;
    int m_class;
    std::unique_ptr<EQFilter> m_filter;
    CurveCache m_cache;
    Circlewidget *m_handle = nullptr;
    QRect m_plotRect;
    QRect m_clipRect;
    int m_gridX[27] = {};
    int m_hoverItem = -1;
    bool m_geq = false;
    bool m_bandPointsHidden = false;
    bool m_crossoverPointsHidden = false;
    int m_route = 0;
    int m_shownBands = 10;
    bool m_setUp = false;
    QFont m_font;

    QPixmap m_static;
    LayerInputs m_staticInputs;
    std::future<QImage> m_pendingLayer;     // drawn by a worker for m_pendingInputs
    LayerInputs m_pendingInputs;
};
