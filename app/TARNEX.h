#pragma once
// TARNEX: the main window. A frameless 1280 x 730 dialog that holds the panes
// of the tuning page, the menu and link buttons, and shows the connection
// to the processor, which its link session (LinkSession) owns.
//
// The class is split over several files, by role:
//   TARNEX.cpp           construction, the order the page is built in, the
//                        form's image buttons, scaling, painting and texts
//   TARNEX_Build.cpp     building the page: the strips, the crossover editor,
//                        the master-volume and input-source panes, the
//                        listening position and the preset bar, built and
//                        listed; the status hold; the model's changes handed
//                        to the page
//   TARNEX_Link.cpp      what the user sees of the link session: the link
//                        button, arrival and removal, the loading dialog, the
//                        effect name, the link's messages, the firmware-
//                        upgrade progress window
//   TARNEX_Data.cpp      the full read's end, the status report, solo and
//                        links cleared after new data, the lock button, the
//                        factory reset
//   TARNEX_Shell.cpp     views and shell: refresh entry points, the lock view,
//                        the about box and the default-source dialog, the
//                        options menu's requests, the event filter and the
//                        key and wheel entry points, the window's end
//   TARNEX_Forward.cpp   the dialog's calls handed on: output selection and
//                        linked strips, the EQ page's slots, the calls into
//                        the strips, the delay, mixer, channel-gain and
//                        advanced dialogs
//   TARNEX_Startup.cpp   the start-up steps that main() runs around it
//                        (TARNEX_Startup.h)
// and composes:
//   PaneList             the panes of the page, the ones the lock covers, and
//                        their refresh, retranslation, lock and model changes
//   EqPage               the EQ graph, the EQ columns, the EQ buttons, the
//                        left/right link and the pair copies
//   KeyRouter            key and wheel routing, the navigation list (the
//                        dialog is the event filter and hands them on)
//   LinkSession          the link to the processor
//
// A pane of the page is built in createChildWidgets() and listed there once
// in the pane list (addPane, or the EQ page's own listing), which the dialog
// builds before the key router and the EQ page: the list refreshes,
// retranslates and locks every pane. Panes reach the dialog only through its
// PaneHost interface (editors/PaneHost.h).

#include "ImagePrefetch.h"
#include "PaneHost.h"

#include "EqPage.h"
#include "KeyRouter.h"
#include "PaneList.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <atomic>

class AdvDlg;
class CH_GainDlg;
class CH_OutRoute;
class DataCommunication;
class HLP_Dlg;
class InputSourceDlg;
class DragDelayForm;
class LinkSession;
class LoadDisplayDlg;
class MainGain_Dlg;
class MCUPresetDlg;
class MixInputDlg;
class NewDelayDlg;
class NoPowerFrom;
class NumSpin;
class OutEQControls;
class Pane;
class PixmapSlider;
class QKeyEvent;
class QTimer;
class QWheelEvent;
struct ModelChange;
struct NavigationContext;

namespace Ui {
class TARNEX;
}

class TARNEX;
// The main window, from its construction on (after its form is built). GUI
// thread only; panes reach it through paneHost() instead.
extern TARNEX *g_MainWindow;

class TARNEX : public QDialog, public PaneHost
{
    Q_OBJECT

public:
    explicit TARNEX(QWidget *parent = nullptr);
    ~TARNEX() override;

    // ---- connection ----------------------------------------------------
    // Connects unless linked; on failure says "未找到设备！" unless silent.
    // True when a link is up afterwards.
    bool connectDevice(bool silent);
    void startDataThread();
    // Stops the current link: its queue is emptied, its thread woken and
    // waited for (bounded). The thread object deletes itself when it ends.
    void stopDataThread();
    // Called by the options menu once the upgrade dialog prepared an image.
    void showUpgradeProcess();
    // Program exit: stops the link, waits for its thread (bounded) and
    // closes the device.
    void shutdownLink();

    // The link of the current connection, or null.
    DataCommunication *dataThread() const;
    LoadDisplayDlg *loadDialog() const { return m_LoadDlg; }
    NoPowerFrom *lockOverlay() const { return m_NoPowerFrom; }
    // True while an arrival retries the open.
    bool isArrivalRetryRunning() const;

