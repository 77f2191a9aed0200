/*
 * Runs one password dialog in one of two modes chosen by setMode: locking or unlocking the tuning
 * data through PresetEdit, or checking the phase controls' access code against the saved setting.
 * setMode must come before the dialog is shown, because it sets the title and the field's maximum
 * length. on_QB_next_clicked checks the typed text, and on_QB_skip_clicked either rejects or, for
 * locked data, clears them to the defaults. wasAccepted is set only by a matching access code or
 * by a clear, not by a lock or unlock.
 */
#include "EncryPwd_Dlg.h"
#include "ui_EncryPwd_Dlg.h"

#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "link/HID_UsbTool.h"
#include "edit/PresetEdit.h"
#include "records/ProductStrings.h"
#include "files/ProgramSettings.h"
#include "QMsgBox.h"
#include "TARNEX.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"

#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTextCodec>



namespace {
constexpr int kMessageMs = 2200;
constexpr int kAccessCodeLength = 7;
const char *const kAccessCodeKey = "Access_Code";
const char *const kDefaultAccessCode = "pelican";
} // namespace

EncryPwd_Dlg::EncryPwd_Dlg(QWidget *parent) : QDialog(parent), ui(new Ui::EncryPwd_Dlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    TopBandDrag::install(this, 25);

    QPalette pal = ui->QEdit_Encry->palette();
    pal.setColor(QPalette::Active, QPalette::Base, Qt::white);
    pal.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(240, 240, 240));
    ui->QEdit_Encry->setPalette(pal);
    // The validator admits letters and digits only, so the field holds no other characters when
    // next is pressed.
    ui->QEdit_Encry->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]+$")), ui->QEdit_Encry));
    ui->QEdit_Encry->setEchoMode(QLineEdit::Password);

    // Both the keypad Enter and the main Return key press next; the other two buttons lose
    // auto-default so that Return does not reach them instead.
    ui->QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    auto *ret = new QShortcut(QKeySequence(Qt::Key_Return), this);
    ret->setContext(Qt::WindowShortcut);
    connect(ret, &QShortcut::activated, this, &EncryPwd_Dlg::on_QB_next_clicked);
    ui->QB_skip->setAutoDefault(false);
    ui->QB_CloseDlg->setAutoDefault(false);
    applyUiScale(this);
}

EncryPwd_Dlg::~EncryPwd_Dlg()
{
    delete ui;
}

QString EncryPwd_Dlg::accessCode()
{
    // Reads the setting on every call, so a changed setting takes effect at the next check.
    const auto settings = openSettings(g_LangSettingsApp);
    return settings->value(QLatin1String(kAccessCodeKey), QLatin1String(kDefaultAccessCode)).toString();
}

void EncryPwd_Dlg::setMode(unsigned char mode)
{
    m_mode = mode;
    QString title;
    if (mode == kPasswordLock) {
        if (g_Locked) {
            title = tr("解密");
            ui->QB_skip->setText(tr("清空数据"));
        } else {
            title = tr("加密");
        }
        ui->QEdit_Encry->setMaxLength(PresetEdit::kPasswordLength);
    } else {
        title = tr("PRO");
        ui->QEdit_Encry->setMaxLength(kAccessCodeLength);
    }
    ui->QWidget_Title_Label->setText(title);
    setWindowTitle(title);
}

void EncryPwd_Dlg::on_QB_next_clicked()
{
    const QString text = ui->QEdit_Encry->text();
    if (text.isEmpty()) {
        showMessage(tr("密码不能为空！"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    // The text is encoded with the name codec before its length is checked, so the lengths
    // compared are in bytes, not characters.
    const QByteArray bytes = nameCodec()->fromUnicode(text);
    if (m_mode == kPasswordLock) {
        switch (PresetEdit::applyPassword(bytes)) {
        case PresetEdit::PasswordResult::Locked:
        case PresetEdit::PasswordResult::Unlocked:
            accept();
            return;
        case PresetEdit::PasswordResult::WrongPassword:
            showMessage(tr("密码错误"), kMsgError, kButtonsOk, kMessageMs);
            return;
        case PresetEdit::PasswordResult::Empty:
        case PresetEdit::PasswordResult::WrongLength:
            showMessage(tr("请输入6位字符~"), kMsgWarning, kButtonsOk, kMessageMs);
            return;
        }
        return;
    }
    if (bytes.size() != kAccessCodeLength) {
        showMessage(tr("请输入7位字符~"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    // The comparison uses the unencoded text and is case-sensitive.
    if (text != accessCode()) {
        showMessage(tr("密码错误！"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    m_accepted = true;
    accept();
}

void EncryPwd_Dlg::on_QB_skip_clicked()
{
    // In access-code mode, or while the data are not locked, the skip button only rejects the
    // dialog.
    if (m_mode != kPasswordLock || !g_Locked) {
        reject();
        return;
    }
    // "清空数据": the data go back to the defaults without the password.
    PresetEdit::clearLockedData(g_Linked);
    ModelEdit::resetChannelLinks();
    m_accepted = true;
    accept();
}

void EncryPwd_Dlg::on_QB_CloseDlg_clicked()
{
    close();
}

void EncryPwd_Dlg::UpdateKeyStatus_FALSE()
{
    g_KeyStatus = false;
}

void EncryPwd_Dlg::UpdateKeyStatus_TRUE()
{
    g_KeyStatus = true;
}
