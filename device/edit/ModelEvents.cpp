/*
 * Gathers published model changes from any thread into one pending change and delivers it through
 * the hub's signal in the hub's thread. publish merges each change into the pending one, and only
 * the first publish since the last delivery queues a call to deliver. deliver takes the pending
 * change and clears the flag under the pending mutex, then emits outside it. flush delivers at
 * once in the calling thread. Origin nests per thread by saving and restoring the previous
 * control.
 */
#include "edit/ModelEvents.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

namespace ModelEvents {

namespace {

QMutex s_pendingMutex;          // guards s_pending and s_scheduled; taken alone
ModelChange s_pending;
bool s_scheduled = false;
thread_local const QObject *t_origin = nullptr;

} // namespace

Hub *hub()
{
    static Hub *instance = [] {
        // The registration lets ModelChange travel through queued signal connections.
        qRegisterMetaType<ModelChange>();
        auto *h = new Hub;
        if (QCoreApplication *app = QCoreApplication::instance())
            h->moveToThread(app->thread());
        return h;
    }();
    return instance;
}

void publish(const ModelChange &change)
{
    if (change.isEmpty())
        return;
    Hub *h = hub();
    bool schedule = false;
    {
        QMutexLocker lock(&s_pendingMutex);
        s_pending.merge(change);
        schedule = !s_scheduled;
        s_scheduled = true;
    }
    if (schedule)
        QMetaObject::invokeMethod(h, "deliver", Qt::QueuedConnection);
}

void flush()
{
    hub()->deliver();
}

void Hub::deliver()
{
    ModelChange change;
    {
        QMutexLocker lock(&s_pendingMutex);
        change = s_pending;
        // The pending state is cleared before the emit, so a slot that publishes again schedules a
        // fresh delivery.
        s_pending = ModelChange();
        s_scheduled = false;
    }
    if (!change.isEmpty())
        emit changed(change);
}

Origin::Origin(const QObject *control) : m_previous(t_origin)
{
    t_origin = control;
}

Origin::~Origin()
{
    t_origin = m_previous;
}

const QObject *Origin::current()
{
    return t_origin;
}

} // namespace ModelEvents
