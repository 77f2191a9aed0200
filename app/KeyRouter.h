#pragma once
// KeyRouter: key and wheel routing for every window of the program, and the
// keyboard's walk through the number fields of the page. The main dialog is
// the application's event filter and hands each key press and wheel turn
// here; the walk is built from the main dialog's pane list (PaneList), each
// pane naming its own fields (Pane::navigationFields). GUI thread only.

#include <QList>
#include <QPointer>
#include <functional>

class AdvDlg;
class CH_GainDlg;
class DragDelayForm;
class MixInputDlg;
class NewDelayDlg;
class NumSpin;
class Pane;
class PaneList;
class PixmapSlider;
class QEvent;
class QKeyEvent;
class QObject;
class QWheelEvent;
class QWidget;
struct NavigationContext;

// While set, Return, Enter and Escape that no handler used are swallowed in
// the program's own windows. Always set.
extern bool g_KeyStatus;

class KeyRouter
{
public:
    // The editor dialogs whose keys and wheel are routed while they run
    // (null: not open), in the order they are asked.
    struct OpenEditors {
        NewDelayDlg *delay = nullptr;
        DragDelayForm *listeningPosition = nullptr; // always there once built
        CH_GainDlg *gain = nullptr;
        AdvDlg *advanced = nullptr;
        MixInputDlg *mixer = nullptr;
    };

    // page: the main dialog, whose focused fields and sliders take steps;
    // panes: its pane list, read at each rebuild of the walk (built before
    // the router and outliving it).
    KeyRouter(QWidget *page, const PaneList &panes, std::function<OpenEditors()> editors);

    // The events the filter routes: key presses, key releases and wheel turns.
    static bool routes(const QEvent *event);
    // A routed event at one of its deliveries: acted on at the first only.
    // True consumes it.
    bool filter(QObject *watched, QEvent *event);

    bool handleKeyEvent(QKeyEvent *event, QWidget *target);
    bool handleWheelEvent(QWheelEvent *event);
    bool navigateSpinList(QKeyEvent *event, const QList<NumSpin *> &list);
    static bool stepFocusedSpin(const QList<NumSpin *> &list, QWheelEvent *event);
    static bool stepFocusedSlider(const QList<PixmapSlider *> &list, QWheelEvent *event);

    void buildNavigationList();
    const QList<NumSpin *> &navigationList() const { return m_NavigationList; }
    // The strips' bass-phase fields join the walk (and Left and Right then
    // stay on a field); the caller rebuilds the walk.
    void setPhaseUnlocked(bool unlocked) { m_PhaseUnlocked = unlocked; }
    // The fields that take keys while the data are locked.
    QList<NumSpin *> masterVolumeFields() const;
    // A window of this program (Return, Enter and Escape are swallowed
    // there); file dialogs, Qt's message boxes, menus and drop-down lists are not.
    static bool isOwnWindow(const QWidget *window);

private:
    NavigationContext navigationContext() const;
    // A delivery that only carries an event already seen on to a parent.
    bool isRepeatDelivery(QObject *watched, QEvent *event);
    // The open editor dialogs' own keys and wheel (delay, listening position,
    // channel gain, advanced, mixer).
    bool handleDialogKeys(QKeyEvent *event);
    bool handleDialogWheel(QWheelEvent *event);

    QWidget *m_Page;
    const PaneList &m_Panes;
    std::function<OpenEditors()> m_Editors;
    bool m_PhaseUnlocked = false;
    QList<NumSpin *> m_NavigationList;
    // EQ part of the walk: first index and the index after it.
    int m_EqFirst = 0;
    int m_EqEnd = 0;
    // The delivery a key press or wheel turn was last seen at: its further
    // deliveries to the parents of that widget are the same event.
    const QEvent *m_SeenEvent = nullptr;
    QPointer<QWidget> m_SeenAt;
};
