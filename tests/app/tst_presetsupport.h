#pragma once
// Pieces shared by the preset, file and lock tests of the main window: the
// host frames the simulator received, read as headers, and a helper that
// acts on a modal dialog once it shows.

#include "tst_tarnexsupport.h"

#include "DeviceFrames.h"
#include "LoadDisplayDlg.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

struct SeenFrame {
    FrameHeader h;
    QByteArray payload;
};

inline QList<SeenFrame> seenFrames(SimDevice *device)
{
    QList<SeenFrame> out;
    for (const QByteArray &f : device->hostFrames()) {
        if (f.size() < kFrameHeaderSize)
            continue;
        SeenFrame s;
        std::memcpy(&s.h, f.constData(), kFrameHeaderSize);
        s.payload = f.mid(kFrameHeaderSize, s.h.length());
        out.append(s);
    }
    return out;
}

// Frames of one type and class (-1: any value / channel).
inline QList<SeenFrame> framesOf(SimDevice *device, int type, int devClass, int value = -1,
                                 int channel = -1)
{
    QList<SeenFrame> out;
    for (const SeenFrame &s : seenFrames(device)) {
        if (s.h.type == type && s.h.devClass == devClass && (value < 0 || s.h.value == value)
            && (channel < 0 || s.h.channel == channel))
            out.append(s);
    }
    return out;
}

// Runs act on the first visible top-level dialog of class T that shows
// within the time (polled every 10 ms); true once it ran.
template <typename T>
void whenShown(std::function<void(T *)> act, bool *ran = nullptr, int timeoutMs = 3000)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dlg = qobject_cast<T *>(w);
            if (dlg && dlg->isVisible()) {
                timer->stop();
                if (ran)
                    *ran = true;
                act(dlg);
                timer->deleteLater();
                delete clock;
                return;
            }
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start(10);
}

// Connects the main window to the simulated processor, named "Start", and
// waits until the full read has ended (its loading dialog closed). False when
// a step failed.
inline bool connectAndRead(TARNEX *w)
{
    simDevice()->setName(0, QByteArray("Start"));
    if (!w->connectDevice(true))
        return false;
    return waitUntil([w] {
        return w->findChild<QLabel *>("QLabel_CurEffName")->text().endsWith(QStringLiteral("Start"));
    }) && waitUntil([w] { return !w->loadDialog()->isVisible(); });
}

// Types text character by character (QTest::keyClicks knows ASCII only).
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A home folder of the test's own with a documents folder in it, for the
// file dialogs' start folder; documentsFolder() is where they then start.
class PrivateHome
{
public:
    PrivateHome() : m_saved(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        QDir(m_home.path()).mkpath(QStringLiteral("Documents"));
    }
    ~PrivateHome() { qputenv("HOME", m_saved); }
    QString documentsFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QString homeFolder() const { return m_home.path(); }

private:
    const QByteArray m_saved;
    QTemporaryDir m_home;
};
