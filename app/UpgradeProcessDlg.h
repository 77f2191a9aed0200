#pragma once
// The window shown while a firmware upgrade runs: a progress bar and a line
// of text. The main window forwards the link's reply counts (setPercent) and
// status texts (setProgressText); the window closes itself when the count
// reaches the expected total, and the main window closes it when the
// upgrade ends.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace Ui {
class UpgradeProcessDlg;
}

class UpgradeProcessDlg : public QDialog
{
    Q_OBJECT

public:
    explicit UpgradeProcessDlg(QWidget *parent = nullptr);
    ~UpgradeProcessDlg() override;

    // Busy through the first two counts, then count of g_UpgradePacketTotal.
    void setPercent(int count);
    void setProgressText(const QString &text);

    QProgressBar *progressBar() const;
    QString progressText() const;

signals:
    void closeUSB(bool);

public slots:
    void on_QB_CloseDlg_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::UpgradeProcessDlg *ui;
    double m_percentPerReply = 0.0;
};
