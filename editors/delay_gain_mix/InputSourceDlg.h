#pragma once
// InputSourceDlg: the processor's input source (high level, Bluetooth,
// player) in one pop-up list. A choice goes into the live system record
// through the edit path; the host holds back the status reports for a second
// and shows the master volume of the new source. The form also carries a
// mixer-source list and four source buttons below the pane's visible top
// 33 pixels; nothing shows them.
//
// Refreshes (the stored source, a source the device reported, a language
// change) set the lists with their signals blocked: what the pane shows is
// never taken for a choice, so it never sends a source of its own back. A
// stored source that the list does not offer shows no entry, so that any
// entry the user then chooses is written.
// GUI thread only.

#include "Pane.h"

#include <QWidget>
#include <memory>

namespace Ui {
class InputSourceDlg;
}

class ComBoxBtn;

class InputSourceDlg : public QWidget, public Pane
{
    Q_OBJECT

public:
    explicit InputSourceDlg(QWidget *parent = nullptr);
    ~InputSourceDlg() override;

    // Source codes of the list entries (-1 for no entry), and the entry that
    // shows a code (-1 for a code the list does not offer).
    static int inputSourceCode(int index);
    static int inputSourceIndex(int source);
    static int mixerSourceCode(int index);

    // Shows the stored input source.
    void refreshSource();
    // Shows a source of the device's status report.
    void showReportedSource(int source);
    void retranslate();
    void updateMixerSourceColor();

    // Pane: a full refresh shows the stored source.
    void refreshPane(bool channelOnly) override;
    // The input source (system byte 0).
    bool showsChange(const ModelChange &change) const override;
    void retranslatePane() override { retranslate(); }

    ComBoxBtn *inputCombo() const;
    ComBoxBtn *mixerCombo() const;

public slots:
    void on_Qcom_InputSource_currentIndexChanged(int index);
    void on_Qcom_MixerSource_currentIndexChanged(int index);

private:
    void setupControls();
    void fillCombos();
    void showSource(int source);

    std::unique_ptr<Ui::InputSourceDlg> ui;
};
