#pragma once
// CH_Map_Button: the channel-type button of an output strip. It shows the
// output's type (system byte 16 + output) by name and, when clicked, pops up
// a menu of the 25 types in which the types that conflict with the other
// outputs' types are disabled: for each output in order, every type related
// to its type takes "enabled" only in that output's own menu, so a later
// output's choice decides over an earlier one's.
//
// A chosen type goes through the edit path (the output's default crossover
// and mix come with it, also with the type the output already has), then
// CHTypeChanged() is emitted. Before the strip set its output the
// button does nothing. The menu is built when it is first needed and
// dropped on a language change, so that the next use builds it in the new
// language. GUI thread only.

#include <QPushButton>
#include <QVector>

class QAction;
class QMenu;
class QWidgetAction;

// A title row of the type menu: one centred label ("MyQMenuTitle").
class MyMenuItem : public QWidget
{
    Q_OBJECT
public:
    explicit MyMenuItem(const QString &title, QWidget *parent = nullptr);
};

class CH_Map_Button : public QPushButton
{
    Q_OBJECT

public:
    explicit CH_Map_Button(QWidget *parent = nullptr);

    // Output 0..5 and the device class (kClassOutput for every strip).
    void setRoute(int route, int deviceClass);
    int route() const { return m_Route; }
    // Shows the stored type (a stored code above 24 shows as none).
    void refreshText();
    int shownType() const { return m_ShownType; }
    // Locked: arrow cursor, disabled, no menu.
    void setLocked(bool locked);
    bool isLocked() const { return m_Locked; }
    void retranslate();

    // The menu (built on first use) as the next click shows it; the type
    // rules run again on every click.
    QMenu *menu();
    QAction *typeAction(int type);
    void applyTypeRules();

signals:
    void CHTypeChanged();
    void doubleClicked();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void popupmenu();
    void CH_Map_Changed(QAction *mAct);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildMenu();
    void ensureMenu();
    bool routeValid() const;

    QMenu *m_Menu = nullptr;
    QVector<QAction *> m_TypeActions;   // index = type 0..24, children of m_Menu
    int m_Route = -1;
    int m_DeviceClass = 0;
    bool m_Locked = false;
    int m_ShownType = 0;
};
