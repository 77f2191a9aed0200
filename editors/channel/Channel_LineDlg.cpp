/*
 * Builds one toggle button per output, faced with its index, in a tight vertical column; a click
 * flips that button, stores its state in g_CurveVisible at the same index and emits updateEQMap.
 */
#include "Channel_LineDlg.h"
#include "ui_Channel_LineDlg.h"

#include "ButtonFace.h"
#include "records/DeviceData.h"
#include "myPushButton.h"

#include <QVBoxLayout>

Channel_LineDlg::Channel_LineDlg(QWidget *parent)
    : QWidget(parent), Pane(this), ui(new Ui::Channel_LineDlg)
{
    ui->setupUi(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 6, 0, 6);
    for (int i = 0; i < kOutputCount; ++i) {
        auto *b = new myPushButton(this);
        b->setFace(faces::curveToggle(i));
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, &Channel_LineDlg::SLOT_Btn_Clicked);
        m_buttons.append(b);
    }
}

Channel_LineDlg::~Channel_LineDlg()
{
    delete ui;
}

void Channel_LineDlg::SLOT_Btn_Clicked()
{
    auto *b = qobject_cast<myPushButton *>(sender());
    // The sender's position in m_buttons is its output index; a sender not found there (-1)
    // changes nothing.
    const int index = m_buttons.indexOf(b);
    if (index < 0)
        return;
    b->setSelected(!b->isSelected(), true);
    g_CurveVisible[index] = b->isSelected();
    emit updateEQMap();
}
