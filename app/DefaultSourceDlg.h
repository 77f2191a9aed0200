#pragma once
// Chooses the input source that the processor selects when it powers up
// (system byte 33: 1 = high level, 5 = player).

#include <QDialog>
#include <QPoint>

class ComBoxBtn;

namespace Ui {
class DefaultSourceDlg;
}

class DefaultSourceDlg : public QDialog
{
    Q_OBJECT

public:
    explicit DefaultSourceDlg(QWidget *parent = nullptr);
    ~DefaultSourceDlg() override;

    ComBoxBtn *sourceBox() const;

    // Combo index of a power-on source byte, and the byte of a combo index.
    static int indexForSource(int source);
    static int sourceForIndex(int index);

private slots:
    void on_QCombo_DefSource_currentIndexChanged(int index);
    void on_QB_CloseDlg_clicked();

private:
    Ui::DefaultSourceDlg *ui;
};
