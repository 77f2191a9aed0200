#pragma once
// The password dialog: locks the device's tuning data with six letters or
// digits, unlocks them with the same six, or, without the password, clears
// them back to the defaults. A second mode takes the seven-letter access
// code of the phase controls. The password is never shown or logged: the
// field echoes dots.

#include <QDialog>

namespace Ui {
class EncryPwd_Dlg;
}

enum PasswordMode : unsigned char {
    kPasswordAccessCode = 0,
    kPasswordLock = 1,
};

class EncryPwd_Dlg : public QDialog
{
    Q_OBJECT

public:
    explicit EncryPwd_Dlg(QWidget *parent = nullptr);
    ~EncryPwd_Dlg() override;

    void setMode(unsigned char mode);
    unsigned char mode() const { return m_mode; }
    bool wasAccepted() const { return m_accepted; }

    // The access code of the phase controls: the "Access_Code" setting,
    // "pelican" when none is set.
    static QString accessCode();

public slots:
    void on_QB_CloseDlg_clicked();
    void UpdateKeyStatus_FALSE();
    void UpdateKeyStatus_TRUE();
    void on_QB_next_clicked();
    void on_QB_skip_clicked();

private:
    bool m_accepted = false;
    Ui::EncryPwd_Dlg *ui;
    unsigned char m_mode = kPasswordAccessCode;
};

// The main window's key filter: on while set (phase-control keys).
extern bool g_KeyStatus;
