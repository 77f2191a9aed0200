#pragma once
// The firmware-update dialog: the user picks an image file; "更新" reads the
// image into the upgrade state (a refused file leaves the link alone), then
// has the link dropped (linkDropRequested), finds the devices (a menu
// chooses one when there are several) and announces openProcess(). The
// options menu then closes the dialog and the main window runs the upgrade.

#include "link/HID_UsbTool.h"

#include <QByteArray>
#include <QDialog>

class QAction;

namespace Ui {
class UpgradeDlg;
}

class UpgradeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit UpgradeDlg(QWidget *parent = nullptr);
    ~UpgradeDlg() override;

    // Reads the file named in the path field into the upgrade state; every
    // refusal shows its message. True when an image is ready.
    bool parseFirmwareFile();
    // Chooses the tag set by the first byte; the offset of the PAN tag, or -1.
    int selectTagSet(const QByteArray &bytes);
    bool hasDspPart(const QByteArray &bytes) const;
    bool hasMcuPart(const QByteArray &bytes) const;
    int tagSet() const { return m_tagSet; }

signals:
    void openProcess();
    // The main window's link is to drop, without a message, before the
    // device search; served before the emit returns.
    void linkDropRequested();

public slots:
    void on_m_bBrowse_clicked();
    void on_QButton_Upgrade_clicked();
    void on_QB_CloseDlg_clicked();
    void on_QButton_Cancle_clicked();
    void On_Select_USB(QAction *mAct);

private:
    Ui::UpgradeDlg *ui;
    HID_UsbTool m_UsbTool;
    int m_tagSet = 0;
};
