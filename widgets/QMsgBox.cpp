/*
 * Builds a frameless message dialog whose title, icon and button labels come from an icon kind and
 * a button set chosen at construction. Each button slot records a result code in m_result before
 * closing, accepting or rejecting. showMessage runs one box modally and turns its ending into a
 * return value. A process-wide run hook, when set, is called with the box on each call to
 * QMsgBox::exec.
 */
#include "QMsgBox.h"
#include "ui_QMsgBox.h"

#include "records/DeviceData.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"

#include <QPixmap>
#include <QShortcut>
#include <QTimer>

QMsgBox::QMsgBox(QWidget *parent, const QString &text, MsgIconKind iconKind, MsgButtonSet buttonSet,
                 int autoCloseMs)
    : QDialog(parent), ui(new Ui::QMsgBox)
{
    ui->setupUi(this);
    TopBandDrag::install(this, 25);      // frameless: dragged by its top band
    // This is the default result, so a box closed by its close button or by the auto-close timer
    // reports kMsgResultNext from msgResult.
    m_result = kMsgResultNext;
    m_buttonSet = buttonSet;
    m_autoCloseMs = autoCloseMs;
    m_iconKind = iconKind;
    m_text = text;

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    applyIconKind();
    applyButtonSet();
    ui->QMSG_content->setText(m_text);

    // 0 means no auto-close. The timer is bound to the box, so it is dropped if the box is
    // destroyed first.
    if (m_autoCloseMs != 0)
        QTimer::singleShot(m_autoCloseMs, this, &QMsgBox::close);

    // Return and the keypad Enter answer the box as QB_next would. They are
    // shortcuts, so they act before the key press reaches any key filter.
    ui->QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    auto *returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(returnKey, &QShortcut::activated, this, &QMsgBox::on_QB_next_clicked);

    applyUiScale(this);
}

QMsgBox::~QMsgBox()
{
    delete ui;
}

namespace {
// A function-local static: one hook for the whole process, created on first use.
QMsgBox::RunHook &runHookSlot()
{
    static QMsgBox::RunHook hook;
    return hook;
}
} // namespace

void QMsgBox::setRunHook(RunHook hook)
{
    runHookSlot() = std::move(hook);
}

QMsgBox::RunHook QMsgBox::runHook()
{
    return runHookSlot();
}

int QMsgBox::exec()
{
    // An empty hook is skipped.
    if (const RunHook hook = runHookSlot())
        hook(this);
    return QDialog::exec();
}

void QMsgBox::applyIconKind()
{
    int kind = m_iconKind;
    // Kinds outside kMsgWarning..kMsgUsbDisconnected fall back to the warning title and icon.
    if (kind < kMsgWarning || kind > kMsgUsbDisconnected)
        kind = kMsgWarning;

    QString title;
    QString image;
    switch (kind) {
    case kMsgInfo:
        title = tr("提示");
        image = QStringLiteral("MsgBox/Info_ico");
        break;
    case kMsgError:
        title = tr("错误");
        image = QStringLiteral("MsgBox/Error_ico");
        break;
    case kMsgUpgradeFailed:
        title = tr("固件更新失败");
        image = QStringLiteral("MsgBox/Upgrade_fail");
        break;
    case kMsgUpgradeSucceeded:
        title = tr("固件更新成功");
        image = QStringLiteral("MsgBox/Upgrade_success");
        break;
    case kMsgUsbDisconnected:
        title = tr("USB连接已断开");
        image = QStringLiteral("MsgBox/CloseUSB");
        break;
    case kMsgWarning:
    default:
        title = tr("警告");
        image = QStringLiteral("MsgBox/Warn_ico");
        break;
    }
    ui->QWidget_Title_Label->setText(title);
    setWindowTitle(title);
    ui->QMsg_ICON->setPixmap(QPixmap(g_ThemeRoot + image));
}

void QMsgBox::applyButtonSet()
{
    // QB_skip, QB_cancel and QB_next answer skip, cancel and next whatever their labels. In the
    // clear/default/cancel set, QB_next labelled as cancel still returns kMsgResultNext.
    switch (m_buttonSet) {
    case kButtonsOk:
        ui->QB_skip->hide();
        ui->QB_cancel->hide();
        ui->QB_next->setText(tr("确定"));
        break;
    case kButtonsOkCancel:
        ui->QB_skip->hide();
        ui->QB_cancel->setText(tr("取消"));
        ui->QB_next->setText(tr("确定"));
        break;
    case kButtonsIgnoreCancelOk:
        ui->QB_skip->setText(tr("忽略"));
        ui->QB_cancel->setText(tr("取消"));
        ui->QB_next->setText(tr("确定"));
        break;
    case kButtonsYesNo:
        ui->QB_skip->hide();
        ui->QB_cancel->setText(tr("否"));
        ui->QB_next->setText(tr("是"));
        break;
    case kButtonsClearDefaultCancel:
        ui->QB_skip->setText(tr("清空"));
        ui->QB_cancel->setText(tr("默认"));
        ui->QB_next->setText(tr("取消"));
        break;
    case kButtonsExit:
        ui->QB_skip->setText(tr("退出"));
        ui->QB_cancel->hide();
        ui->QB_next->hide();
        break;
    case kButtonsForm:
    default:
        break; // the buttons stay as the form made them
    }
}

void QMsgBox::on_QB_CloseDlg_clicked()
{
    // Leaves m_result as it was.
    close();
}

void QMsgBox::on_QB_skip_clicked()
{
    m_result = kMsgResultSkip;
    // close() ends exec with QDialog::Rejected, as on_QB_cancel_clicked does.
    close();
}

void QMsgBox::on_QB_next_clicked()
{
    m_result = kMsgResultNext;
    accept();
}

void QMsgBox::on_QB_cancel_clicked()
{
    m_result = kMsgResultCancel;
    reject();
}

// Runs a parentless box on the stack, modally. It returns 1 only when accepted (QB_next, Enter or
// Return) and 0 for every other ending. The exception is the clear/default/cancel set, which
// returns the msgResult code so the three answers stay apart.
int showMessage(const QString &text, MsgIconKind kind, MsgButtonSet buttons, int autoCloseMs)
{
    QMsgBox box(nullptr, text, kind, buttons, autoCloseMs);
    const int code = box.exec();
    if (buttons == kButtonsClearDefaultCancel)
        return box.msgResult();
    return code == QDialog::Accepted ? 1 : 0;
}
