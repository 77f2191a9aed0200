#pragma once
// ComBoxBtn: an image-drawn drop-down. Its face is an image (normal or
// hover), the current text sits centred in a read-only line edit, and the
// list opens when that line edit is clicked. The focus mark shows while the
// keyboard gave it the focus (FocusMark.h).

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QStyledItemDelegate>

// A line edit that turns a click into a signal.
class PopupLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit PopupLineEdit(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// Paints every list item centred.
class ComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

struct ButtonFace;

class ComBoxBtn : public QComboBox
{
    Q_OBJECT
public:
    explicit ComBoxBtn(QWidget *parent = nullptr);

    void setImages(const QString &normal, const QString &hover);
    // A drop-down's face (ButtonFace.h): its normal and hover images.
    void setFace(const ButtonFace &face);
    bool isHovered() const { return m_hover; }
    PopupLineEdit *popupLineEdit() const { return m_lineEdit; }
    // The list gets its centring delegate before it first shows: setting
    // one earlier would build the whole pop-up with the combo.
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void popupTop();

protected:
    void changeEvent(QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hover = false;
    QPixmap m_normalImage;
    QPixmap m_hoverImage;
    PopupLineEdit *m_lineEdit = nullptr;
    bool m_delegateSet = false;
    bool m_fontChangePending = false; // a font change the list has not had
    mutable bool m_sizeHintGiven = false;
    bool m_hintsStale = false;        // a change since the hints were given
    QFont m_listFont;                 // the box's font as the list's view has it
    bool m_listFontGiven = false;

    void placeEditField();
    void giveListFont();
    void renewSizeHints();
};
