/*
 * The progress window of a firmware upgrade. The bar starts busy with range 0..0. setPercent
 * switches it to a range of g_UpgradePacketTotal once a count of 2 has been shown, and writes the
 * count times m_percentPerReply as the text. The window closes itself when the count equals the
 * total.
 */
#include "UpgradeProcessDlg.h"
#include "ui_UpgradeProcessDlg.h"

#include "link/DataCommunication.h"
#include "protocol/FirmwareImage.h"
#include "QMsgBox.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"

#include <QPainter>
#include <QStyleOption>

namespace {
constexpr int kDragBand = 150;
constexpr int kBusyCounts = 2;      // the bar shows progress from the count after this
} // namespace

UpgradeProcessDlg::UpgradeProcessDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::UpgradeProcessDlg)
{
    ui->setupUi(this);
    ui->QWidget_Title_Label->hide();
    ui->QB_CloseDlg->hide();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // With a translucent background, whatever the sheet leaves unpainted shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    ui->QUpgrade_Bar->setRange(0, 0);
    // No image, no total: the text then stays at 0.00%.
    if (g_UpgradePacketTotal > 0)
        m_percentPerReply = 100.0 / g_UpgradePacketTotal;
    TopBandDrag::install(this, kDragBand);
    applyUiScale(this);
}

UpgradeProcessDlg::~UpgradeProcessDlg()
{
    delete ui;
}

QProgressBar *UpgradeProcessDlg::progressBar() const
{
    return ui->QUpgrade_Bar;
}

QString UpgradeProcessDlg::progressText() const
{
    return ui->Qlabel_Upgrade_Text->text();
}

void UpgradeProcessDlg::setPercent(int count)
{
    QProgressBar *bar = ui->QUpgrade_Bar;
    // Trace: count 2 sets the value to 2 while the bar is still busy; the next call, count 3,
    // finds value 2 and maximum 0, sets the maximum to the total, then the value to 3.
    if (bar->value() == kBusyCounts && bar->maximum() == 0)
        bar->setMaximum(g_UpgradePacketTotal);
    if (count > 1)
        bar->setValue(count);
    setProgressText(QString::number(count * m_percentPerReply, 'f', 2) + QLatin1Char('%'));
    if (count == g_UpgradePacketTotal)
        close();
}

void UpgradeProcessDlg::setProgressText(const QString &text)
{
    ui->Qlabel_Upgrade_Text->setText(tr("固件升级中，当前进度：%1").arg(text));
}

void UpgradeProcessDlg::on_QB_CloseDlg_clicked()
{
    // The close button is hidden from the start; while g_UpgradeMode is set, a close is refused
    // with a message.
    if (g_UpgradeMode) {
        showMessage(tr("固件更新中，禁止关闭进度窗口···"), kMsgWarning, kButtonsOk, 2000);
        return;
    }
    close();
}

void UpgradeProcessDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The skin's style sheet gives the window its look.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // PE_Widget draws the style sheet's background for this QDialog subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
