#pragma once
// DelayArrowWidget: a small read-out of one output's delay: the output's
// channel-type name on top, then the delay in the two units other than the
// display unit (g_DelayUnit). Only the delay panel (DelayDlg) creates it.
// GUI thread only.

#include <QString>
#include <QStringList>
#include <QWidget>

class DelayArrowWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DelayArrowWidget(QWidget *parent = nullptr);

    // The output shown, -1 for none (texts stay empty).
    void setOutput(int output);
    int output() const { return m_Output; }
    void retranslate();

    // What the widget draws: the title, and the two lines (value and unit)
    // of the units other than the display unit.
    QString title() const;
    struct Line {
        QString value;
        QString unit;
    };
    QVector<Line> lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum { kMs, kCm, kInch, kUnits };
    int m_Output = 0;
    QString m_Values[kUnits];
    QString m_UnitNames[kUnits];
};