    // ---- panes -----------------------------------------------------------
    // Lists a pane of the page (PaneList): it is refreshed, retranslated and,
    // when the password lock covers it, locked with the data (master volume
    // is not).
    using LockCover = PaneList::LockCover;
    void addPane(Pane *pane, LockCover cover = LockCover::Covered) { m_PaneList.add(pane, cover); }
    const QList<Pane *> &panes() const { return m_PaneList.panes(); }
    // The EQ band column of a band (0..30), or null.
    OutEQControls *eqColumn(int band) const;
    // The output strip of an output (0..5), or null.
    CH_OutRoute *strip(int output) const;
    HLP_Dlg *crossoverEditor() const { return m_Crossover; }
    // True until the graph's first set-up after construction has run.
    bool isEqMapInitPending() const { return m_EqPage->isInitPending(); }
    MainGain_Dlg *masterVolumePane() const { return m_MainGain; }
    InputSourceDlg *inputSourcePane() const { return m_InputSource; }
    // The listening-position editor; the delay and mixer dialogs while they
    // run, else null (TARNEX_Forward.cpp).
    DragDelayForm *listeningPosition() const { return m_DragDelay; }
    NewDelayDlg *delayDialog() const { return m_DelayDlg; }
    MixInputDlg *mixerDialog() const { return m_MixerDlg; }
    // The channel-gain and advanced dialogs while they run, else null
    // (TARNEX_Forward.cpp). Nothing on the page opens them: the gain
    // button stays hidden and no menu entry calls showAdvancedDialog.
    CH_GainDlg *gainDialog() const { return m_GainDlg; }
    AdvDlg *advancedDialog() const { return m_AdvDlg; }
    void showAdvancedDialog();

    // ---- PaneHost ----------------------------------------------------------
    void selectOutput(int output) override;
    // channelOnly: only what depends on the current output.
    void refreshChannelData(bool channelOnly) override;
    void showLinkedStrips() override;
    void pauseLampUpdates() override;

    // A change of the model (ModelEvents): the page's own buttons follow it
    // and every listed pane and open dialog is handed it; a whole
    // replacement refreshes everything (TARNEX_Build.cpp).
    void showModelChange(const ModelChange &change);

    // ---- refresh and views ----------------------------------------------
    void updateLockView();
    // Lays the lock overlay over the page, with the master-volume pane above
    // it: the pane stays usable while the data are locked.
    void raiseLockOverlay();
    // After new data replaced the old: no solo (the soloed outputs sound
    // again) and no link of any kind survives.
    static void clearSoloAndLinks();

    // ---- keys and wheel (KeyRouter) ------------------------------------------
    // The application's event filter: key presses and wheel turns, each
    // acted on at its first delivery only, are handed to the key router.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool handleKeyEvent(QKeyEvent *event, QWidget *target);
    bool handleWheelEvent(QWheelEvent *event);
    bool navigateSpinList(QKeyEvent *event, const QList<NumSpin *> &list);
    bool stepFocusedSpin(const QList<NumSpin *> &list, QWheelEvent *event);
    bool stepFocusedSlider(const QList<PixmapSlider *> &list, QWheelEvent *event);
    void buildNavigationList();
    // The options menu's access code: the strips' bass-phase fields join the
    // walk (and Left and Right then stay on a field).
    void enablePhaseControls();
    const QList<NumSpin *> &navigationList() const { return m_Keys.navigationList(); }
    // The fields that take keys while the data are locked.
    QList<NumSpin *> masterVolumeFields() const { return m_Keys.masterVolumeFields(); }
    static bool isOwnWindow(const QWidget *window) { return KeyRouter::isOwnWindow(window); }

    // ---- EQ page and links (TARNEX_Forward.cpp, handed on to EqPage) --------
    void highlightLinkedStrips(int output);
    void unhighlightLinkedStrips(int output);
    // No EQ, left/right or channel link: every output its own EQ group.
    void resetChannelLinks();
    // Each output its own EQ group again; the L/R link button unselected.
    void resetRLLink();
    void setTypeButtonsLocked(bool locked);
    // Copies the 31 EQ bands within each left/right pair (CopyDirection) and
    // joins the pair's EQ groups. False when no valid pair exists or the
    // data are locked.
    bool copyPairedChannels(int direction);
    // The whole-EQ bypass has something to do (a band active or gains saved).
    bool isEqBypassUsable() const { return m_EqPage->isBypassUsable(); }
    // Entry points of the options menu; both dialogs run modally.
    void showAboutBox();
    void showDefaultSourceDialog();

    // ---- presets, files and the lock (TARNEX_Build.cpp, TARNEX_Data.cpp) -----
    MCUPresetDlg *presetBar() const { return m_PresetBar; }
    // New data replaced the old: no solo and no link survives.
    // Factory reset (TARNEX_Data.cpp): the embedded whole-machine file,
    // copied to the Documents folder, is loaded and sent to the device.
    void loadFactoryDefault();
    bool copyFactoryDefaultFile();
    QString factoryFilePath() const { return m_FactoryPath; }
    // The file copied from; empty: the embedded one (tests point elsewhere).
    void setFactoryResource(const QString &path) { m_FactoryResource = path; }
    QString factoryResource() const;

    // Fills g_ChTypeNames with the current translations.
    void initCHTypeNames();

    // Arrival and removal of a device node (the udev monitor's signals).
    void handleDeviceArrival(const QString &path);
    void handleDeviceRemoval(const QString &path);

public slots:
    void retranslateMainWindow();

    void SLOT_AutoConnectUSB();
    void SLOT_LinkUSB_Func(bool mFlag);
    void on_QBtn_LinkUSB_clicked();
    void SLOT_USB_UnLink(bool mShowDlg = true);
    void OpenUpdateHex_Usb_Connect();
    void SLOT_UpData_ReOpenUSB();
    void SLOT_Close_UpdateHex_Func();
    void SLOT_SetHexPersent(int mPos);
    void SLOT_SetHexProcess(QString str);
    void SLOT_showProcessBar();
    void SLOT_PresetFile_Func(bool mFlag);
    void SLOT_Show_CurEffName();

