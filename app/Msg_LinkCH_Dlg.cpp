#include "Msg_LinkCH_Dlg.h"
#include "ui_Msg_LinkCH_Dlg.h"

#include "TopBandDrag.h"
#include "UiGlobals.h"

#include <QLabel>

namespace {
// This dialog's drag band is a little taller than the other small dialogs'.
constexpr int kDragBand = 30;
}

Msg_LinkCH_Dlg::Msg_LinkCH_Dlg(QWidget *parent) : QDialog(parent), ui(new Ui::Msg_LinkCH_Dlg)
{
    ui->setupUi(this);
    m_Drag = TopBandDrag::install(this, kDragBand);
    // A window of its own, also when it has a parent (flags without a
    // window type would make it a child widget that exec() cannot make modal).
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    applyUiScale(this);
    // The form's question reaches to 2 pixels from the dialog's right edge:
    // its wrapped text ends as far from that edge as it starts from the
    // left one.
    QLabel *question = ui->QLabel_Msg_LR_Link;
    const int margin = question->geometry().right() + 1 - (width() - question->x());
    if (margin > 0)
        question->setContentsMargins(0, 0, margin, 0);
}

Msg_LinkCH_Dlg::~Msg_LinkCH_Dlg()
{
    delete ui;
}

void Msg_LinkCH_Dlg::choose(int direction)
{
    // The two buttons act as a pair of radio buttons: a second click on the
    // chosen one keeps it checked.
    m_Direction = direction;
    ui->QRB_LeftToRight->setChecked(direction == kCopyLeftToRight);
    ui->QRB_RightToLeft->setChecked(direction == kCopyRightToLeft);
}

void Msg_LinkCH_Dlg::on_QRB_LeftToRight_clicked()
{
    choose(kCopyLeftToRight);
}

void Msg_LinkCH_Dlg::on_QRB_RightToLeft_clicked()
{
    choose(kCopyRightToLeft);
}

void Msg_LinkCH_Dlg::on_QB_next_clicked()
{
    accept();
}

void Msg_LinkCH_Dlg::on_QB_skip_clicked()
{
    reject();
}

void Msg_LinkCH_Dlg::on_QB_CloseDlg_clicked()
{
    reject();
}
