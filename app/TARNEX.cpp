// TARNEX: construction, pane places, scaling, painting and texts.
#include "TARNEX.h"
#include "ui_TARNEX.h"
#include "CH_OutRoute.h"

#include "ButtonFace.h"
#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "link/HID_UsbTool.h"
#include "LinkSession.h"
#include "records/ProductStrings.h"
#include "files/ProgramSettings.h"
#include "LoadDisplayDlg.h"
#include "edit/ModelEvents.h"
#include "NoPowerFrom.h"
#include "PaintOnExpose.h"
#include "Pane.h"
#include "QMsgBox.h"
#include "SkinImages.h"
#include "SetLanguage.h"
#include "edit/ShellEdit.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

TARNEX *g_MainWindow = nullptr;

namespace {

// The output-type names in code order, translated in the context TARNEX.
const char *const kChTypeNames[kChannelTypeCount] = {
    QT_TRANSLATE_NOOP("TARNEX", "空"),
    QT_TRANSLATE_NOOP("TARNEX", "前左高频"),
    QT_TRANSLATE_NOOP("TARNEX", "前左中频"),
    QT_TRANSLATE_NOOP("TARNEX", "前左低频"),
    QT_TRANSLATE_NOOP("TARNEX", "前左中高"),
    QT_TRANSLATE_NOOP("TARNEX", "前左中低"),
    QT_TRANSLATE_NOOP("TARNEX", "前左全频"),
    QT_TRANSLATE_NOOP("TARNEX", "前右高频"),
    QT_TRANSLATE_NOOP("TARNEX", "前右中频"),
    QT_TRANSLATE_NOOP("TARNEX", "前右低频"),
    QT_TRANSLATE_NOOP("TARNEX", "前右中高"),
    QT_TRANSLATE_NOOP("TARNEX", "前右中低"),
    QT_TRANSLATE_NOOP("TARNEX", "前右全频"),
    QT_TRANSLATE_NOOP("TARNEX", "后左高频"),
    QT_TRANSLATE_NOOP("TARNEX", "后左低频"),
    QT_TRANSLATE_NOOP("TARNEX", "后左全频"),
    QT_TRANSLATE_NOOP("TARNEX", "后右高频"),
    QT_TRANSLATE_NOOP("TARNEX", "后右低频"),
    QT_TRANSLATE_NOOP("TARNEX", "后右全频"),
    QT_TRANSLATE_NOOP("TARNEX", "中置高频"),
    QT_TRANSLATE_NOOP("TARNEX", "中置低频"),
    QT_TRANSLATE_NOOP("TARNEX", "中置全频"),
    QT_TRANSLATE_NOOP("TARNEX", "左超低"),
    QT_TRANSLATE_NOOP("TARNEX", "右超低"),
    QT_TRANSLATE_NOOP("TARNEX", "超低"),
};

} // namespace

TARNEX::TARNEX(QWidget *parent) : QDialog(parent), ui(new Ui::TARNEX)
{
    // The first frame is painted once, when the window system shows it.
    new PaintOnExpose(this);
    // The background and the images of the first paint decode on workers
    // while the widgets are built.
    m_BackgroundPrefetch.start(backgroundPath());
    prefetchSkinImages(firstPaintImages());
    ui->setupUi(this);
    createChildWidgets();
    buildNavigationList();
    // The EQ graph's first drawing (50 ms later) comes with the graph.
    refreshChannelData(false);
    m_Constructed = true;
}

TARNEX::~TARNEX()
{
    // A window destroyed with a link still running (a test, an aborted
    // start) must not leave the thread working on the device.
    shutdownLink();
    delete m_LoadDlg;
    m_LoadDlg = nullptr;
    delete ui;
    ui = nullptr;
    if (g_MainWindow == this)
        g_MainWindow = nullptr;
    clearPaneHost(this);
    if (g_NotifyWindow == this)
        g_NotifyWindow = nullptr;
}

