// TARNEX: the options menu's requests, connected where the window builds
// its menus.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "OptionsMenuBtn.h"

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
