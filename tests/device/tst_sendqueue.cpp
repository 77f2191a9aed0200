// The send queue on its own: a cycle removes only the head it read (what
// happened to the queue in between decides), a stopped queue neither reads
// nor changes the lists, the three lists stay one entry per index, and the
// two threads' appends, removals and clears keep every entry whole.

#include "tst_main.h"

#include "link/SendQueue.h"

#include <QMutexLocker>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

FrameBatch batch(const QByteArrayList &frames, const QList<int> &progress = {})
{
    FrameBatch b;
    b.frames = frames;
    b.progress = progress;
    return b;
}

// The lists as one text: "frame:progress:command" per entry, or "lists
// differ in length".
QString lists()
{
    QMutexLocker q(&g_SendQueueMutex);
    if (g_SendProgress.size() != g_SendQueue.size() || g_SendCommand.size() != g_SendQueue.size())
        return QStringLiteral("lists differ in length");
    QStringList entries;
    for (int i = 0; i < g_SendQueue.size(); ++i)
        entries << QStringLiteral("%1:%2:%3")
                       .arg(QString::fromLatin1(g_SendQueue.at(i)))
                       .arg(g_SendProgress.at(i))
                       .arg(g_SendCommand.at(i));
    return entries.join(QLatin1Char(' '));
}

} // namespace

class TestSendQueue : public QObject
{
    Q_OBJECT

private slots:
    void removesOnlyTheHeadItRead_data();
    void removesOnlyTheHeadItRead();
    void stoppedQueueLeavesTheLists_data();
    void stoppedQueueLeavesTheLists();
    void headAndEntries();
    void headHeaderAndAppendThenHead();
    void threadsKeepEveryEntry();
    void stopWhileBothThreadsWork();
};

void TestSendQueue::removesOnlyTheHeadItRead_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("after");

    // The queue holds A (the head, read by the cycle) and B.
    QTest::newRow("nothing") << "" << true << "B:2:0";
    QTest::newRow("an entry appended behind it") << "append" << true << "B:2:0 C:3:0";
    QTest::newRow("the head already removed") << "remove" << false << "B:2:0";
    QTest::newRow("the queue restarted") << "restart" << false << "V:0:0";
    QTest::newRow("another link restarted the shared lists") << "other restart" << false << "V:0:0";
    QTest::newRow("the queue stopped") << "stop" << false << "";
    QTest::newRow("detached, a newer link took the lists")
        << "detach, other restart" << false << "V:0:0";
}

void TestSendQueue::removesOnlyTheHeadItRead()
{
    QFETCH(QString, between);
    QFETCH(bool, removed);
    QFETCH(QString, after);

    SendQueue queue;
    QVERIFY(queue.restartWith("A"));
    QVERIFY(queue.append(batch({"B"}, {2})));
    SendQueue::Head head;
    QVERIFY(queue.head(&head));
    QCOMPARE(head.frame, QByteArray("A"));

    SendQueue other;
    for (const QString &step : between.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("append"))
            QVERIFY(queue.append(batch({"C"}, {3})));
        else if (step == QLatin1String("remove"))
            QVERIFY(queue.removeHead(head.generation));
        else if (step == QLatin1String("restart"))
            QVERIFY(queue.restartWith("V"));
        else if (step == QLatin1String("other restart"))
            QVERIFY(other.restartWith("V"));
        else if (step == QLatin1String("stop"))
            queue.stop();
        else if (step == QLatin1String("detach"))
            queue.detach();
    }
    QCOMPARE(queue.removeHead(head.generation), removed);
    QCOMPARE(lists(), after);
    other.detach();
}

void TestSendQueue::stoppedQueueLeavesTheLists_data()
{
    QTest::addColumn<bool>("stop"); // stop (empties the lists) or detach (leaves them)
    QTest::newRow("stopped") << true;
    QTest::newRow("detached") << false;
}

