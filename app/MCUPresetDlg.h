#pragma once
// The device-preset bar of the main window: "调用" opens the slot dialog in
// load mode, "存储" in save mode. At most one slot dialog is open; it is
// closed when the data become locked. A pane of the page: the password lock
// covers it, and while locked its buttons refuse with "数据已加密!".

#include "MCUPreset_Load_Save_Dlg.h"
#include "Pane.h"

#include <QPointer>
#include <QWidget>

namespace Ui {
class MCUPresetDlg;
}

class MCUPresetDlg : public QWidget, public Pane
{
    Q_OBJECT

public:
    explicit MCUPresetDlg(QWidget *parent = nullptr);
    ~MCUPresetDlg() override;

    void closePresetDialog();
    void retranslate();
    void refreshPresetNames();
    MCUPreset_Load_Save_Dlg *presetDialog() const { return m_dlg.data(); }

    // Pane: the open dialog marks the current preset again.
    void refreshPane(bool channelOnly) override;
    // The current preset number.
    bool showsChange(const ModelChange &change) const override;
    void retranslatePane() override { retranslate(); }

public slots:
    void on_QB_Read_MCUPreset_clicked();
    void on_QB_Write_MCUPreset_clicked();
    void SLOT_DeleteDlg();

protected:
    void paneLockChanged(bool locked) override;

private:
    void openPresetDialog(int mode);

    Ui::MCUPresetDlg *ui;
    QPointer<MCUPreset_Load_Save_Dlg> m_dlg;
};
