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
// A pane that is added to the page gets its member here, its construction
// step in createChildWidgets() and its refresh step in refreshChannelData().

#include "DataCommunication.h"
#include "HID_UsbTool.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <atomic>

class LoadDisplayDlg;
class NoPowerFrom;
class NumSpin;
class QTimer;

namespace Ui {
class TARNEX;
}

class TARNEX;
// The main window, from its construction on (after its form is built).
extern TARNEX *g_MainWindow;

class TARNEX : public QDialog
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

    // ---- refresh and views ----------------------------------------------
    // channelOnly: only what depends on the current output.
    void refreshChannelData(bool channelOnly);
    void updateLockView();
    // Entry points of the options menu; both dialogs run modally.
    void showAboutBox();
    void showDefaultSourceDialog();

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

    QTimer *m_LampTimer = nullptr;
    QString m_FactoryPath;
    QList<NumSpin *> m_NavigationList;

    // Background of the current language, loaded once per language.
    QPixmap m_Background;
    int m_BackgroundLanguage = -1;

    // Arrival: the open is retried for a while, the node's rights may lag.
    QTimer *m_ArrivalTimer = nullptr;
    QElapsedTimer m_ArrivalClock;
};
