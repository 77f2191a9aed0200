#pragma once
// DelayForm: a single delay row for the current output: a number field and
// a slider with one-sample buttons, and three buttons that choose the
// delay display unit (cm, ms, inch; g_DelayUnit). A change moves only the
// current output's delay; no link group is applied. Edits go through the
// edit path, which refuses them while the data are locked. No window places
// it. GUI thread only.

#include <QWidget>

class CustomButton;
class NumSpin;
class PixmapSlider;
class QLabel;
class myPushButton;

class DelayForm : public QWidget
{
    Q_OBJECT

public:
    explicit DelayForm(QWidget *parent = nullptr);

    void refresh();
    void retranslate();
    void showUnit();

    NumSpin *spin() const { return m_Spin; }
    PixmapSlider *slider() const { return m_Slider; }
    myPushButton *unitButton(int unit) const;   // kUnitMs, kUnitCm or kUnitInch

public slots:
    void SLOT_SpinDelayChanged(int mDelay);
    void SLOT_SliderDelayChanged(int mDelay);
    void SLOT_DelayRedu();
    void SLOT_DelayAdd();
    void on_QBtn_Uint_CM_clicked();
    void on_QBtn_Uint_MS_clicked();
    void on_QBtn_Uint_INCH_clicked();

private:
    void buildForm();
    void setupControls();
    void setUnitTexts();
    void delayEdited(int mDelay, QObject *source);
    void chooseUnit(int unit);

    QString m_SliderPrefix;
    QLabel *m_Caption = nullptr;
    NumSpin *m_Spin = nullptr;
    CustomButton *m_Redu = nullptr;
    PixmapSlider *m_Slider = nullptr;
    CustomButton *m_Add = nullptr;
    myPushButton *m_UnitCm = nullptr;
    myPushButton *m_UnitMs = nullptr;
    myPushButton *m_UnitInch = nullptr;
};
