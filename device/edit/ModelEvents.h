#pragma once
// Publishing model changes. The edit path publishes what each edit changed
// once the model lock is released; whole replacements publish everything.
// Changes published during one turn of the GUI thread's event loop are
// merged and delivered once, in the GUI thread, by the hub's signal: a drag
// or a bulk load that makes many edits is shown once.
//
// publish may be called from any thread; the hub lives in the thread of the
// application object.

#include "edit/ModelChange.h"

#include <QObject>

namespace ModelEvents {

class Hub : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // The merged changes since the last delivery (never empty).
    void changed(const ModelChange &change);

private:
    friend void publish(const ModelChange &);
    friend void flush();
    Q_INVOKABLE void deliver();
};

// The hub; created at the first call.
Hub *hub();

// Merges change into the pending one; schedules the delivery. An empty
// change publishes nothing.
void publish(const ModelChange &change);
// Delivers what is pending now (nothing when nothing is).
void flush();

// While an Origin lives, the edits of the calling thread name control as the
// control that made them (nested: the innermost wins).
class Origin
{
public:
    explicit Origin(const QObject *control);
    ~Origin();
    Origin(const Origin &) = delete;
    Origin &operator=(const Origin &) = delete;

    // The control named for the calling thread's edits now, or null.
    static const QObject *current();

private:
    const QObject *m_previous;
};

} // namespace ModelEvents
