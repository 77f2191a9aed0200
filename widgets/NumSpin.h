#pragma once
// NumSpin: the number field of every editor. It holds a raw device value and
// shows it in the unit the user reads; the kind decides the text, how typed
// text becomes a raw value again, the name in the range warning and how a
// key or wheel step moves the value. The field never writes device data: its
// owner connects spinValue_Changed and writes the value.

#include <QPointer>
#include <QSpinBox>

class NumLabel;

// Takes every int: a kind above the named ones shows "null".
enum NumSpinKind : int {
    kSpinQ = 0,
    kSpinEqFreq = 1,
    kSpinEqGain = 2,
    kSpinChannelVolume = 3,
    kSpinDelayMs = 4,
    kSpinDelayCm = 5,
    kSpinDelayInch = 6,
    kSpinCrossoverFreq = 7,
    kSpinMasterVolume = 8,
    kSpinSourceAttenuation = 9,
    kSpinDbValue = 10,
    kSpinMixLevel = 11,
    kSpinPlainNumber = 12,
    kSpinBassPhase = 13,
    kSpinNoiseGate = 14,
    kSpinMixerStart = 15,
    kSpinMixRelease = 16,
    kSpinOneDecimal = 17,
};

class NumSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit NumSpin(QWidget *parent = nullptr);
    ~NumSpin() override;

    void setKind(NumSpinKind kind, bool refresh);
    NumSpinKind kind() const { return m_kind; }
    void setValueRange(int min, int max);
    void setStep(double step);
    double step() const { return m_step; }
    void setOffset(double offset);
    int offset() const { return m_offset; }

    // Shows a device value: range check (warning box), then the value is set,
    // clamped to the range, unless a newer value was shown while the box was
    // open. Emits no signal of this class. While a RangeWarningBatch is open
    // the warning is collected instead of shown.
    void setCheckedValue(int raw);
    // Takes the typed text. Text that still reads as the current value
    // commits nothing and emits nothing.
    void commitText(bool notify);
    void stepUpValue();
    void stepDownValue();

    void setTextColor(const QString &colour);
    void setLinkedLabel(NumLabel *label, bool enable);

    // Raw value of a typed text by the field's kind, clamped to its range.
    int parseText(const QString &text) const;
    // The text the field shows for its current value (special text included).
    QString displayedText() const;
    // True while a range warning box of any field is open.
    static bool isWarningOpen();

    static int textToInt(const QString &text);

    // Focus changes leave the style sheet alone; owners set it directly.
    bool m_KeepStyle = false;

signals:
    void spinValue_Changed(int value);
    void spinClicked();
    void spinFocusOut();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The spin box's own steps (the wheel on a focused field, Up, Down and
    // the page keys that no key routing took) are edits of the user: they
    // are reported at once, since the commit that follows sees unchanged text.
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;

private:
    friend class RangeWarningBatch;
    static void showWarningText(const QString &text);

    void stepFrequency();
    void showRangeWarning(int raw);
    QString rangeWarningName() const;
    bool isSpecialText(const QString &text) const;
    int clampToRange(double raw) const;
    double scale() const;
    QString delayText(int raw) const;
    int delayFromText(double x) const;

    QPointer<NumLabel> m_linkedLabel;
    int m_workValue = 0;
    NumSpinKind m_kind = kSpinQ;
    int m_minimum = 0;      // the range starts as the spin box's own 0..99
    int m_maximum = 99;
    double m_step = 0.0;
    int m_offset = 0;
    bool m_stepUpward = false;
    bool m_labelLinked = false;
    unsigned m_checkedSerial = 0;   // counts setCheckedValue calls
};

// Collects the range warnings of one refresh. While a batch is open, a field
// handed a value outside its range keeps the clamped value and opens no box;
// when the outermost batch ends, one warning names the first value that was
// out of range. Batches nest: an inner one (a pane refreshing itself inside
// the main dialog's refresh) adds to the outer one. GUI thread only.
class RangeWarningBatch
{
public:
    RangeWarningBatch();
    ~RangeWarningBatch();
    RangeWarningBatch(const RangeWarningBatch &) = delete;
    RangeWarningBatch &operator=(const RangeWarningBatch &) = delete;
};
