#pragma once
// Asks, before the left and right outputs are linked, which side's EQ is
// copied onto the other. Run modally; when it was accepted, direction()
// gives the answer (CopyDirection).

#include <QDialog>

class TopBandDrag;

namespace Ui {
class Msg_LinkCH_Dlg;
}

enum CopyDirection {
    kCopyLeftToRight = 0,
    kCopyRightToLeft = 1,
};

class Msg_LinkCH_Dlg : public QDialog
{
    Q_OBJECT

public:
    explicit Msg_LinkCH_Dlg(QWidget *parent = nullptr);
    ~Msg_LinkCH_Dlg() override;

    int direction() const { return m_Direction; }
    TopBandDrag *dragBand() const { return m_Drag; }

private slots:
    void on_QRB_LeftToRight_clicked();
    void on_QRB_RightToLeft_clicked();
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked();

private:
    void choose(int direction);

    Ui::Msg_LinkCH_Dlg *ui;
    int m_Direction = kCopyLeftToRight;
    TopBandDrag *m_Drag = nullptr;
};
