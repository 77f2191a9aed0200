// The forms-only yardstick of bench_startup: the main page's own designer
// forms, built from stock Qt classes alone (every custom class is the class
// it extends; bench_forms.cmake makes the copies), placed where the main
// window places its panes, with the skin's style sheet, the English
// translation and the window's background, and no program logic. Its first
// frame is reported as the program's is (bench_shown.h).

#include "bench_shown.h"

#include "ThemeStyle.h"
#include "UiGlobals.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>
#include <QVBoxLayout>

#include "ui_StockTARNEX.h"
#include "ui_StockCH_OutRoute.h"
#include "ui_StockChannel_LineDlg.h"
#include "ui_StockDragDelayForm.h"
#include "ui_StockHLP_Dlg.h"
#include "ui_StockInputSourceDlg.h"
#include "ui_StockMCUPresetDlg.h"
#include "ui_StockMainGain_Dlg.h"
#include "ui_StockOutEQControls.h"

namespace {

constexpr char kPrefix[] = "Stock";

// The copies' classes carry a prefix, which uic makes their translation
// context: look their texts up under the program's own contexts.
class ContextTranslator : public QTranslator
{
public:
    bool load(const QString &file) { return m_english.load(file); }
    bool isEmpty() const override { return m_english.isEmpty(); }
    QString translate(const char *context, const char *source, const char *disambiguation,
                      int n) const override
    {
        if (context && qstrncmp(context, kPrefix, sizeof kPrefix - 1) == 0)
            context += sizeof kPrefix - 1;
        return m_english.translate(context, source, disambiguation, n);
    }

private:
    QTranslator m_english;
};

// A pane: a widget with one form set up on it.
template <class Form>
QWidget *pane(QWidget *parent, const QRect &place)
{
    auto *w = new QWidget(parent);
    auto *form = new Form;
    form->setupUi(w);
    w->setGeometry(place);
    w->show();
    delete form;
    return w;
}

class FormsPage : public QDialog
{
public:
    FormsPage() : m_background(g_ThemeRoot + QStringLiteral("Face/EN_Main"))
    {
        Ui::StockTARNEX page;
        page.setupUi(this);
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        // What the main window hides of its form.
        page.QLOGO->hide();
        page.btnMenu_Max->hide();
        page.QBtn_CHGain->hide();
        page.QBtn_Reset->hide();
        page.QBtn_PEQ_GEQ->hide();
        page.label_Led->hide();

        // The main window's places of its panes.
        for (int band = 0; band < 10; ++band)
            pane<Ui::StockOutEQControls>(this, QRect(310 + 91 * band, 317, 50, 235));
        for (int output = 0; output < 6; ++output)
            pane<Ui::StockCH_OutRoute>(this, QRect(int(215 + 181.9 * output), 543, 130, 180));
        pane<Ui::StockHLP_Dlg>(this, QRect(30, 100, 230, 130));
        pane<Ui::StockMainGain_Dlg>(this, QRect(57, 540, 94, 184));
        QWidget *source = page.widget_InputSource;
        pane<Ui::StockInputSourceDlg>(source, QRect(0, 0, source->width(), 33));
        pane<Ui::StockDragDelayForm>(this, QRect(0, 230, 260, 299));
        QWidget *presets = page.widget_MCUPreset;
        pane<Ui::StockMCUPresetDlg>(presets, QRect(0, 0, presets->width(), 32));
        auto *layout = new QVBoxLayout(page.widget_ChannelLine);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pane<Ui::StockChannel_LineDlg>(page.widget_ChannelLine, QRect()));

        applyUiScale(this);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.drawPixmap(rect(), m_background);
        p.end();
        QDialog::paintEvent(event);
        if (!m_done) {
            m_done = true;
            reportShownSoon();
        }
    }

private:
    QPixmap m_background;
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initApplicationLook();
    ContextTranslator english;
    if (english.load(QStringLiteral(":/Language/QT_English.qm")))
        QCoreApplication::installTranslator(&english);
    FormsPage page;
    // VORNEXA_BENCH_GRAB=<file.png>: saves the page instead of timing it.
    const QString grabFile = qEnvironmentVariable("VORNEXA_BENCH_GRAB");
    if (!grabFile.isEmpty())
        return page.grab().save(grabFile) ? 0 : 1;
    page.show();
    return app.exec();
}
