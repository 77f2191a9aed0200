#pragma once
// How tests wait: on a condition, bounded only by a safety limit, and by
// delivering what was already posted.

#include <QCoreApplication>
#include <QEvent>

// The longest a test waits for a condition: a safety limit far above what a
// loaded machine needs, so that only a fault reaches it.
constexpr int kWaitLimitMs = 30000;

// Delivers every event already posted, deferred deletions included: what a
// thread, a link or a device change had queued before has arrived after this.
inline void deliverPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
