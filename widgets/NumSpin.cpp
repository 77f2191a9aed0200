// NumSpin: focus, commit, steps and the range warning.

#include "NumSpin.h"

#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "NumLabel.h"
#include "UiGlobals.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>
#include <utility>

namespace {

bool s_warningOpen = false;     // one range warning at a time, process-wide
int s_batchDepth = 0;           // open RangeWarningBatch scopes
QString s_batchWarning;         // the first warning of the open batch

// The text a field takes while typing. One validator serves every field, so
// that its pattern is compiled once; it lives as long as the process.
const QRegularExpressionValidator &numberValidator()
{
    static const QRegularExpressionValidator *const validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,9}.?[0-9]{0,9}")));
    return *validator;
}

} // namespace

NumSpin::NumSpin(QWidget *parent)
    : QSpinBox(parent)
{
    setAlignment(Qt::AlignCenter);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setFocusPolicy(Qt::ClickFocus);
    // Typed text is taken only by a commit; the spin box must not read it
    // on every key stroke.
    setKeyboardTracking(false);
    setRange(m_minimum, m_maximum);
}

NumSpin::~NumSpin() = default;

void NumSpin::setKind(NumSpinKind kind, bool refresh)
{
    m_kind = kind;
    if (refresh)
        setValue(value());      // renders the text anew
}

void NumSpin::setValueRange(int min, int max)
{
    m_minimum = min;
    m_maximum = qMax(min, max);
    setRange(m_minimum, m_maximum);
}

void NumSpin::setStep(double step)
{
    m_step = step;
    // The spin box renders its text anew on every call: only on a change.
    const int single = truncToInt(step);
    if (single != singleStep())
        setSingleStep(single);
}

void NumSpin::setOffset(double offset)
{
    m_offset = truncToInt(offset);
}

void NumSpin::setTextColor(const QString &colour)
{
    setStyleSheet(QStringLiteral("color:") + colour);
}

void NumSpin::setLinkedLabel(NumLabel *label, bool enable)
{
    m_linkedLabel = label;
    m_labelLinked = enable;
}

bool NumSpin::isWarningOpen()
{
    return s_warningOpen;
}

QString NumSpin::rangeWarningName() const
{
    switch (m_kind) {
    case kSpinQ: return tr("Q值");
    case kSpinEqFreq: return tr("EQ频率");
    case kSpinEqGain: return tr("EQ增益");
    case kSpinChannelVolume: return tr("通道音量");
    case kSpinDelayMs:
    case kSpinDelayCm:
    case kSpinDelayInch: return tr("延时");
    case kSpinCrossoverFreq: return tr("高低通频率");
    case kSpinMasterVolume: return tr("主音量");
    case kSpinMixLevel: return tr("混音");
    case kSpinBassPhase: return tr("低音相位");
    default: return QString();
    }
}

void NumSpin::setCheckedValue(int raw)
{
    m_workValue = raw;
    const unsigned serial = ++m_checkedSerial;
    if (raw > m_maximum || raw < m_minimum) {
        // The warning comes first; its event loop may run a refresh that
        // hands this field a newer value, or delete the field.
        QPointer<NumSpin> self(this);
        showRangeWarning(raw);
        if (!self || serial != m_checkedSerial)
            return;
    }
    setValue(raw);
}

void NumSpin::showRangeWarning(int raw)
{
    const QString text = rangeWarningName() + tr("Pos数据错误：") + QString::number(raw);
    if (s_batchDepth > 0) {
        if (s_batchWarning.isEmpty())
            s_batchWarning = text;
        return;
    }
    showWarningText(text);
}

void NumSpin::showWarningText(const QString &text)
{
    if (s_warningOpen)          // never a second box, never one from inside the first
        return;
    s_warningOpen = true;
    QMessageBox box(QMessageBox::Warning, tr("警告"), text, QMessageBox::Yes);
    // The application's key filter swallows Return, Enter and Escape key
    // presses; shortcuts still reach the box.
    QAbstractButton *yes = box.button(QMessageBox::Yes);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)})
        QObject::connect(new QShortcut(QKeySequence(key), &box), &QShortcut::activated, yes,
                         &QAbstractButton::click);
    box.exec();
    s_warningOpen = false;
}

