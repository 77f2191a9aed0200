// The comparison program of bench_startup: a bare Qt program that shows one
// 1280 x 730 dialog with an image, prints "SHOWN <peak kB>" after its first
// paint and exits.

#include "bench_peak.h"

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
            QTimer::singleShot(0, [] {
                std::printf("SHOWN %ld\n", peakKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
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
