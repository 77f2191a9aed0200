// AdvDlg: set-up of the fields and switches, their edits through the edit
// path, key navigation over the shown fields and the drag by the top band.
#include "AdvDlg.h"
#include "TopBandDrag.h"
#include "ui_AdvDlg.h"

#include "records/DeviceData.h"
#include "FieldNavigation.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"
#include "UiGlobals.h"

#include <QKeyEvent>

namespace {
constexpr int kDragBand = 25;

uint8_t storedByte(int byte)
{
    return uint8_t(ModelRead::sysByte(byte));
}
} // namespace

AdvDlg::AdvDlg(QWidget *parent) : FieldDialog(parent), ui(new Ui::AdvDlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setupControls();
}

AdvDlg::~AdvDlg() = default;

void AdvDlg::setupControls()
{
    ui->label_Noise_4->hide();
    ui->QSpin_MixerStart->hide();
    ui->label_Noise_2->hide();
    ui->QSpin_MixDelayOpen->hide();
    ui->QSpin_noise->hide();

    struct Field {
        NumSpin *spin;
        NumSpinKind kind;
        int min, max, offset;
    };
    const Field fields[] = {
        {ui->QSpin_noise, kSpinNoiseGate, 0, ModelEdit::kNoiseGateMax, 120},
        {ui->QSpin_MixerStart, kSpinMixerStart, ModelEdit::kMixStartMin, ModelEdit::kMixStartMax, 0},
        {ui->QSpin_MainSourceDec, kSpinSourceAttenuation, 0, ModelEdit::kMainAttenMax, 100},
        {ui->QSpin_MixDelayOpen, kSpinMixRelease, ModelEdit::kMixReleaseMin, ModelEdit::kMixReleaseMax, 1},
    };
    for (const Field &f : fields) {
        f.spin->setKind(f.kind, false);
        f.spin->setValueRange(f.min, f.max);
        f.spin->setStep(1);
        f.spin->setOffset(f.offset);
        f.spin->m_KeepStyle = true;
    }
    ui->QSpin_noise->setSpecialValueText(tr("关闭"));
    ui->QSpin_MainSourceDec->setSuffix(QStringLiteral("%"));
    ui->QSpin_MixDelayOpen->setSuffix(QStringLiteral("s"));

    showSettings();
    m_Fields = findChildren<NumSpin *>();

    connect(ui->QSpin_MixerStart, &NumSpin::spinValue_Changed, this, &AdvDlg::SLOT_MixerStart);
    connect(ui->QSpin_MainSourceDec, &NumSpin::spinValue_Changed, this, &AdvDlg::SLOT_MainSourceDec);
    connect(ui->QSpin_MixDelayOpen, &NumSpin::spinValue_Changed, this, &AdvDlg::SLOT_MixDelayOpen);
    connect(ui->QSpin_noise, &NumSpin::spinValue_Changed, this, &AdvDlg::SLOT_InputNoiseFunc);

    // Only the close button closes the dialog: Return must not press a
    // switch as the default button.
    clearDefaultButtons();
    applyUiScale(this);
    TopBandDrag::install(this, kDragBand);
}

void AdvDlg::showSettings()
{
    // The hidden fields are not filled.
    ui->QSpin_MainSourceDec->setCheckedValue(storedByte(kSysMainAtten));
    ui->QBtn_AMP_Switch->setChecked(storedByte(kSysAmpSwitch) != 0);
    ui->QBtn_InputNoise->setChecked(storedByte(kSysNoiseGate) != 0);
}

void AdvDlg::SLOT_MixerStart(int nNoise)
{
    ModelEdit::setMixStartLevel(nNoise);
}

void AdvDlg::SLOT_MainSourceDec(int nNoise)
{
    if (ModelEdit::setMainAttenuation(nNoise).refused)
        showSettings();
}

void AdvDlg::SLOT_MixDelayOpen(int nNoise)
{
    ModelEdit::setMixReleaseTime(nNoise);
}

void AdvDlg::SLOT_InputNoiseFunc(int nNoise)
{
    if (!ModelEdit::setNoiseGate(nNoise).refused)
        ui->QBtn_InputNoise->setChecked(nNoise != 0);
}

void AdvDlg::on_QBtn_AMP_Switch_clicked()
{
    if (ModelEdit::setAmpSwitch(ui->QBtn_AMP_Switch->isChecked()).refused)
        showSettings();
}

void AdvDlg::on_QBtn_InputNoise_clicked()
{
    if (ModelEdit::setNoiseGate(ui->QBtn_InputNoise->isChecked() ? 1 : 0).refused)
        showSettings();
}

void AdvDlg::on_QB_CloseDlg_clicked()
{
    close();
}

bool AdvDlg::handleKeyEvent(QKeyEvent *event, bool keyStatus)
{
    QList<NumSpin *> shown;
    for (NumSpin *f : qAsConst(m_Fields))
        if (!f->isHidden())
            shown.append(f);
    // With one shown field the focus stays where it is: the typed text is
    // taken by the key, not by leaving the field.
    return FieldNavigation::handleKey(shown, event->key(), FieldNavigation::Commit::OnEveryMove,
                                      keyStatus);
}
