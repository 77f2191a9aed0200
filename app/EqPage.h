#pragma once
// EqPage: the EQ part of the main dialog's page. It builds and ties together
// the response graph with its curve-visibility column, the 31 band columns
// (the current output's bands shown), the four EQ buttons (reset, bypass,
// PEQ/GEQ, left/right link), the hidden output-configuration reset and the
// copies within left/right pairs. It lists its panes in the page's pane list;
// the main dialog keeps the slots the form and the editors reach, and hands
// them on here.
// GUI thread only.

#include <QList>
#include <QObject>

class CRQStatic;
class HLP_Dlg;
class KeyRouter;
class OutEQControls;
class PaneList;
class QWidget;
class myPushButton;
struct ModelChange;

class EqPage : public QObject
{
public:
    // The main dialog's form widgets the page works with.
    struct Widgets {
        CRQStatic *graph = nullptr;
        QWidget *curveHost = nullptr; // holds the curve-visibility column
        myPushButton *bypass = nullptr;
        myPushButton *peqGeq = nullptr;
        myPushButton *rlLink = nullptr;
        myPushButton *reset = nullptr; // the EQ reset
    };
    // dialog: parent of the columns and of the questions asked; panes: the
    // page's pane list, where the graph, the curve column and the columns
    // are listed; keys: the key router, whose walk is built again when the
    // EQ mode changes which fields it holds. Both are the dialog's, built
    // before the page.
    EqPage(QWidget *dialog, const Widgets &widgets, PaneList &panes, KeyRouter &keys);

    // ---- building (EqPage.cpp) ---------------------------------------------
    // The four buttons' faces and texts in the current language.
    void setupButtons();
    void retranslate();
    // The graph and the curve-visibility column; the graph's first set-up
    // follows 50 ms later.
    void createGraph();
    // The columns some output shows; the others come with completeColumns,
    // after the window's first paint or at once when anything asks for them.
    void createColumns();
    void completeColumns();
    // The column of a band (0..30), or null; all 31 exist afterwards.
    OutEQControls *column(int band);
    void setCrossoverEditor(HLP_Dlg *editor) { m_Crossover = editor; }
    // The widget the late columns stack under (the first strip), or null.
    void setColumnsBelow(QWidget *widget) { m_ColumnsBelow = widget; }

    // ---- showing ---------------------------------------------------------------
    // An output became the current one: its columns shown, the highlighted
    // column unmarked, the graph set up for it.
    void showOutput(int output);
    // The PEQ/GEQ button follows the current output's mode.
    void showEqMode();
    // The page's own buttons follow a change of the model.
    void showModelChange(const ModelChange &change);
    // The buttons lie under the lock overlay while the data are locked.
    void setLocked(bool locked);
    // The graph set up for the current output and drawn, nothing selected.
    void initGraph();
    bool isInitPending() const { return m_InitPending; }
    void refreshGraph(int band);
    void selectGraphItem(int item);

    // ---- actions (EqPage_Actions.cpp) ----------------------------------------
    // item: band 0..30, or 31 / 32 for the graph's high- and low-pass handle.
    void updateEqData(int item, bool updateEqMap);
    void checkBypass();
    bool isBypassUsable() const { return m_BypassUsable; }
    void resetEq();
    void toggleBypass();
    void toggleEqMode();
    void toggleLRLink();
    void resetOutputConfiguration();
    void resetChannelLinks();
    void resetRLLink();
    bool copyPairedChannels(int direction);

private:
    OutEQControls *addColumn(int band);
    const QList<OutEQControls *> &columns();
    void setColumnHighlighted(int band, bool highlighted);
    void focusColumnGain(int band);
    void setupGraph(int output);
    void setGraphFlat(bool flat);
    void focusCrossoverField(int handle);

    QWidget *m_Dialog;
    Widgets m_W;
    PaneList &m_Panes;
    KeyRouter &m_Keys;
    HLP_Dlg *m_Crossover = nullptr;
    QWidget *m_ColumnsBelow = nullptr;
    QList<OutEQControls *> m_Columns; // one per band, index = band
    bool m_BypassUsable = false;      // a band active or gains saved
    bool m_GeqMode = false;           // the current output's EQ is graphic
    bool m_InitPending = false;       // the graph's first set-up is to come
};
