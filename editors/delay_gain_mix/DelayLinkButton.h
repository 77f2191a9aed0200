#pragma once
// DelayLinkButton: a checkable button that puts one output into a delay
// link group. A single left click opens, 220 ms later, a menu just below
// the button: "cancel link" and groups 1 to 6, each row in its group's
// colour. The choice goes through the edit path (g_DelayLinkGroup), colours
// the checked button and emits mouseClicked(). A double click opens no menu
// and emits doubleClicked(). No window places it; an owner sets output.
// GUI thread only.

#include <QPushButton>
#include <QTimer>

class QAction;
class QLabel;
class QMenu;
class QWidgetAction;

// One row of the delay link menu: a centred label over the whole row.
class LinkMenuItem : public QWidget
{
    Q_OBJECT
public:
    LinkMenuItem(const QString &text, const QString &colour, QWidget *parent = nullptr);
    QLabel *label() const { return m_Label; }

private:
    QLabel *m_Label = nullptr;
};

class DelayLinkButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 7;

    explicit DelayLinkButton(QWidget *parent = nullptr);

    void rebuildMenu();
    QMenu *menu() const { return m_Menu; }
    QString colour(int group) const;
    bool isMenuPending() const { return m_PressTimer.isActive(); }

    int output = 0;     // the output whose group the menu chooses

signals:
    void mouseClicked();
    void doubleClicked();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void slotTimerTimeOut();
    void SLOT_Link_Changed(QAction *mAct);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void buildMenu();

    QTimer m_PressTimer;
    QMenu *m_Menu = nullptr;
    QWidgetAction *m_Actions[kRowCount] = {};
    LinkMenuItem *m_Rows[kRowCount] = {};
    QString m_Colours[kRowCount];
};