void TARNEX::createChildWidgets()
{
    createLinkSession();
    loadFileSettings();
    initCHTypeNames();
    connect(SetLanguage::getInstance(), &SetLanguage::LanguageChaned, this,
            &TARNEX::retranslateMainWindow);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(g_ProductName);

    m_NormalGeometry = geometry();
    m_Maximized = false;

    g_NotifyWindow = this;
    g_MainWindow = this;
    setPaneHost(this);
    // What the panes show follows the model's changes.
    connect(ModelEvents::hub(), &ModelEvents::Hub::changed, this, &TARNEX::showModelChange);
    m_Link->watchDevices();

    // Widgets of the form that nothing shows.
    ui->QLOGO->hide();
    ui->btnMenu_Max->hide();
    ui->QBtn_CHGain->hide();
    ui->QBtn_Reset->hide();
    ui->QBtn_PEQ_GEQ->hide();
    ui->label_Led->hide();
    // The effect name comes from the device: shown as text, never as markup.
    ui->QLabel_CurEffName->setTextFormat(Qt::PlainText);

    m_EqPage = new EqPage(this,
                          {ui->QOutputEQ_Map, ui->widget_ChannelLine, ui->QBtn_EQ_Bypass,
                           ui->QBtn_PEQ_GEQ, ui->QBtn_RL_Link, ui->QBtn_EQ_Reset},
                          m_PaneList, m_Keys);
    setupImageButtons();
    m_EqPage->createGraph();

    // The panes of the page (master volume at 57,540; input source and
    // device presets in their hosts; listening position at 0,230; the EQ
    // graph; six output strips at y 543; 31 EQ columns at y 317; crossover
    // editor at 30,100; curve visibility in widget_ChannelLine) are placed
    // here by the code that builds each of them.
    m_EqPage->createColumns();
    createOutputStrips();
    createCrossoverEditor();
    createSystemPanes();
    createDelayWidgets();

    // Lock overlay: above the page, hidden until the data are locked.
    m_NoPowerFrom = new NoPowerFrom(this);
    raiseLockOverlay();
    m_NoPowerFrom->hide();

    m_LoadDlg = new LoadDisplayDlg(nullptr);
    m_LoadDlg->hide();

    createPresetWidgets();
    connectOptionsMenu();

    // The status-report hold: a window restarted by every call, ended by
    // its timeout.
    m_LampTimer = new QTimer(this);
    m_LampTimer->setTimerType(Qt::PreciseTimer);     // never ends early
    connect(m_LampTimer, &QTimer::timeout, this, [this] {
        m_LampTimer->stop();
        g_LampHold = false;
    });

    scaleAndCenter();
    // Frameless: dragged by the band above y 50 (scaled).
    TopBandDrag::install(this, int(std::ceil(50 * g_UiScale)));
}

void TARNEX::loadFileSettings()
{
    const auto settings = openSettings(g_FileSettingsApp);
    g_HexFilePath = settings->value(g_KeyHexName).toString();
    // None stored: the upgrade dialog starts in the documents folder.
    g_HexFolder = settings->value(g_KeyHexPath).toString();
}

void TARNEX::setupImageButtons()
{
    const QColor white(QStringLiteral("#fff"));

    ui->btnMenu_Max->setFace(faces::maximizeButton());

    ui->QBtn_LinkUSB->setFace(faces::linkButton());
    ui->QBtn_LinkUSB->setTextColors(white, white, white, white);
    ui->QBtn_LinkUSB->setTextOffsetY(-1);

    ui->QBtn_Mixer->setFace(faces::textButton());
    ui->QBtn_Mixer->setTextColors(white, white, white, white);
    ui->QBtn_Mixer->setTextOffsetY(-1);

    // The four EQ-page buttons: faces and texts.
    m_EqPage->setupButtons();

    ui->QBtn_Encry->setFace(faces::textButton());
    ui->QBtn_Encry->setTextColors(white, white, white, white);
    ui->QBtn_Encry->setTextOffsetY(-2);

    // Texts in the current language (also the bypass button's text size).
    ui->QBtn_LinkUSB->setTexts(tr("未连接"), tr("已连接"));
    ui->QBtn_Mixer->setTexts(tr("混音"), tr("EQ"));
    ui->QBtn_Encry->setTexts(tr("加密"), tr("解密"));
}

void TARNEX::scaleAndCenter()
{
    applyUiScale(this);

    QRect available(0, 0, width(), height());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    // As the work area's size says; its origin is not added.
    move(available.width() / 2 - width() / 2, available.height() / 2 - height() / 2);
}

void TARNEX::initCHTypeNames()
{
    QStringList names;
    names.reserve(kChannelTypeCount);
    for (const char *source : kChTypeNames)
        names << tr(source);
    ShellEdit::setChannelTypeNames(names);
}

void TARNEX::retranslateMainWindow()
{
    m_EqPage->completeColumns();
    initCHTypeNames();
    ui->QBtn_LinkUSB->setTexts(tr("未连接"), tr("已连接"));
    ui->QB_File_Menu->retranslateMenu();
    ui->QB_Option_Menu->retranslateMenu();
    m_EqPage->retranslate();
    ui->QBtn_Encry->setTexts(tr("加密"), tr("解密"));
    ui->QBtn_Mixer->setTexts(tr("混音"), tr("EQ"));
    m_PaneList.retranslate();
    m_NoPowerFrom->retranslate();
    ui->retranslateUi(this);
    if (g_Linked)
        SLOT_Show_CurEffName();
    update();
}

