// TARNEX: views and shell: the refresh entry points, the lock view, the
// about box and the default-source dialog, the options menu's requests, the
// application's event filter with the entry points of key and wheel routing
// (the routing itself and the walk are the key router's), and the window's
// end.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "AboutDlg.h"
#include "CH_OutRoute.h"
#include "DefaultSourceDlg.h"
#include "records/DeviceData.h"
#include "link/HID_UsbTool.h"
#include "MainGain_Dlg.h"
#include "edit/ModelEdit.h"
#include "NoPowerFrom.h"
#include "NumSpin.h"
#include "OptionsMenuBtn.h"
#include "edit/ShellEdit.h"
#include "UiGlobals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

namespace {
constexpr int kCloseFadeMs = 1000;
} // namespace

// ---- refresh and the lock view ------------------------------------------------------

void TARNEX::refreshChannelData(bool channelOnly)
{
    // Stored values out of their fields' ranges: one warning for the refresh.
    RangeWarningBatch rangeWarnings;
    // Once the window is built, every refresh finds all 31 columns.
    if (m_Constructed)
        m_EqPage->completeColumns();
    if (!channelOnly)
        ShellEdit::takeLockFromData();
    m_EqPage->showEqMode();
    if (!channelOnly) {
        updateLockView();
        ui->QBtn_Encry->setSelected(g_Locked, false);
    }
    m_PaneList.refresh(channelOnly);
    refreshOpenDialogs(channelOnly);
    // The whole-EQ bypass button follows the output now shown.
    SLOT_CheckEQByPass();
}

void TARNEX::updateLockView()
{
    if (g_Locked) {
        ui->QBtn_Encry->setText(tr("解密"));
        m_NoPowerFrom->setGeometry(3, int(76 * g_UiScale), width() - 6,
                                   int(height() - 79 * g_UiScale));
        m_NoPowerFrom->show();
        raiseLockOverlay();
    } else {
        ui->QBtn_Encry->setText(tr("加密"));
        m_NoPowerFrom->hide();
    }
    // The lock rule, for every covered pane at once: no mouse, keys, wheel
    // or focus while the data are locked.
    m_PaneList.lock(g_Locked);
    // The EQ page's own buttons lie under the overlay too.
    m_EqPage->setLocked(g_Locked);
}

void TARNEX::raiseLockOverlay()
{
    m_NoPowerFrom->raise();
    // The shade leaves the bottom-left corner open; the pane there takes the
    // mouse only when it lies above the overlay.
    if (m_MainGain)
        m_MainGain->raise();
}

void TARNEX::showAboutBox()
{
    AboutDlg dlg(nullptr);
    dlg.exec();
}

void TARNEX::showDefaultSourceDialog()
{
    DefaultSourceDlg dlg(nullptr);
    dlg.exec();
}

// ---- the options menu ---------------------------------------------------------------
// Its requests, connected where the window builds its menus.

void TARNEX::connectOptionsMenu()
{
    OptionsMenuBtn *menu = ui->QB_Option_Menu;
    connect(menu, &OptionsMenuBtn::upgradeRequested, this, &TARNEX::showUpgradeProcess);
    // Served before the update dialog searches the devices.
    connect(menu, &OptionsMenuBtn::linkDropRequested, this, [this] { SLOT_USB_UnLink(false); });
    connect(menu, &OptionsMenuBtn::factoryResetRequested, this, &TARNEX::loadFactoryDefault);
    connect(menu, &OptionsMenuBtn::defaultSourceRequested, this, &TARNEX::showDefaultSourceDialog);
    connect(menu, &OptionsMenuBtn::aboutRequested, this, &TARNEX::showAboutBox);
    connect(menu, &OptionsMenuBtn::advancedRequested, this, &TARNEX::showAdvancedDialog);
    connect(menu, &OptionsMenuBtn::phaseControlsUnlocked, this, &TARNEX::enablePhaseControls);
}

// ---- keys and wheel -----------------------------------------------------------------

bool TARNEX::eventFilter(QObject *watched, QEvent *event)
{
    if (!KeyRouter::routes(event))
        return QDialog::eventFilter(watched, event);
    return m_Keys.filter(watched, event);
}

bool TARNEX::handleKeyEvent(QKeyEvent *event, QWidget *target)
{
    return m_Keys.handleKeyEvent(event, target);
}

bool TARNEX::handleWheelEvent(QWheelEvent *event)
{
    return m_Keys.handleWheelEvent(event);
}

bool TARNEX::navigateSpinList(QKeyEvent *event, const QList<NumSpin *> &list)
{
    return m_Keys.navigateSpinList(event, list);
}

bool TARNEX::stepFocusedSpin(const QList<NumSpin *> &list, QWheelEvent *event)
{
    return KeyRouter::stepFocusedSpin(list, event);
}

bool TARNEX::stepFocusedSlider(const QList<PixmapSlider *> &list, QWheelEvent *event)
{
    return KeyRouter::stepFocusedSlider(list, event);
}

void TARNEX::buildNavigationList()
{
    m_Keys.buildNavigationList();
}

void TARNEX::enablePhaseControls()
{
    for (CH_OutRoute *s : qAsConst(m_Strips))
        s->setPhaseSpinEnabled(true);
    m_Keys.setPhaseUnlocked(true);
    buildNavigationList();
}

// ---- the window's end ---------------------------------------------------------------

void TARNEX::on_btnMenu_Min_clicked()
{
    showMinimized();
}

void TARNEX::on_btnMenu_Max_clicked()
{
    if (m_Maximized) {
        setGeometry(m_NormalGeometry);
        ui->btnMenu_Max->setToolTip(tr("最大化"));
    } else {
        m_NormalGeometry = geometry();
        if (QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        ui->btnMenu_Max->setToolTip(tr("还原"));
    }
    m_Maximized = !m_Maximized;
    ui->btnMenu_Max->setSelected(m_Maximized, false);
}

void TARNEX::on_btnMenu_Close_clicked()
{
    if (m_Closing)
        return;
    m_Closing = true;
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kCloseFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &TARNEX::SLOT_CloseWindows);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void TARNEX::SLOT_CloseWindows()
{
    shutdownLink();
    HID_UsbTool().removeDevicePathSetting();
    QCoreApplication::exit(0);
}

void TARNEX::closeEvent(QCloseEvent *event)
{
    // However the window closes, the link ends with it.
    shutdownLink();
    QDialog::closeEvent(event);
}
