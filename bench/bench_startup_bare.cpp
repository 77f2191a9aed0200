// The comparison program of bench_startup: a bare Qt program that shows one
// 1280 x 730 dialog with an image, reports its first paint as the program
// does (bench_shown.h) and exits.

#include "bench_shown.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

namespace {

class ImageDialog : public QDialog
{
public:
    ImageDialog() : m_image(QStringLiteral(":/Theme/Default/Face/EN_Main")) { resize(1280, 730); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(rect(), m_image);
        if (!m_done) {
            m_done = true;
            reportShownSoon();
        }
    }

private:
    QPixmap m_image;
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ImageDialog dialog;
    dialog.show();
    return app.exec();
}
