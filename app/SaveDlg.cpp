/*
 * Asks for a preset slot's name. setPresetNumber fills the caption and the field, and typing is
 * cut to the shown byte limit as it happens. Next, Enter or Return checks the trimmed name, stores
 * its bytes in g_PresetNameBuf and accepts, while Skip and Close reject.
 */
#include "SaveDlg.h"
#include "ui_SaveDlg.h"

#include "records/Conversions.h"
#include "edit/PresetEdit.h"
#include "QMsgBox.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"

#include <QShortcut>

#include <cstring>

uint8_t g_PresetNameBuf[16] = {};

SaveDlg::SaveDlg(QWidget *parent) : QDialog(parent), ui(new Ui::SaveDlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    TopBandDrag::install(this, 25);
    ui->QB_next->setShortcut(QKeySequence(Qt::Key_Enter));
    auto *ret = new QShortcut(QKeySequence(Qt::Key_Return), this);
    ret->setContext(Qt::WindowShortcut);
    connect(ret, &QShortcut::activated, this, &SaveDlg::on_QB_next_clicked);
    // The buttons act on their own keys only: Return is the shortcut's.
    ui->QB_next->setAutoDefault(false);
    ui->QB_skip->setAutoDefault(false);
    ui->QB_CloseDlg->setAutoDefault(false);
    applyUiScale(this);
}

SaveDlg::~SaveDlg()
{
    delete ui;
}

void SaveDlg::setPresetNumber(int n)
{
    const QString caption = tr("序号:") + QString::number(n);
    ui->QLabel_Name->setText(caption);
    setWindowTitle(caption);
    // Numbers start at 1 here and at 0 in storedPresetName, so number 1 shows slot 0's name.
    ui->QEdit_Name->setText(PresetEdit::storedPresetName(n - 1));
    // Connected after the field is filled, so the stored name is not cut; unique, so a second call
    // adds no second check.
    connect(ui->QEdit_Name, &QLineEdit::textChanged, this, &SaveDlg::SLOT_CheckEditLimit,
            Qt::UniqueConnection);
}

void SaveDlg::SLOT_CheckEditLimit(QString str)
{
    m_edited = truncateGbk(str, PresetEdit::kShownNameBytes);
    // Only a cut text is written back; that write fires the check again, which finds nothing to
    // cut and stops.
    if (m_edited != str)
        ui->QEdit_Name->setText(m_edited);
}

void SaveDlg::on_QB_next_clicked()
{
    const QString name = ui->QEdit_Name->text().trimmed();
    if (name.isEmpty()) {
        showMessage(tr("名称不能为空！"), kMsgWarning, kButtonsOk, 2200);
        return;
    }
    uint8_t field[16] = {};
    if (!storeName(field, PresetEdit::kShownNameBytes + 1, name)) {
        showMessage(tr("字符长度错误！"), kMsgError, kButtonsOk, 2200);
        return;
    }
    // Written only after both checks pass, so a refused name leaves the previous bytes.
    std::memcpy(g_PresetNameBuf, field, sizeof g_PresetNameBuf);
    m_accepted = name;
    accept();
}

void SaveDlg::on_QB_skip_clicked()
{
    reject();
}

void SaveDlg::on_QB_CloseDlg_clicked()
{
    reject();
}
