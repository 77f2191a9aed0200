// DataCommunication: construction, the first request of a link and stopping
// it (GUI thread).
#include "link/DataCommunication.h"
#include "protocol/BufDataProce.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "records/RequestFlags.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

DataCommunication::DataCommunication(QObject *parent)
    : QThread(parent)
    , m_proc(new BufDataProce(this))
    , m_upgrade(*this, m_queue, *m_proc, m_device)
    , m_link(*this, m_queue, *m_proc, m_device, m_upgrade)
{
    // Connected first, so that it has run before DownPresetFile, in
    // whichever thread the detector runs.
    connect(m_proc, &BufDataProce::sendPresetFile, this, [this] { m_downloadHanded = true; },
            Qt::DirectConnection);
    connect(m_proc, &BufDataProce::sendSYSData, this, &DataCommunication::SendSYSID);
    connect(m_proc, &BufDataProce::delPGGroup, this, &DataCommunication::DelPGGroupID);
    connect(m_proc, &BufDataProce::sendMusicData, this, &DataCommunication::SendMusicDataID);
    connect(m_proc, &BufDataProce::sendOutputData, this, &DataCommunication::SendOutDataID);
    connect(m_proc, &BufDataProce::sendPresetFile, this, &DataCommunication::DownPresetFile);
    connect(m_proc, &BufDataProce::getAllUserProgrom, this, &DataCommunication::GetAllUserProgroms);
    connect(m_proc, &BufDataProce::setConfigFlg, this, &DataCommunication::SetCHType_Config);
    connect(m_proc, &BufDataProce::setDownMCUPreset, this,
            QOverload<>::of(&DataCommunication::DownMCUPreset));
    connect(m_proc, &BufDataProce::setUpMCUPreset, this, &DataCommunication::UpMCUPreset);
}

DataCommunication::~DataCommunication()
{
    // From here on the thread leaves the queue alone; the queue itself may
    // belong to a newer link, so it is not emptied here.
    m_queue.detach();
    requestInterruption();
    m_pause.wake();
    quit();
    wait();
    dropHandedDownload();
}

bool DataCommunication::stopLink(int waitMs)
{
    m_queue.stop();
    requestInterruption();
    m_pause.wake();
    if (QThread::currentThread() == this)
        return false;
    if (isRunning() && !wait(QDeadlineTimer(qMax(0, waitMs))))
        return false;
    // The thread has ended, so its detector hands nothing over any more.
    dropHandedDownload();
    return true;
}

void DataCommunication::dropHandedDownload()
{
    // A download the detector handed over and this stopped link never
    // served: its request would otherwise stay up, and the next bulk
    // request would be served as this download.
    if (!m_downloadHanded.exchange(false))
        return;
    QMutexLocker lock(&g_ModelMutex);
    g_SendCurrentRequest = false;
    g_SendAllPresetsRequest = false;
}

void DataCommunication::requestVersion()
{
    const FrameBatch version = FrameBatches::itemRead(kClassSys, kSysVersion, 0, 0, 0);
    m_queue.restartWith(version.frames.value(0));
}
