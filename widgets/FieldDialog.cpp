// FieldDialog: Escape and the default buttons.
#include "FieldDialog.h"

#include <QKeyEvent>
#include <QPushButton>

void FieldDialog::keyPressEvent(QKeyEvent *event)
{
    // Accepting Escape and returning before QDialog::keyPressEvent keeps the dialog from rejecting
    // itself.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FieldDialog::clearDefaultButtons()
{
    // The search is recursive, so buttons inside nested rows lose their default role too.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}
