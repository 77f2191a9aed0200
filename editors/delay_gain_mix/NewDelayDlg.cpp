// NewDelayDlg: rows, refresh, key navigation, the link reset and the
// frameless window's drag and background.
#include "NewDelayDlg.h"
#include "TopBandDrag.h"
#include "ui_NewDelayDlg.h"

#include "records/DeviceData.h"
#include "FieldNavigation.h"
#include "edit/ModelEdit.h"
#include "edit/ModelEvents.h"
#include "NumSpin.h"
#include "QMsgBox.h"
#include "SingleDelayForm.h"
#include "UiGlobals.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr int kDragBand = 25;
}

NewDelayDlg::NewDelayDlg(QWidget *parent) : FieldDialog(parent), ui(new Ui::NewDelayDlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    createRows();
    // While it is open its rows follow every change of the model.
    connect(ModelEvents::hub(), &ModelEvents::Hub::changed, this, [this](const ModelChange &c) {
        for (SingleDelayForm *r : m_Rows)
            r->showChange(c);
    });
    // Only the close button closes the dialog; a row's polarity or group
    // button is never the default that Return presses.
    clearDefaultButtons();
    TopBandDrag::install(this, int(std::ceil(kDragBand * g_UiScale)));
}

NewDelayDlg::~NewDelayDlg() = default;

SingleDelayForm *NewDelayDlg::row(int output) const
{
    return output >= 0 && output < kOutputCount ? m_Rows[output] : nullptr;
}

void NewDelayDlg::createRows()
{
    // Out-of-range delays: one warning for the whole opening.
    RangeWarningBatch warnings;
    for (int i = 0; i < kOutputCount; ++i) {
        auto *r = new SingleDelayForm(this);
        const bool left = i % 2 == 0;
        r->setGeometry(left ? 20 : 568, 36 + 146 * (i / 2), left ? 303 : 300, 100);
        // Stored before its index is set: the refresh that setIndex runs
        // marks the linked rows, this one among them.
        m_Rows[i] = r;
        r->setIndex(i);
        r->show();
    }
    m_Navigation = findChildren<NumSpin *>();
    applyUiScale(this);
}

void NewDelayDlg::refreshRows()
{
    // Out-of-range delays: one warning for the whole refresh.
    RangeWarningBatch warnings;
    for (SingleDelayForm *r : m_Rows)
        r->refresh();
}

bool NewDelayDlg::handleKeyEvent(QKeyEvent *event, bool keyStatus)
{
    // Leaving a field takes its text.
    return FieldNavigation::handleKey(m_Navigation, event->key(), FieldNavigation::Commit::Never,
                                      keyStatus);
}

void NewDelayDlg::on_QB_CloseDlg_clicked()
{
    accept();
}

void NewDelayDlg::on_QBtn_Reset_Link_clicked()
{
    if (showMessage(tr("是否重置延时联调设置？"), kMsgInfo, kButtonsOkCancel, 0) != 1)
        return;
    ModelEdit::clearDelayLinkGroups();
    refreshRows();
}

void NewDelayDlg::paintEvent(QPaintEvent *event)
{
    const QString name = g_LanguageId == 2 ? QStringLiteral("Delay_Uint/CH_DelayBG")
                                           : QStringLiteral("Delay_Uint/EN_DelayBG");
    const QPixmap image(g_ThemeRoot + name);
    if (!image.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(rect(), image);
    }
    QDialog::paintEvent(event);
}
