#pragma once
// TARNEX: the main window. A frameless 1280 x 730 dialog that holds the panes
// of the tuning page, the menu and link buttons, and owns the connection to
// the processor: one DataCommunication thread per link.
//
// The class is split over several files:
//   TARNEX.cpp            construction, pane places, scaling, painting, texts
//   TARNEX_Connection.cpp connecting, the link's signals, arrival and removal,
//                         the firmware-upgrade link
//   TARNEX_Views.cpp      refresh entry points, the lock view, the about box
//                         and the default-source dialog, the window's close
//   TARNEX_Startup.cpp    the start-up steps that main() runs around it
//
// A pane of the page is built in createChildWidgets() and listed there once
// with addPane(): the list refreshes, retranslates and locks every pane.
// Panes reach the dialog only through its PaneHost interface
// (TARNEX_Panes.cpp).

#include "DataCommunication.h"
#include "HID_UsbTool.h"
#include "PaneHost.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <atomic>

class LoadDisplayDlg;
class MCUPresetDlg;
class NoPowerFrom;
class NumSpin;
class Pane;
class QTimer;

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
    DataCommunication *dataThread() const { return m_DataThread.data(); }
    LoadDisplayDlg *loadDialog() const { return m_LoadDlg; }
    NoPowerFrom *lockOverlay() const { return m_NoPowerFrom; }
    // True while an arrival retries the open.
    bool isArrivalRetryRunning() const;

    // ---- panes -----------------------------------------------------------
    // Lists a pane of the page: it is refreshed, retranslated and, when the
    // password lock covers it, locked with the data (master volume is not).
    enum class LockCover { Covered, NotCovered };
    void addPane(Pane *pane, LockCover cover = LockCover::Covered);
    const QList<Pane *> &panes() const { return m_Panes; }

    // ---- PaneHost ----------------------------------------------------------
    void selectOutput(int output) override;
    // channelOnly: only what depends on the current output.
    void refreshChannelData(bool channelOnly) override;
    void showLinkedStrips() override;
    void pauseLampUpdates() override;
    void refreshStrip(int output) override;
    void refreshStripBassPhase(int output) override;
    void setStripSoloChecked(int output, bool checked) override;
    void refreshMasterVolume() override;
    void placeListeningPoint() override;

    // ---- refresh and views ----------------------------------------------
    void updateLockView();
    // Entry points of the options menu; both dialogs run modally.
    void showAboutBox();
    void showDefaultSourceDialog();

    // ---- presets, files and the lock (TARNEX_Presets.cpp, TARNEX_Lock.cpp) ----
    MCUPresetDlg *presetBar() const { return m_PresetBar; }
    // New data replaced the old: no solo and no link survives.
    void clearSoloAndLinks();
    void resetChannelLinks();
    void resetRLLink();
    // Factory reset (TARNEX_Factory.cpp): the embedded whole-machine file,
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
    void on_QBtn_Mixer_clicked();
    void on_QBtn_Delay_clicked();

    void on_btnMenu_Min_clicked();
    void on_btnMenu_Close_clicked();
    void SLOT_CloseWindows();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createChildWidgets();
    void createPresetWidgets();
    // The EQ graph and the curve-visibility column (TARNEX_EqGraph.cpp).
    void createEqGraph();
    void onEqGraphEdited(int item, bool redrawn);
    void loadFileSettings();
    void setupImageButtons();
    void scaleAndCenter();
    void loadBackground();
    // True when the signal being handled comes from the current link (or
    // from no link at all: a direct call).
    bool fromCurrentLink() const;
    // Connects a signal of link to handler, heard only while link is the
    // current one: a signal of a replaced or ended link reaches nobody.
    template <typename Signal, typename Handler>
    void hearLink(DataCommunication *link, Signal signal, Handler handler,
                  Qt::ConnectionType type = Qt::AutoConnection);
    void arrivalRetryStep();

    Ui::TARNEX *ui = nullptr;
    HID_UsbTool m_UsbTool;
    QPointer<DataCommunication> m_DataThread;    // current link, null before the first
    LoadDisplayDlg *m_LoadDlg = nullptr;         // without parent, deleted by the destructor
    bool m_LoadRunning = false;                  // the loading dialog runs modally
    bool m_RefreshAfterLoad = false;             // refresh every pane when it closes
    QPointer<QDialog> m_UpgradeDlg;              // the upgrade progress window while open
    NoPowerFrom *m_NoPowerFrom = nullptr;

    // window shell
    bool m_Dragging = false;
    QRect m_NormalGeometry;
    bool m_Maximized = false;
    bool m_Closing = false;

    // EQ page state
    bool m_EqBypassUsable = false;
    bool m_GeqMode = false;
    bool m_PhaseUnlocked = false;

    MCUPresetDlg *m_PresetBar = nullptr;
    QTimer *m_LampTimer = nullptr;
    QString m_FactoryPath;
    QString m_FactoryResource;
    QList<NumSpin *> m_NavigationList;
    QList<Pane *> m_Panes;
    QList<Pane *> m_LockedPanes;      // the panes the password lock covers

    // Background of the current language, loaded once per language.
    QPixmap m_Background;
    int m_BackgroundLanguage = -1;

    // Arrival: the open is retried for a while, the node's rights may lag.
    QTimer *m_ArrivalTimer = nullptr;
    QElapsedTimer m_ArrivalClock;
};
