/*
 * Builds the about box once at construction, with the fixed product texts, the program's version
 * tag, and the device's version and serial texts read from the model through fillAboutTexts. The
 * three getters return what the labels show, so they reflect only the last fill.
 */
#include "AboutDlg.h"
#include "ui_AboutDlg.h"

#include "records/DeviceData.h"
#include "edit/ModelRead.h"
#include "records/ProductStrings.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"

#include <QPixmap>

QString serialLineFromInfo(const uint8_t *bytes, int length)
{
    int n = 0;
    // Stops at the first zero byte or at length, whichever comes first, so a buffer with no
    // terminator is read only to its end; for example bytes "AB\0C" with length 4 give "AB".
    while (n < length && bytes[n] != 0)
        ++n;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), n).trimmed();
    // Text that does not contain the product name, empty text included, gives an empty line, so
    // the serial label shows nothing.
    if (!text.contains(g_ProductName, Qt::CaseSensitive))
        return QString();
    return QStringLiteral("S/N: ") + text;
}

AboutDlg::AboutDlg(QWidget *parent) : QDialog(parent), ui(new Ui::AboutDlg)
{
    ui->setupUi(this);
    TopBandDrag::install(this, 25);      // frameless: dragged by its top band
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Texts from the device are shown as they are, never as markup.
    ui->QLabel_About_DrivceVersion->setTextFormat(Qt::PlainText);
    ui->QLabel_About_softwareVersion->setTextFormat(Qt::PlainText);
    ui->label_SN->setTextFormat(Qt::PlainText);
    // The top of the box carries the program's logo and name.
    ui->QLabel_About_Logo->setPixmap(QPixmap(g_ThemePublic + QStringLiteral("About_Logo")));
    ui->QLabel_About_Name->setTextFormat(Qt::PlainText);
    ui->QLabel_About_Name->setText(g_ProductName);
    ui->QLabel_About_copyright->setText(
        tr("版权所有 © %1，保留所有权利。").arg(g_MakerName));
    fillAboutTexts();
    applyUiScale(this);
}

AboutDlg::~AboutDlg()
{
    delete ui;
}

void AboutDlg::fillAboutTexts()
{
    // Only in Chinese does the grid get a 20-pixel left margin; other languages keep the form's
    // margins.
    if (g_LanguageId == kLanguageChinese)
        ui->gridLayout->setContentsMargins(20, 0, 0, 0);
    ui->QLabel_About_softwareVersion->setText(g_PcVersion);

    const ModelRead::DeviceIdentity device = ModelRead::deviceIdentity();
    ui->QLabel_About_DrivceVersion->setText(device.version);
    ui->label_SN->setText(serialLineFromInfo(
        reinterpret_cast<const uint8_t *>(device.serial.constData()), device.serial.size()));
}

QString AboutDlg::softwareVersionText() const
{
    return ui->QLabel_About_softwareVersion->text();
}

QString AboutDlg::deviceVersionText() const
{
    return ui->QLabel_About_DrivceVersion->text();
}

QString AboutDlg::serialText() const
{
    return ui->label_SN->text();
}

void AboutDlg::on_QB_CloseDlg_clicked()
{
    close();
}