void TestSendQueue::stoppedQueueLeavesTheLists()
{
    QFETCH(bool, stop);
    SendQueue queue;
    QVERIFY(queue.restartWith("A"));
    SendQueue::Head head;
    QVERIFY(queue.head(&head));
    stop ? queue.stop() : queue.detach();
    QVERIFY(queue.isStopped());
    const QString left = stop ? QString() : QStringLiteral("A:0:0");
    QCOMPARE(lists(), left);

    // A newer link's entries are not this queue's to read or change.
    SendQueue newer;
    QVERIFY(newer.append(batch({"N"}, {1})));
    const QString shared = stop ? QStringLiteral("N:1:0") : QStringLiteral("A:0:0 N:1:0");
    SendQueue::Head seen;
    QVERIFY(!queue.head(&seen));
    SendQueue::HeadHeader seenHeader;
    QVERIFY(!queue.headHeader(&seenHeader));
    QVERIFY(!queue.appendThenHead(batch({"X"}), &seen));
    QVERIFY(!queue.append(batch({"X"})));
    QVERIFY(!queue.appendUpgrade({"U"}, {54}));
    QVERIFY(!queue.restartWith("R"));
    QVERIFY(!queue.removeHead(head.generation));
    queue.stop(); // a second stop empties nothing either
    QCOMPARE(lists(), shared);
    newer.detach();
}

void TestSendQueue::headAndEntries()
{
    SendQueue queue;
    QVERIFY(queue.restartWith("V"));
    QCOMPARE(lists(), QStringLiteral("V:0:0"));
    // A batch's numbers go with its frames; one missing counts as 0.
    QVERIFY(queue.append(batch({"a", "b", "c"}, {1, 2})));
    QVERIFY(queue.appendUpgrade({"u1", "u2"}, {255, 54}));
    QCOMPARE(lists(), QStringLiteral("V:0:0 a:1:0 b:2:0 c:0:0 u1:0:255 u2:0:54"));

    SendQueue::Head head;
    QVERIFY(queue.head(&head));
    // The entries that go in with a removal come after the others, in one hold.
    QVERIFY(queue.removeHead(head.generation, batch({"r1", "r2"}, {17, 18})));
    QVERIFY(queue.head(&head));
    QCOMPARE(head.frame, QByteArray("a"));
    QCOMPARE(head.progress, 1);
    QCOMPARE(head.command, 0);
    QCOMPARE(lists(), QStringLiteral("a:1:0 b:2:0 c:0:0 u1:0:255 u2:0:54 r1:17:0 r2:18:0"));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(queue.head(&head));
        QVERIFY(queue.removeHead(head.generation));
    }
    QVERIFY(queue.head(&head));
    QCOMPARE(head.frame, QByteArray("u1"));
    QCOMPARE(head.command, 255);
    QCOMPARE(head.progress, 0);

    // The last entry removed: an empty queue has no head, and a removal
    // with entries to go in leaves them there.
    while (queue.head(&head))
        QVERIFY(queue.removeHead(head.generation));
    QCOMPARE(lists(), QString());
    SendQueue::Head none;
    QVERIFY(!queue.head(&none));
    QVERIFY(queue.append(batch({"z"})));
    QVERIFY(queue.head(&head));
    QVERIFY(queue.removeHead(head.generation, batch({"y"}, {5})));
    QCOMPARE(lists(), QStringLiteral("y:5:0"));
    queue.stop();
}

