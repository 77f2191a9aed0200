// The mixer dialog and its output columns.
#include "MixInputDlg.h"
#include "TopBandDrag.h"

#include "DeviceData.h"
#include "FieldNavigation.h"
#include "MixControl.h"
#include "NumLabel.h"
#include "NumSpin.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kDragBand = 25;
// Cell i of a column: inputs 1..4, then the Bluetooth/player pair (7, 8).
int cellInput(int i) { return i < 4 ? i : i + 2; }
} // namespace

MixRouteWidget::MixRouteWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MixRouteWidget"));
    resize(104, 500);
    setWindowTitle(QStringLiteral("Form"));
    for (int i = 0; i < kCells; ++i) {
        auto *c = new MixControl(this);
        c->setGeometry(0, int(20.0 + 70.5 * i), 120, 25);
        c->setInput(cellInput(i));
        m_Cells[i] = c;
    }
    retranslate();
}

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

void MixRouteWidget::retranslate()
{
    for (int i = 0; i < kCells; ++i) {
        QString tip;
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
    setWindowTitle(tr("混音混频"));
    m_Title = new QLabel(tr("混音"), this);
    m_Title->setObjectName(QStringLiteral("QWidget_Title_Label"));
    m_Title->setGeometry(13, 0, 151, 25);
    m_Close = new QPushButton(this);
    m_Close->setObjectName(QStringLiteral("QB_CloseDlg"));
    m_Close->setGeometry(815, 5, 16, 16);
    m_Close->setCursor(Qt::PointingHandCursor);
    m_Close->setFocusPolicy(Qt::NoFocus);
    // Return commits a field; it must not press the close button.
    m_Close->setAutoDefault(false);
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);

    for (int i = 0; i < 6; ++i) {
        auto *label = new NumLabel(this);
        label->setGeometry(3, int(53.0 + 70.2 * i), 86, 20);
        label->setMaximumHeight(32);
        label->setAlignment(Qt::AlignCenter);
        label->setTextColor(QStringLiteral("#a0a0a0"));
        if (i < 4)
            label->setText(tr("高电平") + QString::number(i + 1));
        else
            label->setText(i == 4 ? tr("蓝牙/播放器左") : tr("蓝牙/播放器右"));
        m_Rows[i] = label;
    }
    for (int j = 0; j < kOutputCount; ++j) {
        auto *col = new MixRouteWidget(this);
        col->setGeometry(int(88.0 + 124.7 * j), 33, 122, 460);
        col->setChannel(j);
        m_Columns[j] = col;
    }
    InitMixData();
    for (NumSpin *s : findChildren<NumSpin *>()) {
        if (s->isEnabled())
            m_Navigation.append(s);
    }
}

MixRouteWidget *MixInputDlg::column(int output) const
{
    return output >= 0 && output < kOutputCount ? m_Columns[output] : nullptr;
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
    return FieldNavigation::handleKey(m_Navigation, event->key(), FieldNavigation::Commit::OnReturn);
}

