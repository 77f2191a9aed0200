// TARNEX: the master-volume and input-source panes.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "DeviceData.h"
#include "InputSourceDlg.h"
#include "MainGain_Dlg.h"

#include <QMutexLocker>

void TARNEX::createSystemPanes()
{
    m_MainGain = new MainGain_Dlg(this);
    m_MainGain->setGeometry(57, 540, 94, 184);
    m_MainGain->show();
    connect(m_MainGain, &MainGain_Dlg::stopLamp, this, &TARNEX::pauseLampUpdates);
    // Source and volume are no tuning data: the lock leaves them usable
    // (the lock overlay does not reach either pane).
    addPane(m_MainGain, LockCover::NotCovered);

    QWidget *host = ui->widget_InputSource;
    m_InputSource = new InputSourceDlg(host);
    m_InputSource->setGeometry(0, 0, host->width(), 33);
    m_InputSource->show();
    addPane(m_InputSource, LockCover::NotCovered);
}
