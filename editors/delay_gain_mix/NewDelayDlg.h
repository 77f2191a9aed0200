#pragma once
// NewDelayDlg: the time-alignment dialog, frameless and modal, with one delay
// row per output (rows of outputs 1 and 2 side by side on top, then 3 and 4,
// then 5 and 6), a reset of the delay link groups, and a close button. It is
// moved by its top band. The main window refreshes it while it is open,
// closes it when the data become locked, and hands it key presses.
// GUI thread only.

#include "FieldDialog.h"

#include <QList>
#include <QPoint>
#include <memory>

namespace Ui {
class NewDelayDlg;
}

class NumSpin;
class QKeyEvent;
class SingleDelayForm;

class NewDelayDlg : public FieldDialog
{
    Q_OBJECT

public:
    explicit NewDelayDlg(QWidget *parent = nullptr);
    ~NewDelayDlg() override;

    void refreshRows();
    // Return, Enter, Right, Left move the focus along the 18 fields; Up and
    // Down step the focused one. keyStatus: Return, Enter and Escape are
    // swallowed when no field has the focus. True when the key was used.
    bool handleKeyEvent(QKeyEvent *event, bool keyStatus);

    SingleDelayForm *row(int output) const;
    const QList<NumSpin *> &navigationList() const { return m_Navigation; }

public slots:
    void on_QB_CloseDlg_clicked();
    void on_QBtn_Reset_Link_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createRows();

    SingleDelayForm *m_Rows[6] = {};
    std::unique_ptr<Ui::NewDelayDlg> ui;
    QList<NumSpin *> m_Navigation;
};
