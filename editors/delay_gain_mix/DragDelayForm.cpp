// DragDelayForm: set-up, placement, drag, keys, seats and the crosshair.
#include "DragDelayForm.h"
#include "ui_DragDelayForm.h"

#include "records/DeviceData.h"
#include "DragDelayWidget.h"
#include "edit/ModelEdit.h"
#include "edit/ModelEvents.h"
#include "edit/ModelRead.h"
#include "SkinImages.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace ListeningGeometry;

namespace {
// Pen colours for the crosshair: the brighter one while the editor is active, the darker one
// otherwise.
const QColor kActiveColour(QStringLiteral("#00d000"));
const QColor kInactiveColour(QStringLiteral("#258c24"));
// Ends of the crosshair lines in form coordinates. The horizontal line runs from x 7 to 266 and
// the vertical line from y 50 to 309.
constexpr int kAreaLeft = 7;
constexpr int kAreaTop = 50;
constexpr int kAreaRight = 266;
constexpr int kAreaBottom = 309;

// Indexed by SeatPreset. Each row gives the delays of outputs 1 to 4 in that order, and
// applySeatPreset writes a row as it stands.
const Delays kSeatDelays[6] = {
    {244, 162, 183, 0},     // front left (driver seat)
    {162, 244, 0, 183},     // front right
    {183, 0, 244, 162},     // rear left
    {0, 183, 162, 244},     // rear right
    {0, 0, 0, 0},           // centre
    {0, 0, 183, 183},       // rear
};
} // namespace

DragDelayForm::DragDelayForm(QWidget *parent)
    : QWidget(parent), Pane(this), ui(new Ui::DragDelayForm)
{
    ui->setupUi(this);
    setupControls();
}

DragDelayForm::~DragDelayForm() = default;

DragDelayWidget *DragDelayForm::point() const { return ui->QBtn_DragDelay; }

void DragDelayForm::setupControls()
{
    // Starts in delay mode, with the point shown and the markers not.
    m_Mode = 1;
    m_Active = false;
    m_PressOffset = QPoint();
    // WheelFocus lets a click, a tab or the wheel give the form focus, so the arrow keys and the
    // crosshair colour follow it.
    setFocusPolicy(Qt::WheelFocus);

    const QString white = QStringLiteral("#fff");
    const QString black = QStringLiteral("#000");
    const QString mov = g_ThemeRoot + QStringLiteral("MOV72TRS/");
    for (myPushButton *b : {ui->QBtn_Postion, ui->QBtn_Listen, ui->QBtn_FrontLeft, ui->QBtn_AllRear}) {
        b->setImages(mov + QStringLiteral("Btn_Normal"), mov + QStringLiteral("Btn_Focus"),
                     mov + QStringLiteral("Btn_Sel"), mov + QStringLiteral("Btn_Sel"), QString(),
                     QString());
        b->setTextColors(QColor(white), QColor(white), QColor(black), QColor(black));
    }
    // The two mode buttons get their images but stay hidden.
    ui->QBtn_Postion->hide();
    ui->QBtn_Listen->hide();

    const char *const speakers[4] = {"FrontLeft_spk", "FrontRight_spk", "RearLeft_spk",
                                     "RearRight_spk"};
    QLabel *const labels[4] = {ui->label_SKP_1, ui->label_SKP_2, ui->label_SKP_3, ui->label_SKP_4};
    for (int i = 0; i < 4; ++i)
        labels[i]->setPixmap(skinImage(mov + QLatin1String(speakers[i])));

    ui->QBtn_Center->setImages(g_ThemeButton + QStringLiteral("Btn_Normal"),
                               g_ThemeButton + QStringLiteral("Btn_Focus"),
                               g_ThemeButton + QStringLiteral("Btn_Sel"),
                               g_ThemeButton + QStringLiteral("Btn_Sel"), QString(), QString());
    ui->QBtn_Center->setTextColors(QColor(white), QColor(white), QColor(white), QColor(white));
    ui->QBtn_Center->setTextOffsetY(-2);

    const char *const markers[4] = {"Front_Left", "Front_Right", "Rear_Left", "Rear_Right"};
    for (int n = 1; n <= 4; ++n) {
        // The markers are found by the object names QBtn_Point1 to QBtn_Point4. A missing one is
        // skipped, so m_Markers can hold fewer than four.
        auto *marker = findChild<myPushButton *>(QStringLiteral("QBtn_Point%1").arg(n));
        if (!marker)
            continue;
        // The normal and focus images are both Tran; only the selected state shows the corner
        // image.
        marker->setImages(mov + QStringLiteral("Tran"), mov + QStringLiteral("Tran"),
                          mov + QLatin1String(markers[n - 1]), QString(), QString(), QString());
        m_Markers.append(marker);
        connect(marker, &QPushButton::clicked, this, &DragDelayForm::SLOT_Point_Clicked);
    }
    retranslate();
    placePointFromDelays();
    connect(ui->QBtn_DragDelay, &DragDelayWidget::mousePress, this,
            &DragDelayForm::SLOT_MousePressed);
}

