#pragma once
// MixControl: one cell of the mixer, the level 0..100 of one input in the mix
// of one output, as a number field and a slider. An edit writes that byte
// alone through the edit path (the mix follows no link table); a refused
// edit (locked data) shows the stored level again. GUI thread only.

#include <QWidget>
#include <memory>

namespace Ui {
class MixControl;
}

class NumSpin;
class PixmapSlider;

class MixControl : public QWidget
{
    Q_OBJECT

public:
    explicit MixControl(QWidget *parent = nullptr);
    ~MixControl() override;

    void setChannel(int output) { m_Output = output; }
    void setInput(int input) { m_Input = input; }
    int input() const { return m_Input; }
    int output() const { return m_Output; }
    // Shows the stored level, held at 100, with no signal.
    void refresh();
    // The normal images and white text, or the greyed disabled ones.
    void setEnabledLook(bool enabled);
    bool hasEnabledLook() const { return m_EnabledLook; }
    // A disabled cell takes no input: its field and slider are disabled.
    void setCellEnabled(bool enabled);
    bool isCellEnabled() const { return m_Enabled; }

    NumSpin *field() const;
    PixmapSlider *slider() const;

public slots:
    void On_SPMIXEdit_Changed(int nPos);
    void On_SliderMix_Changed(int nPos);
    void On_Spin_Clicked() {}
    void On_SpinFocus_Out() {}

private:
    int storedLevel() const;
    // Stores v unless it is stored already; false when refused.
    bool store(int v);

    std::unique_ptr<Ui::MixControl> ui;
    int m_Output = -1;
    int m_Input = -1;
    bool m_EnabledLook = false;
    bool m_Enabled = true;
};
