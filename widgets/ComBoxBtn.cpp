#include "ComBoxBtn.h"

#include "ButtonFace.h"
#include "FocusMark.h"
#include "SkinImages.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>

PopupLineEdit::PopupLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void PopupLineEdit::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked();
}

void PopupLineEdit::mouseDoubleClickEvent(QMouseEvent *)
{
    // Neither selects a word nor opens the list a second time.
}

void ComboBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem centred(option);
    centred.displayAlignment = Qt::AlignCenter;
    QStyledItemDelegate::paint(painter, centred, index);
}

ComBoxBtn::ComBoxBtn(QWidget *parent)
    : QComboBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_lineEdit = new PopupLineEdit(this);
    m_lineEdit->setReadOnly(true);
    m_lineEdit->setAlignment(Qt::AlignCenter);
    // The face image lies under the line edit: let it show through.
    QPalette pal = m_lineEdit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_lineEdit->setPalette(pal);
    setLineEdit(m_lineEdit);
    connect(m_lineEdit, &PopupLineEdit::clicked, this, &ComBoxBtn::popupTop);
    setMaxVisibleItems(20);
    trackKeyboardFocus();
}

void ComBoxBtn::showPopup()
{
    if (!m_delegateSet) {
        setItemDelegate(new ComboBoxDelegate(this));
        m_delegateSet = true;
    }
    if (m_fontChangePending) {
        // The list is built now: it takes the font change it was spared.
        m_fontChangePending = false;
        QEvent change(QEvent::FontChange);
        QComboBox::changeEvent(&change);
    }
    renewSizeHints();
    giveListFont();
    QComboBox::showPopup();
}

QSize ComBoxBtn::sizeHint() const
{
    const_cast<ComBoxBtn *>(this)->renewSizeHints();
    m_sizeHintGiven = true;
    return QComboBox::sizeHint();
}

QSize ComBoxBtn::minimumSizeHint() const
{
    const_cast<ComBoxBtn *>(this)->renewSizeHints();
    m_sizeHintGiven = true;
    return QComboBox::minimumSizeHint();
}

void ComBoxBtn::renewSizeHints()
{
    // The combo box keeps the hints it computed until its own handling of
    // a style or font change drops them, and that handling builds the
    // list: the changes the box was spared are handed to it now, when the
    // hints are asked for again.
    if (!m_hintsStale)
        return;
    m_hintsStale = false;
    if (m_fontChangePending) {
        m_fontChangePending = false;
        QEvent change(QEvent::FontChange);
        QComboBox::changeEvent(&change);
    }
    QEvent change(QEvent::StyleChange);
    QComboBox::changeEvent(&change);
}

void ComBoxBtn::giveListFont()
{
    // The list's view sits in the pop-up, a window of its own: a style
    // sheet's font that the box (or its parent) got before the list was
    // built never reaches the view, which kept the application's font. So
    // the view takes the box's font as its own once it is polished (a rule
    // of the style sheet for the view itself still wins), again whenever
    // the box's font has changed since.
    QAbstractItemView *list = view();
    const QFont boxFont = font();
    if (m_listFontGiven && m_listFont == boxFont && m_listFont.resolve() == boxFont.resolve())
        return;
    list->ensurePolished();
    list->setFont(boxFont);
    m_listFont = boxFont;
    m_listFontGiven = true;
}

void ComBoxBtn::placeEditField()
{
    QResizeEvent resize(size(), size());
    QComboBox::resizeEvent(&resize);
}

void ComBoxBtn::changeEvent(QEvent *event)
{
    // The combo box answers a style change (the style sheet of setImages)
    // by asking its list for the delegate, and a font change (the style
    // sheet's font, given as the box is polished) by giving the list the
    // font; either builds the whole pop-up: a framed list view with scroll
    // bars, each styled. Before the list has ever been built there is
    // nothing of it to restyle; only the text field needs placing under
    // the new style or font, as a resize places it. A font change is handed
    // to the list when it first opens. Size hints given before the change
    // are renewed when they are next asked for (renewSizeHints).
    const bool listBuilt = findChild<QAbstractItemView *>() != nullptr;
    const QEvent::Type type = event->type();
    if (!listBuilt && (type == QEvent::StyleChange || type == QEvent::FontChange)) {
        if (type == QEvent::FontChange)
            m_fontChangePending = true;
        if (m_sizeHintGiven)
            m_hintsStale = true;
        QWidget::changeEvent(event);    // asks the layout for the hints again
        placeEditField();
        return;
    }
    QComboBox::changeEvent(event);
}

void ComBoxBtn::setImages(const QString &normal, const QString &hover)
{
    m_normalImage = skinImage(normal);
    m_hoverImage = skinImage(hover);
    if (!m_normalImage.isNull())
        setFixedSize(m_normalImage.size());
    setStyleSheet(QStringLiteral("QComboBox{background:transparent;padding:0;text-align:center;}"));
    update();
}

void ComBoxBtn::setFace(const ButtonFace &face)
{
    setImages(face.normal, face.hover);
}

void ComBoxBtn::popupTop()
{
    if (count() >= 2)
        showPopup();
}

void ComBoxBtn::enterEvent(QEvent *event)
{
    if (isEnabled()) {
        m_hover = true;
        update();
    }
    QComboBox::enterEvent(event);
}

void ComBoxBtn::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QComboBox::leaveEvent(event);
}

void ComBoxBtn::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (m_normalImage.isNull())
        return;
    const bool hovered = m_hover && isEnabled() && !m_hoverImage.isNull();
    QPainter painter(this);
    const QPixmap &face = hovered ? m_hoverImage : m_normalImage;
    painter.drawPixmap(0, 0, face);
    if (hasKeyboardFocus(this))
        drawFocusMark(painter, face.rect());
}
