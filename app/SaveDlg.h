#pragma once
// The name dialog of a preset store: a frameless modal dialog in which the
// user types the name (at most 13 GBK bytes) under which the current data
// are stored as a device preset. An accepted name leaves its bytes in
// g_PresetNameBuf.

#include <QDialog>
#include <cstdint>

namespace Ui {
class SaveDlg;
}

// The accepted name's GBK bytes, zero padded (bytes 14 and 15 stay 0).
// GUI thread only.
extern uint8_t g_PresetNameBuf[16];

class SaveDlg : public QDialog
{
    Q_OBJECT

public:
    explicit SaveDlg(QWidget *parent = nullptr);
    ~SaveDlg() override;

    // The caption names the slot; the field starts with the slot's name.
    void setPresetNumber(int n);
    QString acceptedName() const { return m_accepted; }

public slots:
    void SLOT_CheckEditLimit(QString str);
    void on_QB_next_clicked();
    void on_QB_skip_clicked();
    void on_QB_CloseDlg_clicked();

private:
    Ui::SaveDlg *ui;
    QString m_accepted;
    QString m_edited;
};
