/*
 * Shows the power-on source as a combo index and writes each change of that index back to the
 * model through ModelEdit::setDefaultSource. indexForSource and sourceForIndex translate between
 * the stored byte and the combo index.
 */
#include "DefaultSourceDlg.h"
#include "ui_DefaultSourceDlg.h"

#include "ButtonFace.h"
#include "ComBoxBtn.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"

DefaultSourceDlg::DefaultSourceDlg(QWidget *parent) : QDialog(parent), ui(new Ui::DefaultSourceDlg)
{
    ui->setupUi(this);
    TopBandDrag::install(this, 25);      // frameless: dragged by its top band
    ui->QCombo_DefSource->setFace(faces::sourceBox());
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    const int source = ModelRead::sysByte(kSysDefaultSource);
    // The values match, so setting the index writes nothing.
    ui->QCombo_DefSource->setCurrentIndex(indexForSource(source));
    applyUiScale(this);
}

DefaultSourceDlg::~DefaultSourceDlg()
{
    delete ui;
}

ComBoxBtn *DefaultSourceDlg::sourceBox() const
{
    return ui->QCombo_DefSource;
}

int DefaultSourceDlg::indexForSource(int source)
{
    // Any source other than the player or optical value, unknown bytes included, maps to index 0,
    // the high-level entry.
    if (source == kSourcePlayer)
        return 1;
    if (source == kSourceOptical)
        return 2;           // no such entry: the box shows none
    return 0;
}

int DefaultSourceDlg::sourceForIndex(int index)
{
    if (index == 0)
        return kSourceHighLevel;
    if (index == 1)
        return kSourcePlayer;
    // Indexes above 1 map to the optical source, and so do negative ones such as an emptied box's
    // -1.
    return kSourceOptical;
}

void DefaultSourceDlg::on_QCombo_DefSource_currentIndexChanged(int index)
{
    ModelEdit::setDefaultSource(sourceForIndex(index));
}

void DefaultSourceDlg::on_QB_CloseDlg_clicked()
{
    close();
}

