#pragma once
// Message boxes answered as they come: the box's run hook hands each box to
// the watches that live, as its modal run begins, and a watch answers it from
// within that run, with a click on one of its buttons as a user would, or by
// accepting or rejecting it.

#include "QMsgBox.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// While it lives, offers each box that begins to run to take(): the newest
// watch first, and an older one when the newer did not take the box (take
// returns false). Watches end in any order.
class BoxWatch
{
public:
    explicit BoxWatch(std::function<bool(QMsgBox *)> take) : m_take(std::move(take))
    {
        watches().append(this);
        QMsgBox::setRunHook(&offer);
    }
    ~BoxWatch()
    {
        watches().removeAll(this);
        if (watches().isEmpty())
            QMsgBox::setRunHook(nullptr);
    }
    BoxWatch(const BoxWatch &) = delete;
    BoxWatch &operator=(const BoxWatch &) = delete;

    // Runs act on the box from within its run, once it shows, unless the box
    // or this watch has gone by then.
    void whenRunning(QMsgBox *box, std::function<void(QMsgBox *)> act)
    {
        QTimer::singleShot(0, &m_context, [b = QPointer<QMsgBox>(box), act] {
            if (b && b->isVisible())
                act(b);
        });
    }
    // Runs act on the box from within its run once cond holds, tried every
    // 10 ms while the box shows.
    void whenRunningAnd(QMsgBox *box, std::function<bool()> cond,
                        std::function<void(QMsgBox *)> act)
    {
        whenRunning(box, [this, cond, act](QMsgBox *b) {
            if (cond())
                return act(b);
            auto *poll = new QTimer(b);
            QObject::connect(poll, &QTimer::timeout, &m_context, [poll, b, cond, act] {
                if (!b->isVisible()) {
                    poll->stop();
                } else if (cond()) {
                    poll->stop();
                    act(b);
                }
            });
            poll->start(10);
        });
    }

private:
    static QList<BoxWatch *> &watches()
    {
        static QList<BoxWatch *> list;
        return list;
    }
    static void offer(QMsgBox *box)
    {
        const QList<BoxWatch *> now = watches();
        for (int i = now.size() - 1; i >= 0; --i) {
            if (watches().contains(now.at(i)) && now.at(i)->m_take(box))
                return;
        }
    }

    std::function<bool(QMsgBox *)> m_take;
    QObject m_context;
};

// Runs act on the next box that runs while the returned watch lives, from
// within that box's run; the boxes after it go to older watches.
[[nodiscard]] inline std::unique_ptr<BoxWatch> onNextBox(std::function<void(QMsgBox *)> act)
{
    struct State {
        BoxWatch *watch = nullptr;
        bool taken = false;
    };
    auto state = std::make_shared<State>();
    auto watch = std::make_unique<BoxWatch>([state, act](QMsgBox *box) {
        if (state->taken)
            return false;
        state->taken = true;
        state->watch->whenRunning(box, act);
        return true;
    });
    state->watch = watch.get();
    return watch;
}

// A click on the box's right-hand button (QB_next), as a user answers it;
// false when that button is hidden.
inline bool clickNext(QMsgBox *box)
{
    auto *next = box->findChild<QPushButton *>(QStringLiteral("QB_next"));
    if (!next || !next->isVisible())
        return false;
    QTest::mouseClick(next, Qt::LeftButton);
    return true;
}
