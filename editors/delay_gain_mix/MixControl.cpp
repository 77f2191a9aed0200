// MixControl: set-up, refresh and the edits of one mixer cell.
#include "MixControl.h"
#include "ui_MixControl.h"

#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"

#include <algorithm>

MixControl::MixControl(QWidget *parent) : QWidget(parent), ui(new Ui::MixControl)
{
    ui->setupUi(this);
    NumSpin *f = ui->QSP_MixEdit;
    f->setKind(kSpinMixLevel, false);
    f->setValueRange(0, ModelEdit::kMixLevelMax);
    f->m_KeepStyle = true;
    PixmapSlider *s = ui->QSlider_Mix;
    s->setRange(0, ModelEdit::kMixLevelMax);
    s->setGrooveMargins(2, 0, 2, 0);
    s->setFocusTarget(f, true);
    // The cell starts with the enabled images and white text, overriding the field's false
    // default.
    setEnabledLook(true);

    // Both the field and the slider write to the model. Clicks reach On_Spin_Clicked, which does
    // nothing.
    connect(f, &NumSpin::spinValue_Changed, this, &MixControl::On_SPMIXEdit_Changed);
    connect(s, &PixmapSlider::valueChanged, this, &MixControl::On_SliderMix_Changed);
    connect(f, &NumSpin::spinClicked, this, &MixControl::On_Spin_Clicked);
    connect(s, &PixmapSlider::sliderClicked, this, &MixControl::On_Spin_Clicked);
}

MixControl::~MixControl() = default;

NumSpin *MixControl::field() const { return ui->QSP_MixEdit; }
PixmapSlider *MixControl::slider() const { return ui->QSlider_Mix; }

void MixControl::setEnabledLook(bool enabled)
{
    m_EnabledLook = enabled;
    const QString mix = g_ThemeRoot + QStringLiteral("MixInput/");
    PixmapSlider *s = ui->QSlider_Mix;
    if (enabled) {
        s->setGrooveImages(mix + QStringLiteral("Mixer_SL_Normal"), mix + QStringLiteral("Mixer_SL_Sel"));
        s->setHandleImages(mix + QStringLiteral("Mixer_thumb"), mix + QStringLiteral("Mixer_thumb"));
        ui->QSP_MixEdit->setTextColor(QStringLiteral("#fff"));
    } else {
        s->setGrooveImages(mix + QStringLiteral("Mix_SL_Disable_Normal"),
                           mix + QStringLiteral("Mix_SL_Disable_Focus"));
        s->setHandleImages(mix + QStringLiteral("Mix_thumb_Disable"),
                           mix + QStringLiteral("Mix_thumb_Disable"));
        ui->QSP_MixEdit->setTextColor(QStringLiteral("#8595a2"));
    }
}

void MixControl::setCellEnabled(bool enabled)
{
    m_Enabled = enabled;
    ui->QSP_MixEdit->setEnabled(enabled);
    ui->QSlider_Mix->setEnabled(enabled);
}

int MixControl::storedLevel() const
{
    // m_Output and m_Input must be set before the first refresh or store, because both start at
    // -1.
    return ModelRead::mixLevel(m_Output, m_Input);
}

void MixControl::refresh()
{
    // A stored byte above kMixLevelMax is shown at the maximum. The byte itself is left unchanged.
    const int level = std::min(storedLevel(), ModelEdit::kMixLevelMax);
    ui->QSlider_Mix->setValue(level, false);
    ui->QSP_MixEdit->setCheckedValue(level);
}

bool MixControl::store(int v)
{
    // A value equal to the stored one writes nothing and counts as success, so the caller still
    // lines up the other control.
    if (storedLevel() == v)
        return true;
    const ModelEdit::Result r = ModelEdit::setMixLevel(m_Output, m_Input, v);
    // Refused: refresh puts both controls back to the stored level. Returning false keeps the
    // caller from syncing anything.
    if (r.refused) {
        refresh();
        return false;
    }
    return true;
}

void MixControl::On_SPMIXEdit_Changed(int nPos)
{
    // The slider takes the level read back from the model, not nPos.
    if (store(nPos))
        ui->QSlider_Mix->setValue(storedLevel(), false);
}

void MixControl::On_SliderMix_Changed(int nPos)
{
    // Mirror of the slot above: the field takes the level read back from the model.
    if (store(nPos))
        ui->QSP_MixEdit->setCheckedValue(storedLevel());
}
