// TARNEX: the application's event filter and the entry points of key and
// wheel routing; the routing itself and the walk are the key router's.
#include "TARNEX.h"

#include "CH_OutRoute.h"

bool TARNEX::eventFilter(QObject *watched, QEvent *event)
{
    if (!KeyRouter::routes(event))
        return QDialog::eventFilter(watched, event);
    return m_Keys.filter(watched, event);
}

bool TARNEX::handleKeyEvent(QKeyEvent *event, QWidget *target)
{
    return m_Keys.handleKeyEvent(event, target);
}

bool TARNEX::handleWheelEvent(QWheelEvent *event)
{
    return m_Keys.handleWheelEvent(event);
}

bool TARNEX::navigateSpinList(QKeyEvent *event, const QList<NumSpin *> &list)
{
    return m_Keys.navigateSpinList(event, list);
}

bool TARNEX::stepFocusedSpin(const QList<NumSpin *> &list, QWheelEvent *event)
{
    return KeyRouter::stepFocusedSpin(list, event);
}

bool TARNEX::stepFocusedSlider(const QList<PixmapSlider *> &list, QWheelEvent *event)
{
    return KeyRouter::stepFocusedSlider(list, event);
}

void TARNEX::buildNavigationList()
{
    m_Keys.buildNavigationList();
}

void TARNEX::enablePhaseControls()
{
    for (CH_OutRoute *s : qAsConst(m_Strips))
        s->setPhaseSpinEnabled(true);
    m_Keys.setPhaseUnlocked(true);
    buildNavigationList();
}
