#pragma once
// The slot dialog of the device presets: a frameless pop-up with the six
// stored presets. In load mode a click recalls the slot, in save mode it
// stores the current data there under a name asked for by SaveDlg; a right
// press deletes the focused slot. It only changes the model and raises the
// link's requests (PresetEdit).

#include <QDialog>
#include <QList>

class myPushButton;
class QMouseEvent;

namespace Ui {
class MCUPreset_Load_Save_Dlg;
}

enum PresetDialogMode {
    kPresetSave = 0,
    kPresetLoad = 1,
};

class MCUPreset_Load_Save_Dlg : public QDialog
{
    Q_OBJECT

public:
    explicit MCUPreset_Load_Save_Dlg(QWidget *parent = nullptr);
    ~MCUPreset_Load_Save_Dlg() override;

    void setMode(int mode);
    int mode() const { return m_mode; }
    void refreshPresetButtons();
    // Selects the slot of index (0..5) and deselects the others; any other
    // index deselects all of them.
    void markCurrentPreset(int index);
    void retranslate();

    void loadPreset(int index);
    void savePreset(int number);
    void deletePreset(int number);

    const QList<myPushButton *> &slotButtons() const { return m_buttons; }

signals:
    void closeDlg();

public slots:
    void OnClickPresetBtn();
    void on_QB_CloseDlg_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString titleForMode() const;
    QString emptySlotText(int index) const;

    Ui::MCUPreset_Load_Save_Dlg *ui;
    int m_mode = kPresetSave;
    QList<myPushButton *> m_buttons;
    QString m_prefix;
};
