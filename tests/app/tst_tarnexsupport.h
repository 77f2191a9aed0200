#pragma once
// Shared pieces of the main-window tests: a private settings folder, the
// simulated processor chosen before anything else, and a catcher that
// records and closes every message box so that none blocks a test.

#include "DeviceData.h"
#include "ProductStrings.h"
#include "HID_UsbTool.h"
#include "QMsgBox.h"
#include "ThemeStyle.h"
#include "UiGlobals.h"
#include "hid/HidSimulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Runs a test object offscreen, with the simulated processor and the
// settings in a temporary folder, after the program's own start-up steps
// that come before the main window.
#define TARNEX_TEST_MAIN(TestObject)                                            \
    int main(int argc, char **argv)                                             \
    {                                                                           \
        qputenv("VORNEXA_HID_BACKEND", "simulator");                            \
        QTemporaryDir config;                                                   \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());                \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                     \
            qputenv("QT_QPA_PLATFORM", "offscreen");                            \
        initDeviceData();                                                       \
        QApplication app(argc, argv);                                           \
        initApplicationLook();                                                  \
        TestObject tc;                                                          \
        return QTest::qExec(&tc, argc, argv);                                   \
    }

struct SeenMessage {
    QString text;
    int kind = 0;
    int autoCloseMs = 0;
};

// Every 10 ms: records each message box that is showing and closes it.
class MessageCatcher : public QObject
{
public:
    MessageCatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sweep(); });
        m_timer.start();
    }

    QList<SeenMessage> messages;

    void clear() { messages.clear(); }
    QStringList texts() const
    {
        QStringList t;
        for (const SeenMessage &m : messages)
            t << m.text;
        return t;
    }
    // Waits until count messages were seen (or the time is up).
    bool waitFor(int count, int timeoutMs = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (messages.size() < count && t.elapsed() < timeoutMs)
            QTest::qWait(10);
        return messages.size() >= count;
    }

private:
    void sweep()
    {
        const QList<QWidget *> tops = QApplication::topLevelWidgets();
        for (QWidget *w : tops) {
            auto *box = qobject_cast<QMsgBox *>(w);
            if (!box || !box->isVisible() || m_closing.contains(box))
                continue;
            messages.append({box->text(), box->iconKind(), box->autoCloseMs()});
            m_closing.append(box);
            box->accept();
        }
        // Boxes are stack objects of showMessage: forget the closed ones.
        for (int i = m_closing.size() - 1; i >= 0; --i) {
            if (!m_closing.at(i) || !m_closing.at(i)->isVisible())
                m_closing.removeAt(i);
        }
    }

    QTimer m_timer;
    QList<QPointer<QMsgBox>> m_closing;
};

// Waits until cond() holds (or the time is up); returns cond().
template <typename Cond>
bool waitUntil(Cond cond, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < timeoutMs)
        QTest::qWait(10);
    return cond();
}

// The device-in-use marker that another running copy leaves.
inline void setInUseMarker(const QString &path)
{
    QSettings s(g_OrgName, g_UsbSettingsApp);
    if (path.isEmpty())
        s.remove(g_KeyPath);
    else
        s.setValue(g_KeyPath, path);
    s.sync();
}

// A fresh simulated processor for the next test: device 1 present with its
// factory data and an empty frame log, no device-in-use marker, no path.
inline void freshSimulator()
{
    HidSimulator *sim = HidSimulator::install();
    sim->resetAll();
    if (!sim->device(0)->isPresent())
        sim->device(0)->reattach();
    sim->device(0)->clearLog();
    setInUseMarker(QString());
    g_DevicePath.clear();
    QTest::qWait(20);
}
