#pragma once
// RTA_ProgressBar: a vertical level meter. A rise of the level lifts the
// coloured bar and the white peak line at once; the bar then falls by one unit
// every 20 ms and the line by one unit every 100 ms, each until it reaches 0.

#include <QWidget>

class QTimer;

class RTA_ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit RTA_ProgressBar(QWidget *parent = nullptr);

    void setLevel(int v);
    void setLevelRange(int min, int max);

    int level() const { return m_level; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int barLevel() const { return m_barLevel; }
    int peakLevel() const { return m_peakLevel; }
    bool isBarFalling() const;
    bool isPeakFalling() const;
    // Top row of the bar and of the peak line at the widget's height.
    int barTop() const { return topOf(m_barLevel); }
    int peakTop() const { return topOf(m_peakLevel); }

public slots:
    void RTA_Buffer();          // the peak line falls one unit
    void RTALine_Buffer();      // the bar falls one unit

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int topOf(int level) const;

    QTimer *m_peakTimer;
    QTimer *m_barTimer;
    int m_level = 0;
    int m_minimum = 0;
    int m_maximum = 60;
    int m_peakLevel = 0;        // the white line
    int m_barLevel = 0;         // the coloured bar
};
