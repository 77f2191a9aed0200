#pragma once
// FieldDialog: the base of the frameless modal dialogs of number fields that
// the main window runs and hands its key presses. Escape does nothing: only
// the dialog's own close button closes it. GUI thread only.

#include <QDialog>

class QKeyEvent;

class FieldDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Return only commits a field: no button of the dialog, nor of the rows
    // on it, may become the default button that Return presses.
    void clearDefaultButtons();
};