void DragDelayForm::retranslate()
{
    ui->QBtn_Postion->setTexts(tr("延时"));
    ui->QBtn_Listen->setTexts(tr("听音区"));
    ui->QBtn_AllRear->setTexts(tr("后部"));
    ui->QBtn_FrontLeft->setTexts(tr("驾驶位"));
    ui->QBtn_Center->setTexts(tr("中心"));
}

void DragDelayForm::refreshPane(bool /*channelOnly*/)
{
    // channelOnly is ignored: every refresh places the point again from the delays.
    placePointFromDelays();
}

bool DragDelayForm::showsChange(const ModelChange &c) const
{
    // While the data are locked every change is shown, so the point moves to the default delays.
    if (c.locked)
        return true;
    // A change made by the point's own drag is skipped, so the point keeps the pixel where it was
    // dropped instead of being placed again from the delays it produced.
    if (c.origin == this)
        return false;
    for (int k = 0; k < 4; ++k) {
        if (c.touches(k, ModelChange::Delay))
            return true;
    }
    return false;
}

void DragDelayForm::placePointFromDelays()
{
    Delays d;
    const ModelRead::OutputTable shown = ModelRead::shownDelays();
    // Only the first four entries of the shown table, outputs 1 to 4, feed the point.
    for (int k = 0; k < 4; ++k)
        d[k] = shown[k];
    showPoint(pointFromDelays(d));
}

void DragDelayForm::showPoint(QPoint p)
{
    // m_PointPos only ever holds a clamped position.
    m_PointPos = clampPoint(p);
    ui->QBtn_DragDelay->move(m_PointPos);
    update();
}

void DragDelayForm::movePointTo(QPoint p)
{
    p = clampPoint(p);
    const Delays d = delaysFromPoint(p);
    // The point stays where it was put, not where the delays would place it.
    const ModelEvents::Origin origin(this);
    if (ModelEdit::setFrontRearDelays(d.data()).refused) {
        // On refusal the point snaps back to the stored delays, so it never shows a position whose
        // delays were not written.
        placePointFromDelays();
        return;
    }
    showPoint(p);
    // Activating and focusing the form lets the arrow keys go on moving the point after a drag.
    setActive(true);
    setFocus();
}

void DragDelayForm::nudgePoint(int dx, int dy)
{
    // The step goes through movePointTo, so each arrow press is clamped and writes delays. At the
    // box edge the clamped point stays where it is.
    movePointTo(m_PointPos + QPoint(dx, dy));
}

bool DragDelayForm::handleKeyEvent(QKeyEvent *event, bool keyStatus)
{
    switch (event->key()) {
    case Qt::Key_Left: nudgePoint(-1, 0); return true;
    case Qt::Key_Right: nudgePoint(1, 0); return true;
    case Qt::Key_Up: nudgePoint(0, -1); return true;
    case Qt::Key_Down: nudgePoint(0, 1); return true;
    // With keyStatus true these keys are reported as used. Otherwise they are left to the caller.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return keyStatus;
    default:
        return false;
    }
}

