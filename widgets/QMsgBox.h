#pragma once
// The program's own frameless message box and the one function that shows it.

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>

namespace Ui {
class QMsgBox;
}

// The three enums take every int: kinds and sets outside the named ones are
// valid arguments (a warning box, the form's buttons).

// Chooses the title and the icon of a box.
enum MsgIconKind : int {
    kMsgWarning = 1, // also 0 and every value above 6
    kMsgInfo = 2,
    kMsgError = 3,
    kMsgUpgradeFailed = 4,
    kMsgUpgradeSucceeded = 5,
    kMsgUsbDisconnected = 6,
};

// Which of the three buttons (left to right QB_skip, QB_cancel, QB_next) stay
// visible and what they say.
enum MsgButtonSet : int {
    kButtonsOk = 0,
    kButtonsOkCancel = 1,
    kButtonsForm = 2,
    kButtonsIgnoreCancelOk = 3,
    kButtonsYesNo = 4,
    kButtonsClearDefaultCancel = 5,
    kButtonsExit = 6,
};

// Which button ended the box.
enum MsgResult : int {
    kMsgResultNext = 0,   // QB_next, Return/Enter; also the close button and the auto-close
    kMsgResultSkip = 1,   // QB_skip
    kMsgResultCancel = 2, // QB_cancel
};

class QMsgBox : public QDialog
{
    Q_OBJECT

public:
    QMsgBox(QWidget *parent, const QString &text, MsgIconKind iconKind, MsgButtonSet buttonSet,
            int autoCloseMs);
    ~QMsgBox() override;

    MsgResult msgResult() const { return m_result; }
    MsgButtonSet buttonSet() const { return m_buttonSet; }
    MsgIconKind iconKind() const { return m_iconKind; }
    int autoCloseMs() const { return m_autoCloseMs; }
    QString text() const { return m_text; }

    // Called with each box as its modal run begins, just before it shows;
    // unset in the program. Tests set it to answer each box as it comes, by
    // acting on it once its run has begun.
    using RunHook = std::function<void(QMsgBox *)>;
    static void setRunHook(RunHook hook);
    static RunHook runHook();

    int exec() override;

protected:

private slots:
    void on_QB_CloseDlg_clicked();
    void on_QB_skip_clicked();
    void on_QB_next_clicked();
    void on_QB_cancel_clicked();

private:
    void applyIconKind();
    void applyButtonSet();

    Ui::QMsgBox *ui;
    MsgResult m_result = kMsgResultNext;
    MsgButtonSet m_buttonSet = kButtonsOk;
    int m_autoCloseMs = 0;
    MsgIconKind m_iconKind = kMsgWarning;
    QString m_text;
};

// Shows a modal box and returns the answer: for button set 5 the box's
// MsgResult (0, 1 or 2); for every other set 1 when the box was accepted
// (QB_next or Return/Enter) and 0 otherwise.
int showMessage(const QString &text, MsgIconKind kind, MsgButtonSet buttons, int autoCloseMs);
