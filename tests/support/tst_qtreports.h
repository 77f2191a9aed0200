#pragma once
// Records Qt's own critical reports while an instance lives, from any
// thread: among them the ones of a lock or wait condition used after it was
// destroyed ("QWaitCondition::wakeAll(): mutex lock failure"), which the
// sanitizers cannot see because the touch happens inside Qt. Every message
// still goes on to the handler installed before.

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class QtReportCatcher
{
public:
    QtReportCatcher()
    {
        s_self = this;
        m_previous = qInstallMessageHandler(&handle);
    }
    ~QtReportCatcher()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    QtReportCatcher(const QtReportCatcher &) = delete;
    QtReportCatcher &operator=(const QtReportCatcher &) = delete;

    QStringList reports() const
    {
        QMutexLocker lock(&m_mutex);
        return m_reports;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QtReportCatcher *self = s_self;
        if (!self)
            return;
        if (type == QtCriticalMsg) {      // also QtSystemMsg
            QMutexLocker lock(&self->m_mutex);
            self->m_reports.append(text);
        }
        if (self->m_previous)
            self->m_previous(type, context, text);
    }

    inline static QtReportCatcher *s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_reports;
};