void DragDelayForm::SLOT_MousePressed(QPoint mPoint)
{
    // The offset is where inside the point the press landed. A press at screen (305, 206) on a
    // point whose top-left is at screen (300, 200) gives (5, 6).
    m_PressOffset = mPoint - ui->QBtn_DragDelay->mapToGlobal(QPoint(0, 0));
    setActive(true);
    setFocus();
}

void DragDelayForm::mouseMoveEvent(QMouseEvent *event)
{
    // Move events reach the form because the point ignores them. Without a held left press they go
    // to the base handler.
    if (!ui->QBtn_DragDelay->isPressed()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The point's top-left follows the cursor minus the press offset, so the grab spot stays under
    // the cursor. With offset (5, 6) and the cursor at (100, 80), the point goes to (95, 74).
    movePointTo(event->pos() - m_PressOffset);
}

void DragDelayForm::applySeatPreset(int preset)
{
    // Only 0 to 5, kSeatFrontLeft to kSeatRear, index kSeatDelays.
    if (preset < 0 || preset > kSeatRear)
        return;
    // The result is not checked. The callers place the point from the stored delays afterwards, so
    // a refused write shows the old position.
    ModelEdit::setFrontRearDelays(kSeatDelays[preset].data());
}

void DragDelayForm::selectSeatButton(myPushButton *selected)
{
    // Afterwards exactly one of the three seat buttons is selected, or none if selected is a
    // different button.
    for (myPushButton *b : {ui->QBtn_FrontLeft, ui->QBtn_AllRear, ui->QBtn_Center})
        b->setSelected(b == selected);
}

void DragDelayForm::on_QBtn_FrontLeft_clicked()
{
    applySeatPreset(kSeatFrontLeft);
    selectSeatButton(ui->QBtn_FrontLeft);
    placePointFromDelays();
}

void DragDelayForm::on_QBtn_AllRear_clicked()
{
    applySeatPreset(kSeatRear);
    selectSeatButton(ui->QBtn_AllRear);
    placePointFromDelays();
}

void DragDelayForm::on_QBtn_Center_clicked()
{
    // The selection marks stay as they are.
    if (ModelEdit::setFrontRearDelays(kSeatDelays[kSeatCenter].data()).refused) {
        placePointFromDelays();
        return;
    }
    // The point goes to the box centre directly instead of being placed from the written delays.
    showPoint(centrePoint());
}

void DragDelayForm::on_QBtn_Postion_clicked()
{
    // Delay mode shows the draggable point and hides the corner markers; listening-area mode does
    // the reverse. m_Mode only records which mode is on.
    m_Mode = 1;
    ui->QBtn_Postion->setSelected(true);
    ui->QBtn_Listen->setSelected(false);
    ui->QBtn_DragDelay->show();
    for (myPushButton *m : qAsConst(m_Markers))
        m->hide();
    update();
}

void DragDelayForm::on_QBtn_Listen_clicked()
{
    m_Mode = 0;
    ui->QBtn_Postion->setSelected(false);
    ui->QBtn_Listen->setSelected(true);
    ui->QBtn_DragDelay->hide();
    for (myPushButton *m : qAsConst(m_Markers))
        m->show();
    update();
}

void DragDelayForm::setActive(bool active)
{
    if (m_Active == active)
        return;
    m_Active = active;
    update();
}

void DragDelayForm::focusInEvent(QFocusEvent *event)
{
    // Focus in and focus out switch the crosshair colour.
    setActive(true);
    QWidget::focusInEvent(event);
}

void DragDelayForm::focusOutEvent(QFocusEvent *event)
{
    setActive(false);
    QWidget::focusOutEvent(event);
}

void DragDelayForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_Active ? kActiveColour : kInactiveColour, 2, Qt::SolidLine,
                        Qt::SquareCap, Qt::BevelJoin));
    const QRect r = ui->QBtn_DragDelay->geometry();
    // The crosshair goes through the point's centre. For a point with left 100 and width 20,
    // right() is 119, so cx is 109.
    const int cx = (r.left() + r.right()) / 2;
    const int cy = (r.top() + r.bottom()) / 2;
    painter.drawLine(kAreaLeft, cy, kAreaRight, cy);
    painter.drawLine(cx, kAreaTop, cx, kAreaBottom);
}
