#pragma once
// The about box: the program's logo and name, its version tag, the device's
// version text and, when the device reports one, its serial-number text.

#include <QDialog>
#include <QPoint>

namespace Ui {
class AboutDlg;
}

class AboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDlg(QWidget *parent = nullptr);
    ~AboutDlg() override;

    // Reads the model once; the box does not follow later changes.
    void fillAboutTexts();

    QString softwareVersionText() const;
    QString deviceVersionText() const;
    QString serialText() const;

private slots:
    void on_QB_CloseDlg_clicked();

private:
    Ui::AboutDlg *ui;
};

// The serial line of the about box from the device-information bytes
// (system bytes 48..87): "S/N: <text>" when the text names the product,
// else empty.
QString serialLineFromInfo(const uint8_t *bytes, int length);
