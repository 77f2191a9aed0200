#pragma once
// AdvDlg: the advanced options, a small frameless modal dialog for system
// settings that no other window shows: the amplifier mode switch, the
// main-source attenuation ratio and the input noise-gate switch; the form
// also holds hidden fields for the noise-gate threshold, the mixer start
// level and the mixer release time. Edits go through the edit path, which
// refuses them while the data are locked; the control then shows the stored
// setting again. Nothing on the page opens it; the main window that runs it
// hands it key presses and wheel turns. It is moved by its top band.
// GUI thread only.

#include "FieldDialog.h"

#include <QList>
#include <memory>

namespace Ui {
class AdvDlg;
}

class NumSpin;
class QKeyEvent;

class AdvDlg : public FieldDialog
{
    Q_OBJECT

public:
    explicit AdvDlg(QWidget *parent = nullptr);
    ~AdvDlg() override;

    // Return, Enter, Right, Left move the focus along the shown number
    // fields (wrapping; the hidden ones take no part); Up and Down step the
    // focused one. keyStatus: Return, Enter and Escape are swallowed when no
    // field has the focus. True when the key was used.
    bool handleKeyEvent(QKeyEvent *event, bool keyStatus);

    // The number fields in creation order, hidden ones included.
    const QList<NumSpin *> &numberFields() const { return m_Fields; }

public slots:
    void SLOT_MixerStart(int nNoise);
    void SLOT_MainSourceDec(int nNoise);
    void SLOT_MixDelayOpen(int nNoise);
    void SLOT_InputNoiseFunc(int nNoise);
    void on_QBtn_AMP_Switch_clicked();
    void on_QBtn_InputNoise_clicked();
    void on_QB_CloseDlg_clicked();

private:
    void setupControls();
    // The stored settings on the shown controls.
    void showSettings();

    std::unique_ptr<Ui::AdvDlg> ui;
    QList<NumSpin *> m_Fields;
};
