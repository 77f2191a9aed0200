// InputSourceDlg: source tables, refresh and the choices of the input-source pane.
#include "InputSourceDlg.h"
#include "ui_InputSourceDlg.h"

#include "ButtonFace.h"
#include "ComBoxBtn.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "PaneHost.h"

#include <QSignalBlocker>
#include <iterator>

namespace {

// Source codes in the order of the list entries that fillCombos adds, so an entry's index picks
// its code here.
constexpr int kInputCodes[] = {kSourceHighLevel, kSourceBluetooth, kSourcePlayer};
// The mixer list adds low level, optical and off, again in the entry order of fillCombos.
constexpr int kMixerCodes[] = {kSourceHighLevel, kSourceLowLevel, kSourceOptical,
                               kSourceBluetooth, kSourceOff};
// Both lists get this fixed size.
constexpr int kImageWidth = 76;
constexpr int kImageHeight = 22;

int systemByte(int at)
{
    return ModelRead::sysByte(at);
}

} // namespace

InputSourceDlg::InputSourceDlg(QWidget *parent)
    : QWidget(parent), Pane(this), ui(new Ui::InputSourceDlg)
{
    ui->setupUi(this);
    setupControls();
}

InputSourceDlg::~InputSourceDlg() = default;

ComBoxBtn *InputSourceDlg::inputCombo() const { return ui->Qcom_InputSource; }
ComBoxBtn *InputSourceDlg::mixerCombo() const { return ui->Qcom_MixerSource; }

int InputSourceDlg::inputSourceCode(int index)
{
    // An index outside the table gives -1, which the change handler ignores. An empty list reports
    // -1.
    return index >= 0 && index < int(std::size(kInputCodes)) ? kInputCodes[index] : -1;
}

int InputSourceDlg::inputSourceIndex(int source)
{
    // A source the list does not offer (optical, low level, anything else)
    // has no entry: the list then shows none, and every choice is written.
    for (int i = 0; i < int(std::size(kInputCodes)); ++i)
        if (kInputCodes[i] == source)
            return i;
    return -1;
}

int InputSourceDlg::mixerSourceCode(int index)
{
    return index >= 0 && index < int(std::size(kMixerCodes)) ? kMixerCodes[index] : -1;
}

void InputSourceDlg::setupControls()
{
    ui->MCUPresetlabel->hide();
    ui->MixerLabel->hide();
    for (ComBoxBtn *combo : {ui->Qcom_InputSource, ui->Qcom_MixerSource}) {
        combo->setFace(faces::sourceBox());
        combo->setFixedSize(kImageWidth, kImageHeight);
    }
    fillCombos();
}

void InputSourceDlg::fillCombos()
{
    {
        // Blocking signals keeps clear() and addItems() from firing currentIndexChanged, which
        // would write a source. The inner scope ends the first blocker before the second list is
        // filled.
        const QSignalBlocker block(ui->Qcom_InputSource);
        ui->Qcom_InputSource->clear();
        ui->Qcom_InputSource->addItems({tr("高电平"), tr("蓝牙"), tr("播放器")});
    }
    const QSignalBlocker block(ui->Qcom_MixerSource);
    ui->Qcom_MixerSource->clear();
    ui->Qcom_MixerSource->addItems({tr("高电平"), tr("低电平"), tr("光纤"), tr("蓝牙"), tr("关闭")});
}

void InputSourceDlg::refreshPane(bool channelOnly)
{
    // A channel-only refresh leaves the source list as it is.
    if (!channelOnly)
        refreshSource();
}

void InputSourceDlg::refreshSource()
{
    showSource(systemByte(kSysSource));
}

void InputSourceDlg::showReportedSource(int source)
{
    showSource(source);
}

void InputSourceDlg::showSource(int source)
{
    const QSignalBlocker block(ui->Qcom_InputSource);
    // A source the list does not offer gives index -1, which clears the shown entry. A stored
    // optical source, for example, shows nothing.
    ui->Qcom_InputSource->setCurrentIndex(inputSourceIndex(source));
}

void InputSourceDlg::retranslate()
{
    ui->retranslateUi(this);
    // Refilling resets the lists, so the stored input source is shown again afterwards. The mixer
    // list is not set back.
    fillCombos();
    refreshSource();
}

void InputSourceDlg::updateMixerSourceColor()
{
    // The mixer list turns red when its stored source equals the input source, and white
    // otherwise.
    const bool same = systemByte(kSysMixSource) == systemByte(kSysSource);
    ui->Qcom_MixerSource->setStyleSheet(same ? QStringLiteral("color:#f00;background:transparent;padding:0;")
                                             : QStringLiteral("color:#fff;background:transparent;padding:0;"));
}

void InputSourceDlg::on_Qcom_InputSource_currentIndexChanged(int index)
{
    const int source = inputSourceCode(index);
    // Choosing the source already stored writes nothing, so setting the list to the stored value
    // never sends that value again.
    if (source < 0 || source == systemByte(kSysSource))
        return;
    // Lamp updates are held back before the new source is written.
    paneHost()->pauseLampUpdates();
    ModelEdit::setInputSource(source);
    // This runs after the write, so the comparison sees the new source.
    updateMixerSourceColor();
}

void InputSourceDlg::on_Qcom_MixerSource_currentIndexChanged(int index)
{
    const int source = mixerSourceCode(index);
    if (source < 0 || source == systemByte(kSysMixSource))
        return;
    paneHost()->pauseLampUpdates();
    ModelEdit::setMixSource(source);
    updateMixerSourceColor();
}

bool InputSourceDlg::showsChange(const ModelChange &c) const
{
    // Only the input-source byte counts. A change to the mixer source does not refresh this pane.
    return c.touchesSys(kSysSource);
}
