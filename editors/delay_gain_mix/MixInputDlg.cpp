// The mixer dialog and its output columns.
#include "MixInputDlg.h"
#include "TopBandDrag.h"

#include "records/DeviceData.h"
#include "FieldNavigation.h"
#include "MixControl.h"
#include "NumLabel.h"
#include "NumSpin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// Height, in pixels, of the top band by which the frameless dialog is dragged.
constexpr int kDragBand = 25;
// Text colours of the row labels, set by highlightRow.
const char *const kRowHighlight = "#ee8802";
const char *const kRowPlain = "#95a2af";
// Cell i of a column: inputs 1..4, then the Bluetooth/player pair (7, 8).
int cellInput(int i) { return i < 4 ? i : i + 2; }
} // namespace

// m_Dialog is null when the parent is not a MixInputDlg. Get_MixerRoute_Y then reports nothing.
MixRouteWidget::MixRouteWidget(QWidget *parent)
    : QWidget(parent), m_Dialog(qobject_cast<MixInputDlg *>(parent))
{
    setObjectName(QStringLiteral("MixRouteWidget"));
    resize(104, 500);
    setWindowTitle(QStringLiteral("Form"));
    for (int i = 0; i < kCells; ++i) {
        auto *c = new MixControl(this);
        // Cells are 70.5 pixels apart from y 20, truncated. For example, cell 1 sits at 90 and
        // cell 2 at 161.
        c->setGeometry(0, int(20.0 + 70.5 * i), 120, 25);
        // Cells 0..3 take inputs 0..3, and cells 4 and 5 take inputs 6 and 7. Inputs 4 and 5 have
        // no cell.
        c->setInput(cellInput(i));
        m_Cells[i] = c;
    }
    retranslate();
}

// Must run before refreshCells, since each cell reads and writes the level of its own output and
// input.
void MixRouteWidget::setChannel(int output)
{
    m_Output = output;
    for (MixControl *c : m_Cells)
        c->setChannel(output);
}

void MixRouteWidget::refreshCells()
{
    for (MixControl *c : m_Cells)
        c->refresh();
}

void MixRouteWidget::setEnabledLook(bool enabled)
{
    m_EnabledLook = enabled;
    for (MixControl *c : m_Cells)
        c->setEnabledLook(enabled);
}

void MixRouteWidget::Get_MixerRoute_Y()
{
    if (!m_Dialog)
        return;
    for (int i = 0; i < kCells; ++i)
        m_Dialog->setCellCentreY(i, m_Cells[i]->y() + m_Cells[i]->height() / 2);
}

void MixRouteWidget::retranslate()
{
    for (int i = 0; i < kCells; ++i) {
        QString tip;
        // The tooltips number cells 0..3 from 1 and name cells 4 and 5 as the Bluetooth left and
        // right inputs.
        if (i < 4)
            tip = tr("高电平") + QString::number(i + 1);
        else
            tip = i == 4 ? tr("蓝牙左") : tr("蓝牙右");
        m_Cells[i]->setToolTip(tip);
    }
}

MixInputDlg::MixInputDlg(QWidget *parent) : FieldDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MixInputDlg"));
    resize(844, 479);
    TopBandDrag::install(this, kDragBand);
    m_Title = new QLabel(this);
    m_Title->setObjectName(QStringLiteral("QWidget_Title_Label"));
    m_Title->setGeometry(13, 0, 151, 25);
    m_Close = new QPushButton(this);
    m_Close->setObjectName(QStringLiteral("QB_CloseDlg"));
    m_Close->setGeometry(815, 5, 16, 16);
    m_Close->setCursor(Qt::PointingHandCursor);
    m_Close->setFocusPolicy(Qt::NoFocus);
    // Return commits a field; it must not press the close button.
    m_Close->setAutoDefault(false);
    // Matches on_QB_CloseDlg_clicked to the button named QB_CloseDlg. It runs after that button
    // exists and has its name.
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    for (int i = 0; i < 6; ++i) {
        auto *label = new NumLabel(this);
        // Row labels are 70.2 pixels apart from y 53, one per cell row.
        label->setGeometry(3, int(53.0 + 70.2 * i), 86, 20);
        label->setMaximumHeight(32);
        label->setAlignment(Qt::AlignCenter);
        label->setTextColor(QStringLiteral("#a0a0a0"));
        m_Rows[i] = label;
    }
    for (int j = 0; j < kOutputCount; ++j) {
        auto *col = new MixRouteWidget(this);
        // Columns are 124.7 pixels apart from x 88. Column j edits output j.
        col->setGeometry(int(88.0 + 124.7 * j), 33, 122, 460);
        col->setChannel(j);
        m_Columns[j] = col;
    }
    retranslate();
    // Reads every cell from the model. This relies on the setChannel calls in the loop above.
    InitMixData();
    // The keyboard walk is built once, here, in findChildren order. A field disabled at this point
    // never joins it.
    for (NumSpin *s : findChildren<NumSpin *>()) {
        if (s->isEnabled())
            m_Navigation.append(s);
    }
}

MixRouteWidget *MixInputDlg::column(int output) const
{
    // Null outside 0..kOutputCount - 1.
    return output >= 0 && output < kOutputCount ? m_Columns[output] : nullptr;
}

void MixInputDlg::highlightRow(int row)
{
    // Any row outside 0..5, -1 included, leaves all six labels plain.
    for (int i = 0; i < 6; ++i)
        m_Rows[i]->setTextColor(QLatin1String(i == row ? kRowHighlight : kRowPlain));
}

void MixInputDlg::retranslate()
{
    setWindowTitle(tr("混音混频"));
    m_Title->setText(tr("混音"));
    for (int i = 0; i < 6; ++i) {
        if (i < 4)
            m_Rows[i]->setText(tr("高电平") + QString::number(i + 1));
        else
            m_Rows[i]->setText(i == 4 ? tr("蓝牙/播放器左") : tr("蓝牙/播放器右"));
    }
    for (MixRouteWidget *c : m_Columns)
        c->retranslate();
}

int MixInputDlg::cellCentreY(int cell) const
{
    // An index out of range reads 0, like a cell that has not reported yet.
    return cell >= 0 && cell < MixRouteWidget::kCells ? m_CellCentreY[cell] : 0;
}

void MixInputDlg::setCellCentreY(int cell, int y)
{
    if (cell >= 0 && cell < MixRouteWidget::kCells)
        m_CellCentreY[cell] = y;
}

void MixInputDlg::InitMixData()
{
    for (MixRouteWidget *c : m_Columns)
        c->refreshCells();
}

void MixInputDlg::on_QB_CloseDlg_clicked()
{
    close();
}

bool MixInputDlg::handleKeyEvent(QKeyEvent *event)
{
    // Return commits the focused field before the focus moves on.
    return FieldNavigation::handleKey(m_Navigation, event->key(), FieldNavigation::Commit::OnReturn);
}

