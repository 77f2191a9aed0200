#pragma once
// HLP_Dlg: the crossover of the current output. For each side (high-pass,
// low-pass) a frequency field, a slope list (6 to 24 dB/Oct, or off) and a
// filter-family list (Linkwitz-Riley, Butterworth, Bessel; not used at
// 6 dB/Oct, where it reads "空").
//
// Edits go through the edit path (ModelEdit), which keeps the high-pass at or
// below the low-pass, switches a side off and on with its saved frequency,
// moves the outputs of the same left/right link group along and refuses
// every edit while the data are locked. An edit that changed the model
// emits hlpChanged: 31 for the high-pass frequency or family, 32 for the
// low-pass, -1 for a slope; the main dialog draws the graph again. Nothing
// here sends.
//
// Refreshes fill the controls with their signals blocked, so no list change
// the pane makes itself is taken for an edit, and the user's first choice
// after a refresh counts. The pane shows the live data also while locked.
// GUI thread only.

#include "edit/ModelEdit.h"
#include "Pane.h"

#include <QWidget>
#include <memory>

namespace Ui {
class HLP_Dlg;
}

class ComBoxBtn;
class NumSpin;

class HLP_Dlg : public QWidget, public Pane
{
    Q_OBJECT

public:
    static constexpr int kHighPassItem = 31;
    static constexpr int kLowPassItem = 32;
    static constexpr int kSlopeItem = -1;

    explicit HLP_Dlg(QWidget *parent = nullptr);
    ~HLP_Dlg() override;

    // Shows the current output.
    void refreshData();
    void retranslate();
    // 31: the high-pass field shows the stored frequency and takes the
    // focus, 32 the same for the low-pass; other ids do nothing.
    void focusFreqSpin(int id);

    void refreshPane(bool channelOnly) override;
    // The crossover of the current output.
    bool showsChange(const ModelChange &change) const override;
    void retranslatePane() override { retranslate(); }
    // The keyboard walk: both frequency fields.
    NavigationSection navigationSection() const override { return NavigationSection::Crossover; }
    QList<NumSpin *> navigationFields(const NavigationContext &) const override
    {
        return {frequencySpin(ModelEdit::Side::HighPass), frequencySpin(ModelEdit::Side::LowPass)};
    }

    NumSpin *frequencySpin(ModelEdit::Side side) const;
    ComBoxBtn *slopeCombo(ModelEdit::Side side) const;
    ComBoxBtn *familyCombo(ModelEdit::Side side) const;

signals:
    void hlpChanged(int item);

public slots:
    void SLOT_HiFreq_SpinChanged(int mHifreq);
    void SLOT_LoFreq_SpinChanged(int mLoFreq);
    void on_QComBox_HiType_currentIndexChanged(int index);
    void on_QComBox_LoType_currentIndexChanged(int index);
    void on_QComBox_HiOct_currentIndexChanged(int index);
    void on_QComBox_LoOct_currentIndexChanged(int index);

private:
    void initControls();
    void fillLists();
    void refreshTypeCombos();
    void editFrequency(ModelEdit::Side side, int hz);
    void editFamily(ModelEdit::Side side, int index);
    void editSlope(ModelEdit::Side side, int index);
    static int output();

    std::unique_ptr<Ui::HLP_Dlg> ui;
};
