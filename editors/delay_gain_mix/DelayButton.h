#pragma once
// DelayButton: a painted button that shows one output's delay in the
// current delay unit (g_DelayUnit: ms, cm or inch), the value on the left
// and the unit on the right of a framed box. While the device data are
// locked it shows "0.000 ms". No window places it; an owner sets output
// and calls refreshDelay. GUI thread only.

#include <QPushButton>
#include <QRect>
#include <QString>

class DelayButton : public QPushButton
{
    Q_OBJECT

public:
    explicit DelayButton(QWidget *parent = nullptr);

    void refreshDelay();

    // What the button draws: the texts (the locked view included) and the
    // boxes they are centred in.
    QString shownValue() const;
    QString shownUnit() const;
    QRect valueBox() const;
    QRect unitBox() const;
    int unitWidth() const { return m_UnitWidth; }
    bool isHovered() const { return m_Hover; }

    int output = 0;     // the output whose delay is shown

signals:
    void rightButtonClicked(QPoint globalPos);

public slots:
    void CustomRightButtonClicked(QPoint mPos);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_ValueText = QStringLiteral("0.000");
    QString m_UnitText = QStringLiteral("ms");
    bool m_Hover = false;
    int m_UnitWidth = 13;
};
