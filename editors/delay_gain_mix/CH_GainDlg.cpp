// CH_GainDlg: the dialog's own children, the rows, refresh, key navigation,
// the link reset and the drag by the top band.
#include "CH_GainDlg.h"
#include "TopBandDrag.h"

#include "records/DeviceData.h"
#include "FieldNavigation.h"
#include "edit/ModelEdit.h"
#include "edit/ModelEvents.h"
#include "NumSpin.h"
#include "QMsgBox.h"
#include "SingleGainForm.h"
#include "UiGlobals.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {
constexpr int kDragBand = 25;
}

CH_GainDlg::CH_GainDlg(QWidget *parent) : FieldDialog(parent)
{
    setObjectName(QStringLiteral("CH_GainDlg"));
    resize(958, 566);
    setMinimumSize(958, 566);
    setWindowTitle(tr("增益调节"));

    m_Close = new QPushButton(this);
    m_Close->setObjectName(QStringLiteral("QB_CloseDlg"));
    m_Close->setGeometry(930, 4, 16, 16);
    m_Close->setFixedSize(16, 16);
    m_Close->setCursor(Qt::PointingHandCursor);
    m_Title = new QLabel(tr("增益调节"), this);
    m_Title->setObjectName(QStringLiteral("QWidget_Title_Label"));
    m_Title->setGeometry(10, 0, 200, 22);
    m_ResetLink = new QPushButton(tr("重置"), this);
    m_ResetLink->setObjectName(QStringLiteral("QBtn_Reset_Link"));
    m_ResetLink->setGeometry(430, 50, 105, 33);
    m_ResetLink->setCursor(Qt::PointingHandCursor);
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    {
        // Out-of-range gains: one warning for the whole opening.
        RangeWarningBatch warnings;
        createRows();
        refreshRows();
    }
    // While it is open its rows follow every change of the model.
    connect(ModelEvents::hub(), &ModelEvents::Hub::changed, this, [this](const ModelChange &c) {
        for (SingleGainForm *r : m_Rows)
            r->showChange(c);
    });
    // Only the close button closes the dialog; a group or mute button of a
    // row is never the default that Return presses.
    clearDefaultButtons();
    TopBandDrag::install(this, int(std::ceil(kDragBand * g_UiScale)));
}

CH_GainDlg::~CH_GainDlg() = default;

SingleGainForm *CH_GainDlg::row(int output) const
{
    return output >= 0 && output < kOutputCount ? m_Rows[output] : nullptr;
}

void CH_GainDlg::createRows()
{
    // Rows are stored before their index is set: the refresh that setIndex
    // runs in the last row marks the linked rows, the earlier ones among them.
    for (int i = 0; i < kOutputCount; ++i)
        m_Rows[i] = new SingleGainForm(this);
    for (int i = 0; i < kOutputCount; ++i) {
        SingleGainForm *r = m_Rows[i];
        r->setGeometry(20 + 157 * i, 100, 130, 210);
        r->setIndex(i);
        r->show();
    }
    m_Navigation = findChildren<NumSpin *>();
    applyUiScale(this);
}

void CH_GainDlg::refreshRows()
{
    RangeWarningBatch warnings;
    for (SingleGainForm *r : m_Rows)
        r->refresh();
}

bool CH_GainDlg::handleKeyEvent(QKeyEvent *event, bool keyStatus)
{
    // Leaving a field takes its text.
    return FieldNavigation::handleKey(m_Navigation, event->key(), FieldNavigation::Commit::Never,
                                      keyStatus);
}

void CH_GainDlg::on_QB_CloseDlg_clicked()
{
    accept();
}

void CH_GainDlg::on_QBtn_Reset_Link_clicked()
{
    if (showMessage(tr("是否重置增益联调设置？"), kMsgInfo, kButtonsOkCancel, 0) != 1)
        return;
    ModelEdit::clearGainLinkGroups();
    refreshRows();
}
