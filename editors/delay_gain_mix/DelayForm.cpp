// DelayForm: the inline form, the delay edits of the current output and the
// unit buttons.
#include "DelayForm.h"

#include "ButtonFace.h"
#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "CustomButton.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"

#include <QLabel>

namespace {
int currentDelay()
{
    // The stored delay of the current output, in the raw range 0..kDelayMax. It is 0 when there is
    // no current output.
    if (g_CurOutput < 0 || g_CurOutput >= kOutputCount)
        return 0;
    return ModelRead::mainItem(g_CurOutput).delay();
}

// Creates a named child at a fixed geometry. The object names matter: connectSlotsByName in
// buildForm ties the on_<name>_clicked slots to them.
template <typename W>
W *child(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}
} // namespace

DelayForm::DelayForm(QWidget *parent)
    : QWidget(parent), m_SliderPrefix(g_ThemeRoot + QStringLiteral("HLP/"))
{
    buildForm();
    setupControls();
}

void DelayForm::buildForm()
{
    setObjectName(QStringLiteral("DelayForm"));
    resize(570, 133);
    setWindowTitle(QStringLiteral("Form"));
    m_Caption = child<QLabel>(this, "Qlabel_Func_Text", 0, 11, 40, 21);
    m_Spin = child<NumSpin>(this, "QSP_Delay", 41, 10, 51, 22);
    m_Redu = child<CustomButton>(this, "QBtn_DelayRedu", 95, 15, 21, 23);
    m_Slider = child<PixmapSlider>(this, "QSlider_Delay", 114, 15, 101, 21);
    m_Add = child<CustomButton>(this, "QBtn_DelayAdd", 230, 15, 21, 23);
    m_UnitCm = child<myPushButton>(this, "QBtn_Uint_CM", 270, 12, 31, 23);
    m_UnitMs = child<myPushButton>(this, "QBtn_Uint_MS", 310, 12, 31, 23);
    m_UnitInch = child<myPushButton>(this, "QBtn_Uint_INCH", 350, 12, 31, 23);
    m_Caption->setText(tr("延时："));
    QMetaObject::connectSlotsByName(this);
}

myPushButton *DelayForm::unitButton(int unit) const
{
    switch (unit) {
    case kUnitCm: return m_UnitCm;
    case kUnitMs: return m_UnitMs;
    case kUnitInch: return m_UnitInch;
    default: return nullptr;
    }
}

void DelayForm::setupControls()
{
    m_Spin->setValueRange(0, kDelayMax);
    // The spin's kind follows the display unit's value. Spin and slider share the raw range, so
    // only the display changes with the unit.
    m_Spin->setKind(NumSpinKind(g_DelayUnit), false);
    m_Slider->setRange(0, kDelayMax);
    m_Slider->setGrooveImages(m_SliderPrefix + QStringLiteral("HLP_Slider_Normal"),
                              m_SliderPrefix + QStringLiteral("HLP_Slider_Active"));
    m_Slider->setHandleImages(g_ThemeOutput + QStringLiteral("Out_Gain_Thumb"),
                              g_ThemeOutput + QStringLiteral("Out_Gain_Thumb"));
    m_Slider->setGrooveMargins(1, 3, 5, 0);
    connect(m_Spin, &NumSpin::spinValue_Changed, this, &DelayForm::SLOT_SpinDelayChanged);
    connect(m_Slider, &PixmapSlider::valueChanged, this, &DelayForm::SLOT_SliderDelayChanged);
    connect(m_Add, &CustomButton::mouseClicked, this, &DelayForm::SLOT_DelayAdd);
    connect(m_Redu, &CustomButton::mouseClicked, this, &DelayForm::SLOT_DelayRedu);

    // Each unit button gets the face of its own unit; all three get the same text colours.
    const std::pair<myPushButton *, DelayUnit> units[3] = {
        {m_UnitCm, kUnitCm}, {m_UnitMs, kUnitMs}, {m_UnitInch, kUnitInch}};
    for (const auto &u : units) {
        u.first->setFace(faces::delayUnitButton(u.second));
        // The faces are dark: light text, white when chosen or under the mouse.
        u.first->setTextColors(QColor("#cdd6e1"), QColor("#ffffff"), QColor("#ffffff"),
                               QColor("#ffffff"));
    }
    setUnitTexts();
}

void DelayForm::setUnitTexts()
{
    m_UnitCm->setTexts(tr("厘米"));
    m_UnitMs->setTexts(tr("毫秒"));
    m_UnitInch->setTexts(tr("英寸"));
}

void DelayForm::retranslate()
{
    m_Caption->setText(tr("延时："));
    setUnitTexts();
}

void DelayForm::refresh()
{
    const int d = currentDelay();
    m_Spin->setCheckedValue(d);
    m_Slider->setValue(d, false);
    showUnit();
}

void DelayForm::showUnit()
{
    // Exactly one unit button is selected: the one equal to g_DelayUnit. A value that matches none
    // leaves all three unselected.
    for (int unit : {int(kUnitCm), int(kUnitMs), int(kUnitInch)})
        unitButton(unit)->setSelected(unit == g_DelayUnit);
    m_Spin->setKind(NumSpinKind(g_DelayUnit), true);
}

void DelayForm::delayEdited(int mDelay, QObject *source)
{
    // The edit goes to the current output only. The stored result is then read back, so both
    // controls end up on the stored value.
    const ModelEdit::Result r = ModelEdit::setDelay(g_CurOutput, mDelay, ModelEdit::Link::None);
    const int d = currentDelay();
    // A refused or held value: both controls show what is stored.
    if (r.refused || !r.changed || source != m_Spin)
        m_Spin->setCheckedValue(d);
    if (r.refused || !r.changed || source != m_Slider)
        m_Slider->setValue(d, false);
}

void DelayForm::SLOT_SpinDelayChanged(int mDelay) { delayEdited(mDelay, m_Spin); }
void DelayForm::SLOT_SliderDelayChanged(int mDelay) { delayEdited(mDelay, m_Slider); }
// The step buttons move only the slider; the slider's valueChanged then runs the edit through
// delayEdited.
void DelayForm::SLOT_DelayRedu() { m_Slider->stepDown(); }
void DelayForm::SLOT_DelayAdd() { m_Slider->stepUp(); }

void DelayForm::chooseUnit(int unit)
{
    // Only the global display unit changes; the stored delay stays as it is. Nothing outside this
    // form is told of the change here.
    g_DelayUnit = unit;
    showUnit();
}

void DelayForm::on_QBtn_Uint_MS_clicked() { chooseUnit(kUnitMs); }
void DelayForm::on_QBtn_Uint_CM_clicked() { chooseUnit(kUnitCm); }
void DelayForm::on_QBtn_Uint_INCH_clicked() { chooseUnit(kUnitInch); }