void NumSpin::commitText(bool notify)
{
    const QString text = lineEdit()->text();
    if (text == displayedText() || text == textFromValue(value())) {
        // Nothing was edited: a unit that does not map back exactly (cm,
        // inch) must not drift, and nobody is told. Drop any pending edit.
        setValue(value());
        return;
    }
    setValue(parseText(text));
    if (notify)
        emit spinValue_Changed(value());
}

int NumSpin::valueFromText(const QString &text) const
{
    // Used when the spin box itself takes typed text (a step with pending
    // text): read it the way a commit does.
    if (text == displayedText() || text == textFromValue(value()))
        return value();
    return parseText(text);
}

void NumSpin::stepUpValue()
{
    m_stepUpward = true;
    m_workValue = value();
    if (m_kind == kSpinCrossoverFreq && m_workValue > 50)
        stepFrequency();
    else if (m_kind == kSpinSourceAttenuation)
        setValue(clampToRange(double(m_workValue) - 1));
    else
        setValue(clampToRange(double(m_workValue) + 1));
    emit spinValue_Changed(value());
}

void NumSpin::stepDownValue()
{
    m_stepUpward = false;
    m_workValue = value();
    if (m_kind == kSpinCrossoverFreq && m_workValue > 50)
        stepFrequency();
    else if (m_kind == kSpinSourceAttenuation)
        setValue(clampToRange(double(m_workValue) + 1));
    else
        setValue(clampToRange(double(m_workValue) - 1));
    emit spinValue_Changed(value());
}

void NumSpin::stepFrequency()
{
    const int i = qBound(0, nearestGridIndex(m_workValue), kGridSize - 1);
    int v;
    if (m_stepUpward)
        v = qMin(truncToInt(g_GridFreqs[size_t(qMin(i + 1, kGridSize - 1))]), m_maximum);
    else
        v = qMax(truncToInt(g_GridFreqs[size_t(qMax(i - 1, 0))]), m_minimum);
    setValue(v);
}

void NumSpin::stepBy(int steps)
{
    const int before = value();
    QSpinBox::stepBy(steps);
    if (value() != before)
        emit spinValue_Changed(value());
}

QValidator::State NumSpin::validate(QString &input, int &pos) const
{
    return numberValidator().validate(input, pos);
}

void NumSpin::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore();        // let the parent have it
}

void NumSpin::keyPressEvent(QKeyEvent *event)
{
    // Return that no key routing took: commit through the field's own rule
    // (the spin box would otherwise take the text without telling anyone).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commitText(true);
    QSpinBox::keyPressEvent(event);
}

void NumSpin::focusInEvent(QFocusEvent *event)
{
    if (hasFocus()) {
        if (m_labelLinked && m_linkedLabel)
            m_linkedLabel->highlight();
        if (!m_KeepStyle)
            setStyleSheet(g_TransparentStyle);
        QTimer::singleShot(20, this, [this] {
            if (hasFocus())
                selectAll();
        });
        emit spinClicked();
    }
    QSpinBox::focusInEvent(event);
}

void NumSpin::focusOutEvent(QFocusEvent *event)
{
    if (!hasFocus()) {
        commitText(true);
        if (m_labelLinked && m_linkedLabel)
            m_linkedLabel->unhighlight();
        if (!m_KeepStyle)
            setStyleSheet(g_SpinBlurStyle);
        emit spinFocusOut();
    }
    clearFocus();
    QSpinBox::focusOutEvent(event);
}

// ---- RangeWarningBatch -----------------------------------------------------------

RangeWarningBatch::RangeWarningBatch()
{
    if (s_batchDepth++ == 0)
        s_batchWarning.clear();
}

RangeWarningBatch::~RangeWarningBatch()
{
    if (--s_batchDepth > 0)
        return;
    // Taken before the box opens: a refresh during the box's own event loop
    // starts a batch of its own.
    const QString text = std::exchange(s_batchWarning, QString());
    if (!text.isEmpty())
        NumSpin::showWarningText(text);
}
