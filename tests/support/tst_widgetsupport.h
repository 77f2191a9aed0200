#pragma once
// Small helpers shared by the widget-kit tests.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace widgettest {

// Shows the widget as the active window; a window manager that does not
// activate it is only reported, the caller's checks decide.
inline void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("window not active");
}

} // namespace widgettest
