// The value label: its colour style sheet and which clicks it reports.

#include <QtTest>

#include "NumLabel.h"
#include "tst_main.h"

class tst_NumLabel : public QObject
{
    Q_OBJECT

private slots:
    void colours();
    void fontSetters();
    void clicks_data();
    void clicks();
};

// Before any recolouring, the style sheet is empty but currentColor still reports #666. Every
// recolour replaces the whole sheet with a single color rule.
void tst_NumLabel::colours()
{
    NumLabel label;
    QVERIFY(label.styleSheet().isEmpty()); // the style's colour until recoloured
    QCOMPARE(label.currentColor(), QStringLiteral("#666"));

    label.highlight();
    QCOMPARE(label.styleSheet(), QStringLiteral("color:#F00"));
    QCOMPARE(label.currentColor(), QStringLiteral("#F00"));
    label.unhighlight();
    QCOMPARE(label.styleSheet(), QStringLiteral("color:#666"));

    // A sheet with a background rule is overwritten entirely by setTextColor, so the background
    // rule is lost.
    label.setStyleSheet(QStringLiteral("background:#123; color:#fff"));
    label.setTextColor(QStringLiteral("#36d536"));
    QCOMPARE(label.styleSheet(), QStringLiteral("color:#36d536"));
    QCOMPARE(label.currentColor(), QStringLiteral("#36d536"));

    // The colour is what the label actually draws with.
    label.setText(QStringLiteral("12"));
    // ensurePolished applies the style sheet to the palette now, so WindowText shows the colour
    // the label will actually paint with.
    label.ensurePolished();
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor("#36d536"));
}

void tst_NumLabel::fontSetters()
{
    NumLabel label;
    label.setFontPointSize(14);
    label.setBold(true);
    QCOMPARE(label.font().pointSize(), 14);
    // With Qt 5 font weights, 75 is QFont::Bold and 50 is QFont::Normal. Clearing bold leaves the
    // point size as it was.
    QCOMPARE(label.font().weight(), 75);
    label.setBold(false);
    QCOMPARE(label.font().weight(), 50);
    QCOMPARE(label.font().pointSize(), 14);
    label.setFontPointSize(0); // ignored
    QCOMPARE(label.font().pointSize(), 14);
}

void tst_NumLabel::clicks_data()
{
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("doubleClicked");

    // A left single click reports clicked only when the label is clickable. A left double click
    // reports doubleClicked whether or not it is clickable. The right button reports nothing.
    QTest::newRow("clickable, left click") << true << int(Qt::LeftButton) << false << 1 << 0;
    QTest::newRow("clickable, right click") << true << int(Qt::RightButton) << false << 0 << 0;
    QTest::newRow("not clickable, left click") << false << int(Qt::LeftButton) << false << 0 << 0;
    // QTest's double click on a widget is the double-click event alone.
    QTest::newRow("clickable, left double click") << true << int(Qt::LeftButton) << true << 0 << 1;
    QTest::newRow("not clickable, left double click") << false << int(Qt::LeftButton) << true << 0 << 1;
    QTest::newRow("clickable, right double click") << true << int(Qt::RightButton) << true << 0 << 0;
}

void tst_NumLabel::clicks()
{
    QFETCH(bool, clickable);
    QFETCH(int, button);
    QFETCH(bool, doubleClick);
    QFETCH(int, clicked);
    QFETCH(int, doubleClicked);

    NumLabel label;
    label.setText(QStringLiteral("3"));
    label.resize(40, 20);
    label.setClickable(clickable);
    label.show();
    // The label is shown and exposed before any clicks are sent, so the mouse events reach a real
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QSignalSpy clicks(&label, &NumLabel::clicked);
    QSignalSpy doubles(&label, &NumLabel::doubleClicked);
    if (doubleClick)
        QTest::mouseDClick(&label, Qt::MouseButton(button));
    else
        QTest::mouseClick(&label, Qt::MouseButton(button));
    QCOMPARE(clicks.count(), clicked);
    QCOMPARE(doubles.count(), doubleClicked);
}

VX_TEST_MAIN(tst_NumLabel, testmain::widgets())
#include "tst_numlabel.moc"
