#pragma once
// CH_GainDlg: the channel-gain dialog, frameless and modal, with one gain
// row per output side by side, a reset of the gain link groups and a close
// button. It is moved by its top band. Nothing on the page opens it; the
// main window that runs it refreshes it while it is open and hands it key
// presses and wheel turns. GUI thread only.

#include "FieldDialog.h"

#include <QList>

class NumSpin;
class QKeyEvent;
class QLabel;
class QPushButton;
class SingleGainForm;

class CH_GainDlg : public FieldDialog
{
    Q_OBJECT

public:
    explicit CH_GainDlg(QWidget *parent = nullptr);
    ~CH_GainDlg() override;

    void refreshRows();
    // Return, Enter, Right, Left move the focus along the six gain fields
    // (wrapping); Up and Down step the focused one. keyStatus: Return, Enter
    // and Escape are swallowed when no field has the focus. True when used.
    bool handleKeyEvent(QKeyEvent *event, bool keyStatus);

    SingleGainForm *row(int output) const;
    const QList<NumSpin *> &navigationList() const { return m_Navigation; }

public slots:
    void on_QB_CloseDlg_clicked();
    void on_QBtn_Reset_Link_clicked();

private:
    void createRows();

    SingleGainForm *m_Rows[6] = {};
    QPushButton *m_Close = nullptr;
    QLabel *m_Title = nullptr;
    QPushButton *m_ResetLink = nullptr;
    QList<NumSpin *> m_Navigation;
};
