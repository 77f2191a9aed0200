#pragma once
// Channel_LineDlg: the column of six toggles beside the EQ graph, one per
// output, that choose the outputs whose curves the graph draws besides the
// current one. A click inverts the button, writes g_CurveVisible and asks
// for a redraw (updateEQMap). The buttons start unselected and only clicks
// change them. GUI thread only.

#include "Pane.h"

#include <QList>
#include <QWidget>

class myPushButton;

namespace Ui {
class Channel_LineDlg;
}

class Channel_LineDlg : public QWidget, public Pane
{
    Q_OBJECT

public:
    explicit Channel_LineDlg(QWidget *parent = nullptr);
    ~Channel_LineDlg() override;

    // Language change: nothing to translate.
    void retranslate() {}

    void refreshPane(bool) override {}
    bool showsChange(const ModelChange &) const override { return false; }
    void retranslatePane() override { retranslate(); }

    myPushButton *button(int output) const { return m_buttons.value(output); }

signals:
    void updateEQMap();

public slots:
    void SLOT_Btn_Clicked();

private:
    Ui::Channel_LineDlg *ui;
    QList<myPushButton *> m_buttons;
};
