#pragma once
// RadiusProgressBar: a progress bar drawn from the skin's bar images (the
// background over the whole widget, the front image's left part up to the
// value). It draws no text: it reports its percentage through showCurPos
// whenever the value or the maximum changes it.

#include <QPixmap>
#include <QProgressBar>
#include <QString>

class RadiusProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit RadiusProgressBar(QWidget *parent = nullptr);

    void setMaxValue(int max);
    void setCurrentValue(int v);

    int maxValue() const { return m_maximum; }
    int currentValue() const { return m_value; }
    // Width of the front image's part that is drawn.
    int frontWidth() const;
    // The percentage as reported, for instance "45.00%".
    QString positionText() const;

signals:
    void showCurPos(const QString &percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void reportPosition();
    const QPixmap &image(QPixmap &cache, QString &cachedPath, const QString &name);

    int m_maximum = 100;
    int m_value = 0;
    double m_percentScale = 0.0;    // 100 / maximum once a maximum was given
    QString m_reported;             // the text last emitted
    QPixmap m_back;
    QPixmap m_front;
    QString m_backPath;
    QString m_frontPath;
};
