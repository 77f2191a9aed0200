/*
 * Shows six preset slot buttons and turns a click into a load or store through PresetEdit, and a
 * right press into a delete. m_buttons fixes the slot order: index 0 is QB_UserID1. Loads take
 * 0-based indices, while stores and deletes take 1-based numbers. A slot shows its stored name, or
 * the prefix and its number when the name is empty or no device is linked. The close button closes
 * the dialog and emits closeDlg so the owner can delete it.
 */
#include "MCUPreset_Load_Save_Dlg.h"
#include "ui_MCUPreset_Load_Save_Dlg.h"

#include "ButtonFace.h"
#include "records/DeviceData.h"
#include "link/HID_UsbTool.h"
#include "edit/PresetEdit.h"
#include "QMsgBox.h"
#include "SaveDlg.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <QMouseEvent>

namespace {

void refuseLocked()
{
    showMessage(QCoreApplication::translate("TARNEX", "数据已加密!"), kMsgWarning, kButtonsOk,
                2200);
}

} // namespace

MCUPreset_Load_Save_Dlg::MCUPreset_Load_Save_Dlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::MCUPreset_Load_Save_Dlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    TopBandDrag::install(this, 25);
    m_prefix = tr("预置");

    m_buttons = {ui->QB_UserID1, ui->QB_UserID2, ui->QB_UserID3,
                 ui->QB_UserID4, ui->QB_UserID5, ui->QB_UserID6};
    const QColor text(QStringLiteral("#e2dadb"));
    for (myPushButton *b : qAsConst(m_buttons)) {
        b->setFace(faces::presetButton());
        b->setTextColors(text, text, QColor(QStringLiteral("#fff")), QColor());
        b->setTextOffsetY(-2);
        // Not auto-default, so Enter pressed in the dialog does not click a slot and start a load
        // or store.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, &MCUPreset_Load_Save_Dlg::OnClickPresetBtn);
    }
    ui->QB_CloseDlg->setAutoDefault(false);
    refreshPresetButtons();
    applyUiScale(this);
}

MCUPreset_Load_Save_Dlg::~MCUPreset_Load_Save_Dlg()
{
    delete ui;
}

QString MCUPreset_Load_Save_Dlg::titleForMode() const
{
    if (m_mode == kPresetSave)
        return tr("另存为机器预置场景");
    if (m_mode == kPresetLoad)
        return tr("加载机器预置场景");
    return QString();
}

QString MCUPreset_Load_Save_Dlg::emptySlotText(int index) const
{
    return m_prefix + QString::number(index + 1);
}

void MCUPreset_Load_Save_Dlg::setMode(int mode)
{
    m_mode = mode;
    const QString title = titleForMode();
    ui->QWidget_Title_Label->setText(title);
    setWindowTitle(title);
}

void MCUPreset_Load_Save_Dlg::refreshPresetButtons()
{
    const bool linked = g_Linked;
    for (int i = 0; i < m_buttons.size(); ++i) {
        // With no link no stored name is read; an empty name shows as the prefix and number, so
        // slot 0 shows the prefix followed by 1.
        QString text = linked ? PresetEdit::storedPresetName(i) : QString();
        if (text.isEmpty())
            text = emptySlotText(i);
        m_buttons.at(i)->setTexts(text, QString());
    }
    if (linked)
        markCurrentPreset(PresetEdit::currentPresetNumber() - 1);
}

void MCUPreset_Load_Save_Dlg::markCurrentPreset(int index)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setSelected(i == index, true);
}

void MCUPreset_Load_Save_Dlg::retranslate()
{
    ui->Qlabel_MCUFile->setText(tr("注：鼠标右键可删除内置音效。"));
    ui->QB_CloseDlg->setText(QString());
    for (myPushButton *b : qAsConst(m_buttons))
        b->setText(QString());
    // Read again before the refresh, so empty slots and, through setMode, the title show in the
    // new language.
    m_prefix = tr("预置");
    refreshPresetButtons();
    setMode(m_mode);
}

void MCUPreset_Load_Save_Dlg::OnClickPresetBtn()
{
    if (!g_Linked) {
        showMessage(tr("未连接设备！"), kMsgWarning, kButtonsOk, 2200);
        return;
    }
    if (g_Locked) {
        refuseLocked();
        return;
    }
    // The clicked button is found by object name, and a call not from a slot button leaves slot at
    // -1 and does nothing. QB_UserID3 gives slot 2, which is stored as number 3 or loaded as index
    // 2.
    const QString name = sender() ? sender()->objectName() : QString();
    int slot = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i)->objectName() == name) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return;
    if (m_mode == kPresetSave)
        savePreset(slot + 1);
    else if (m_mode == kPresetLoad)
        loadPreset(slot);
}

void MCUPreset_Load_Save_Dlg::loadPreset(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    // A false result means the recall was refused and is reported with the locked-data message;
    // the marked slot then stays as it was.
    if (!PresetEdit::recallPreset(index, g_Linked)) {
        refuseLocked();
        return;
    }
    markCurrentPreset(index);
}

void MCUPreset_Load_Save_Dlg::savePreset(int number)
{
    if (number < 1 || number > m_buttons.size())
        return;
    QString name;
    {
        // Scoped so the name dialog is destroyed before the store; a cancelled dialog stores
        // nothing.
        SaveDlg dlg(nullptr);
        dlg.setPresetNumber(number);
        if (dlg.exec() != QDialog::Accepted)
            return;
        name = dlg.acceptedName();
    }
    // The link may have gone, or the data been locked, while the name
    // dialog was open: the link is asked again here.
    if (!PresetEdit::storePreset(number, g_PresetNameBuf, g_Linked)) {
        refuseLocked();
        return;
    }
    m_buttons.at(number - 1)->setTexts(name, QString());
    markCurrentPreset(number - 1);
}

void MCUPreset_Load_Save_Dlg::deletePreset(int number)
{
    if (number < 1 || number > m_buttons.size())
        return;
    const QString question = tr("是否删除第") + QString::number(number) + tr("组预置场景？");
    // Only a result of 1 from the question goes on; the link is checked after the answer.
    if (showMessage(question, kMsgWarning, kButtonsOkCancel, 0) != 1)
        return;
    if (!g_Linked) {
        showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, 2200);
        return;
    }
    if (!PresetEdit::deletePreset(number)) {
        refuseLocked();
        return;
    }
    myPushButton *b = m_buttons.at(number - 1);
    b->setTexts(emptySlotText(number - 1), QString());
    b->setSelected(false, true);
}

void MCUPreset_Load_Save_Dlg::on_QB_CloseDlg_clicked()
{
    // The owner deletes the dialog on closeDlg; emitting it last means nothing here touches the
    // dialog afterwards.
    close();
    emit closeDlg();
}

void MCUPreset_Load_Save_Dlg::mousePressEvent(QMouseEvent *event)
{
    // A right press on a slot gave that slot the focus on its way here.
    if (event->button() == Qt::RightButton) {
        QWidget *focus = focusWidget();
        for (int i = 0; i < m_buttons.size(); ++i) {
            if (m_buttons.at(i) == focus) {
                deletePreset(i + 1);
                break;
            }
        }
        // Accepted even when the focus is on no slot, so a right press never reaches QDialog.
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}
