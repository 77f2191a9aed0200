#pragma once
// CustomButton: the press-and-hold button of the +/- controls. A left press
// emits mouseClicked() once after 100 ms and then every 200 ms while the
// button is held. It shows no pressed look and never emits clicked().

#include <QPushButton>
#include <QTimer>

class CustomButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomButton(QWidget *parent = nullptr);

    bool isRepeating() const { return m_repeatTimer.isActive(); }

signals:
    void mouseClicked();
    void rightButtonClicked(QPoint globalPos);
    void doubleClicked();

public slots:
    void slotTimerTimeOut();
    void SLOT_PressTimeOut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool canRepeat() const;
    void stopAll();

    QTimer m_firstClickTimer;
    QTimer m_repeatTimer;
};