// The head as a reply is matched against it: the header, number and
// generation that head() gives, and no header for a frame shorter than one;
// a batch appended with the head read back in the same hold.
void TestSendQueue::headHeaderAndAppendThenHead()
{
    SendQueue queue;
    SendQueue::Head head;
    QVERIFY(queue.restartWith("V"));
    QVERIFY(queue.head(&head));
    QVERIFY(queue.removeHead(head.generation));

    const FrameHeader h = hostHeader(kFrameRead, kClassSys, kSysLamp, 0, 0, kReadPayloadLength);
    const QByteArray poll = assembleFrame(h, QByteArray(kReadPayloadLength, '\0'));
    QVERIFY(queue.appendThenHead(batch({poll}, {7}), &head));
    QCOMPARE(head.frame, poll);
    QCOMPARE(head.progress, 7);
    SendQueue::HeadHeader seen;
    QVERIFY(queue.headHeader(&seen));
    QVERIFY(seen.hasHeader);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(seen.header.bytes()), kFrameHeaderSize),
             poll.left(kFrameHeaderSize));
    QCOMPARE(seen.progress, 7);
    QCOMPARE(seen.generation, head.generation);

    // Behind a head already there, the head read back is that one.
    QVERIFY(queue.appendThenHead(batch({"x"}, {3}), &head));
    QCOMPARE(head.frame, poll);
    QVERIFY(queue.removeHead(head.generation));
    QVERIFY(queue.headHeader(&seen));
    QVERIFY(!seen.hasHeader);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(seen.header.bytes()), kFrameHeaderSize),
             QByteArray(kFrameHeaderSize, '\0'));
    QCOMPARE(seen.progress, 3);
    QVERIFY(queue.head(&head));
    QCOMPARE(seen.generation, head.generation);
    queue.stop();
}

// The GUI thread appends while the link thread reads and removes heads: every
// entry leaves once, in order, with its own number.
void TestSendQueue::threadsKeepEveryEntry()
{
    constexpr int kEntries = 100000;
    SendQueue queue;
    QVERIFY(queue.restartWith("start"));
    SendQueue::Head first;
    QVERIFY(queue.head(&first));
    QVERIFY(queue.removeHead(first.generation));

    QList<int> removed;
    bool misfit = false;
    std::thread link([&] {
        while (removed.size() < kEntries) {
            SendQueue::Head head;
            if (!queue.head(&head)) {
                std::this_thread::yield();
                continue;
            }
            // Every entry is whole: its frame names its number.
            if (head.frame != QByteArray::number(head.progress))
                misfit = true;
            if (queue.removeHead(head.generation))
                removed << head.progress;
        }
    });
    // Single entries and batches of two, as the slots and the bulk transfers
    // append them.
    for (int i = 1; i <= kEntries;) {
        if (i % 3 == 0 || i == kEntries) {
            QVERIFY(queue.append(batch({QByteArray::number(i)}, {i})));
            i += 1;
        } else {
            QVERIFY(queue.append(
                batch({QByteArray::number(i), QByteArray::number(i + 1)}, {i, i + 1})));
            i += 2;
        }
    }
    link.join();
    QVERIFY(!misfit);
    QList<int> expected;
    for (int i = 1; i <= kEntries; ++i)
        expected << i;
    QCOMPARE(removed, expected);
    QCOMPARE(lists(), QString());
    queue.stop();
}

// A stop while the GUI thread appends and the link thread removes: once it
// has returned, the lists are empty and stay so.
void TestSendQueue::stopWhileBothThreadsWork()
{
    SendQueue queue;
    QVERIFY(queue.restartWith("0"));
    std::atomic<bool> stopped{false};
    std::atomic<int> removals{0};
    std::atomic<int> afterStop{0};
    std::thread link([&] {
        while (!stopped.load()) {
            SendQueue::Head head;
            if (queue.head(&head) && queue.removeHead(head.generation))
                ++removals;
        }
        SendQueue::Head head;
        if (queue.head(&head) || queue.removeHead(head.generation))
            ++afterStop;
    });
    std::thread gui([&] {
        int i = 0;
        while (!stopped.load())
            queue.append(batch({QByteArray::number(++i)}, {i}));
        if (queue.append(batch({"late"})))
            ++afterStop;
    });
    // Both at work when the stop comes.
    while (removals.load() < 200)
        std::this_thread::yield();
    queue.stop();
    stopped = true;
    link.join();
    gui.join();
    QCOMPARE(afterStop.load(), 0);
    QCOMPARE(lists(), QString());
}

VX_TEST_MAIN(TestSendQueue, testmain::appless())

#include "tst_sendqueue.moc"