    void SLOT_ReDataOver();
    void SLOT_ReLampDataOver();

    void on_QBtn_Encry_clicked();
    // item: band 0..30, or 31 / 32 for the graph's high- and low-pass handle.
    void SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap = true);
    void SLOT_Update_EQMap(int mEQ_Num = -1);
    void SLOT_CheckEQByPass();
    // The graph set up for the current output and drawn with nothing
    // selected; runs once by itself 50 ms after construction.
    void SLOT_Init_EQMap();
    void on_QBtn_EQ_Reset_clicked();
    void on_QBtn_EQ_Bypass_clicked();
    void on_QBtn_RL_Link_clicked();
    // Both buttons are hidden; the slots stay for what the form connects.
    void on_QBtn_PEQ_GEQ_clicked();
    void on_QBtn_Reset_clicked();

    void on_QBtn_Mixer_clicked();
    void on_QBtn_Delay_clicked();
    void SLOT_Show_NewDelayDlg();
    void on_QBtn_CHGain_clicked();

    void on_btnMenu_Min_clicked();
    // The hidden maximise button: the screen's work area, or the geometry
    // saved before it, in turn.
    void on_btnMenu_Max_clicked();
    void on_btnMenu_Close_clicked();
    void SLOT_CloseWindows();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The link session, and what the window shows of it.
    void createLinkSession();
    // The options menu's requests (TARNEX_Shell.cpp).
    void connectOptionsMenu();
    void createChildWidgets();
    void createPresetWidgets();
    void loadFileSettings();
    void setupImageButtons();

    // The six output strips (TARNEX_Build.cpp).
    void createOutputStrips();
    // The crossover editor (TARNEX_Build.cpp).
    void createCrossoverEditor();
    // The master-volume and input-source panes (TARNEX_Build.cpp).
    void createSystemPanes();
    // The listening position (TARNEX_Build.cpp), the delay and mixer dialogs
    // (TARNEX_Forward.cpp).
    void createDelayWidgets();
    void showMixerDialog();
    // Shows "数据已加密!" and returns true while the data are locked.
    bool refuseLockedDialog();
    void refreshOpenDialogs(bool channelOnly);
    void refreshGainDialog();
    void scaleAndCenter();
    static QString backgroundPath();
    static QStringList firstPaintImages();
    void loadBackground();

    // Calls into the panes that a later change places on the page
    // (TARNEX_Forward.cpp).
    void setStripSelected(int output, bool selected);
    void repaintStrip(int output);

    Ui::TARNEX *ui = nullptr;
    LinkSession *m_Link = nullptr;
    LoadDisplayDlg *m_LoadDlg = nullptr;         // without parent, deleted by the destructor
    bool m_LoadRunning = false;                  // the loading dialog runs modally
    bool m_RefreshAfterLoad = false;             // refresh every pane when it closes
    QPointer<QDialog> m_UpgradeDlg;              // the upgrade progress window while open
    NoPowerFrom *m_NoPowerFrom = nullptr;

    // window shell
    QRect m_NormalGeometry;
    bool m_Maximized = false;
    bool m_Closing = false;

    // The graph, the EQ columns and buttons (a child of the dialog).
    EqPage *m_EqPage = nullptr;

    MCUPresetDlg *m_PresetBar = nullptr;
    QTimer *m_LampTimer = nullptr;
    QString m_FactoryPath;
    QString m_FactoryResource;
    // The panes of the page and the ones the lock covers; built before the
    // key router and the EQ page, which take it.
    PaneList m_PaneList;
    // Keys and wheel of every window, and the walk built from the panes.
    KeyRouter m_Keys{this, m_PaneList, [this] {
        return KeyRouter::OpenEditors{m_DelayDlg, m_DragDelay, m_GainDlg, m_AdvDlg, m_MixerDlg};
    }};
    bool m_Constructed = false;           // the constructor has ended
    bool m_ColumnsScheduled = false;      // the late EQ columns are on their way
    QList<CH_OutRoute *> m_Strips;        // one per output, index = output
    HLP_Dlg *m_Crossover = nullptr;
    MainGain_Dlg *m_MainGain = nullptr;
    InputSourceDlg *m_InputSource = nullptr;
    DragDelayForm *m_DragDelay = nullptr;
    NewDelayDlg *m_DelayDlg = nullptr;  // while it runs
    MixInputDlg *m_MixerDlg = nullptr;  // while it runs
    CH_GainDlg *m_GainDlg = nullptr;    // while it runs
    AdvDlg *m_AdvDlg = nullptr;         // while it runs

    // Background of the current language, loaded once per language.
    ImagePrefetch m_BackgroundPrefetch;
    QPixmap m_Background;
    int m_BackgroundLanguage = -1;
};