// The skin images the window's first paint shows, in the order the widgets
// ask for them. Each widget still names its own images; one missing here is
// decoded when it is asked for.
QStringList TARNEX::firstPaintImages()
{
    const QString output = g_ThemeOutput;
    const QString types = g_ThemeRoot + QStringLiteral("CH_TypeName/CHTypeName_");
    QStringList images{g_ThemePublic + QStringLiteral("Main_max_Normal"),
                       g_ThemeButton + QStringLiteral("LinkUSB_Normal"),
                       g_ThemeButton + QStringLiteral("Btn_Normal"),
                       g_ThemeButton + QStringLiteral("GEQ_Normal")};
    for (int i = 1; i <= kOutputCount; ++i)
        images << g_ThemeRoot + QStringLiteral("ChannelLine/Ch%1_Normal").arg(i);
    images << output + QStringLiteral("EQ2") << output + QStringLiteral("EQ")
           << output + QStringLiteral("Out_Gain_Thumb") << output + QStringLiteral("EQByPass_Normal");
    for (int i = 0; i <= 4; ++i)
        images << g_ThemeButton + QStringLiteral("LinkBtn_%1").arg(i);
    images << output + (g_LanguageId == kLanguageChinese ? QStringLiteral("CH_Pol_Normal")
                                                         : QStringLiteral("EN_Pol_Normal"))
           << output + QStringLiteral("MUTENormal") << output + QStringLiteral("SLGAINBack2")
           << output + QStringLiteral("SLGAINBack");
    for (int i = 1; i <= kOutputCount; ++i)
        images << types + QStringLiteral("Normal_%1").arg(i);
    images << g_ThemeRoot + QStringLiteral("HLP/CH_Map_Normal")
           << g_ThemeRoot + QStringLiteral("HLP/CH_Map_Focus")
           << output + QStringLiteral("MainVol_Back2") << output + QStringLiteral("MainVol_Back")
           << output + QStringLiteral("MUTESel")
           << g_ThemePublic + QStringLiteral("InputSource_Normal")
           << g_ThemePublic + QStringLiteral("InputSource_Focus")
           << g_ThemeRoot + QStringLiteral("MOV72TRS/Btn_Normal");
    for (const char *speaker : {"FrontLeft_spk", "FrontRight_spk", "RearLeft_spk", "RearRight_spk"})
        images << g_ThemeRoot + QStringLiteral("MOV72TRS/") + QLatin1String(speaker);
    images << g_ThemeRoot + QStringLiteral("MOV72TRS/Tran")
           << types + QStringLiteral("Sel_%1").arg(std::clamp(g_CurOutput, 0, kOutputCount - 1) + 1);
    return images;
}

QString TARNEX::backgroundPath()
{
    return g_ThemeRoot
        + (g_LanguageId == kLanguageChinese ? QStringLiteral("Face/CH_Main")
                                            : QStringLiteral("Face/EN_Main"));
}

void TARNEX::loadBackground()
{
    if (m_BackgroundLanguage == g_LanguageId && !m_Background.isNull())
        return;
    QPixmap image = m_BackgroundPrefetch.take(backgroundPath());
    if (!image.isNull() && g_UiScale != 1.0f)
        image = image.scaled(int(image.width() * g_UiScale), int(image.height() * g_UiScale),
                             Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_Background = image;
    m_BackgroundLanguage = g_LanguageId;
}

void TARNEX::paintEvent(QPaintEvent *event)
{
    loadBackground();
    if (!m_Background.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(rect(), m_Background);
    }
    QDialog::paintEvent(event);
    // The EQ columns that no output shows are built after the first frame:
    // a posted call runs once this paint, its children's and the flush of
    // the frame to the window system have all returned, however long they
    // take (a timer could fall due while they still run, on a loaded
    // machine). Whatever needs the columns earlier builds them at once.
    if (!m_ColumnsScheduled) {
        m_ColumnsScheduled = true;
        QMetaObject::invokeMethod(m_EqPage, &EqPage::completeColumns, Qt::QueuedConnection);
    }
}

void TARNEX::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    QDialog::showEvent(event);
}

void TARNEX::on_QBtn_Mixer_clicked()
{
    if (!refuseLockedDialog())
        showMixerDialog();
}

void TARNEX::on_QBtn_Delay_clicked()
{
    if (!refuseLockedDialog())
        SLOT_Show_NewDelayDlg();
}
