#pragma once
// The mixer: how much of each input goes into each output. MixInputDlg is a
// frameless modal dialog with six output columns (MixRouteWidget) of six
// cells (MixControl) for inputs 1 to 4 (high level) and the left and right
// Bluetooth/player inputs (7 and 8). Inputs without a cell keep their levels.
// The main window refreshes the dialog while it is open and hands it key
// presses; the dialog is built anew each time it opens. GUI thread only.

#include "FieldDialog.h"

#include <QList>
#include <QPoint>

class MixControl;
class MixInputDlg;
class NumLabel;
class NumSpin;
class QKeyEvent;
class QLabel;
class QPushButton;

class MixRouteWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCells = 6;
    explicit MixRouteWidget(QWidget *parent = nullptr);

    void setChannel(int output);
    int channel() const { return m_Output; }
    void refreshCells();
    void retranslate();
    // The enabled or disabled look of all six cells.
    void setEnabledLook(bool enabled);
    bool hasEnabledLook() const { return m_EnabledLook; }
    MixControl *cell(int i) const { return i >= 0 && i < kCells ? m_Cells[i] : nullptr; }

public slots:
    // Hands the vertical centre of each cell, in the column's coordinates,
    // to the dialog the column belongs to.
    void Get_MixerRoute_Y();

private:
    MixInputDlg *m_Dialog = nullptr;
    MixControl *m_Cells[kCells] = {};
    int m_Output = -1;
    bool m_EnabledLook = false;
};

class MixInputDlg : public FieldDialog
{
    Q_OBJECT

public:
    explicit MixInputDlg(QWidget *parent = nullptr);

    // Return and Enter commit the focused field and move on; Right and Left
    // move along the fields (wrapping); Up and Down step the focused one.
    // True when the key was used; keys are used only with a field focused.
    bool handleKeyEvent(QKeyEvent *event);

    MixRouteWidget *column(int output) const;
    const QList<NumSpin *> &navigationList() const { return m_Navigation; }

    // Row (0..5) shown highlighted, the others plain; -1 for none.
    void highlightRow(int row);
    // Every text again in the current language, the columns' tooltips too.
    void retranslate();

    // Vertical centres of the six cells of a column, as a column last
    // reported them (0 until then).
    int cellCentreY(int cell) const;
    void setCellCentreY(int cell, int y);

public slots:
    void InitMixData();
    void on_QB_CloseDlg_clicked();

private:
    MixRouteWidget *m_Columns[6] = {};
    int m_CellCentreY[MixRouteWidget::kCells] = {};
    QLabel *m_Title = nullptr;
    QPushButton *m_Close = nullptr;
    NumLabel *m_Rows[6] = {};
    QList<NumSpin *> m_Navigation;
};
