#pragma once
// Pieces shared by the preset, file and lock tests of the main window: the
// host frames the simulator received, read as headers, and a helper that
// acts on a modal dialog once it shows.

#include "tst_tarnexsupport.h"

#include "link/DataCommunication.h"
#include "protocol/DeviceFrames.h"
#include "LoadDisplayDlg.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <memory>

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
// (polled every 10 ms, up to the safety limit); true once it ran. The
// returned timer ends the wait when deleted.
template <typename T>
QPointer<QTimer> whenShown(std::function<void(T *)> act, bool *ran = nullptr,
                           int timeoutMs = kWaitLimitMs)
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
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
                return;
            }
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return timer;
}

// Acts on every visible top-level dialog of class T that shows while it
// lives, once each time it shows (polled every 10 ms).
template <typename T>
class DialogAnswerer
{
public:
    explicit DialogAnswerer(std::function<void(T *)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sweep(); });
        m_timer.start(10);
    }
    int answered() const { return m_answered; }

private:
    void sweep()
    {
        // A dialog that closed is answered again when it shows again.
        for (int i = m_seen.size() - 1; i >= 0; --i) {
            if (!m_seen.at(i) || !m_seen.at(i)->isVisible())
                m_seen.removeAt(i);
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dlg = qobject_cast<T *>(w);
            if (!dlg || !dlg->isVisible() || m_seen.contains(dlg))
                continue;
            m_seen.append(dlg);
            ++m_answered;
            m_act(dlg);
        }
    }

    std::function<void(T *)> m_act;
    QTimer m_timer;
    QList<QPointer<T>> m_seen;
    int m_answered = 0;
};

// Chooses path in one of Qt's own file dialogs and accepts it; an empty path
// cancels. The name goes into the name field itself: selectFile leaves a
// field that has the focus as it was, and the dialog would then stay open.
inline void chooseFile(QFileDialog *dlg, const QString &path)
{
    if (path.isEmpty()) {
        dlg->reject();
        return;
    }
    dlg->selectFile(path);
    if (auto *name = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).fileName());
    QMetaObject::invokeMethod(dlg, "accept");
}

// Watches the current link's requests for the loading dialog, from now on.
class LoadingWatch
{
public:
    explicit LoadingWatch(TARNEX *w)
        : m_w(w), m_bar(w->dataThread(), &DataCommunication::showProcessBar),
          m_download(w->dataThread(), &DataCommunication::sendDownPresetFile)
    {
    }
    // Waits until a request came, its queued handler ran the dialog, the
    // transfer ended (the link went idle) and the dialog closed again, with
    // the progress of the last replies shown: a value that came after the
    // dialog had hidden by itself shows it again.
    bool done()
    {
        if (!waitUntil([this] { return m_bar.count() + m_download.count() > 0; }))
            return false;
        deliverPosted();
        if (!linkWentIdle())
            return false;
        deliverPosted();
        return waitUntil([this] { return !m_w->loadDialog()->isVisible(); });
    }

private:
    TARNEX *m_w;
    QSignalSpy m_bar, m_download;
};

// Connects the main window to the simulated processor, named "Start", and
// waits until the full read has ended (its loading dialog closed). False when
// a step failed.
inline bool connectAndRead(TARNEX *w)
{
    simDevice()->setName(0, QByteArray("Start"));
    if (!w->connectDevice(true))
        return false;
    if (!waitUntil([w] {
            return w->findChild<QLabel *>("QLabel_CurEffName")->text().endsWith(QStringLiteral("Start"));
        }))
        return false;
    // The name comes with the end of the read; the progress of its last
    // replies, queued before, may show the dialog again.
    deliverPosted();
    return waitUntil([w] { return !w->loadDialog()->isVisible(); });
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
