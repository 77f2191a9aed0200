#pragma once
// The translucent shade that covers the main window during a bulk transfer
// and shows the progress ring.

#include <QDialog>
#include <QPointer>
#include <QRect>

class QCustomProgressbar;
#include <QPropertyAnimation>
class QTimer;

namespace Ui {
class LoadDisplayDlg;
}

class LoadDisplayDlg : public QDialog
{
    Q_OBJECT

public:
    explicit LoadDisplayDlg(QWidget *parent = nullptr);
    ~LoadDisplayDlg() override;

    // Stores the area to shade and makes it the dialog's geometry.
    void setDisplayRect(const QRect &rect);
    QRect displayRect() const { return m_displayRect; }
    int maxRange() const { return m_maximum; }
    QCustomProgressbar *progressRing() const;
    // The hide timer restarted by every progress value (3 s).
    QTimer *autoHideTimer() const { return m_hideTimer; }
    // The running fade-out, or null.
    QPropertyAnimation *fadeAnimation() const { return m_fade; }

public slots:
    void setPersent(int mPos);
    void setMaxRange(int maxPos);
    void HideWidget();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Ui::LoadDisplayDlg *ui;
    int m_maximum = 0;
    QRect m_displayRect;
    QTimer *m_hideTimer = nullptr;
    QPointer<QPropertyAnimation> m_fade;
};
