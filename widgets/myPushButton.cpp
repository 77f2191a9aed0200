/*
 * Implements the image button. setImages reads the normal and disabled faces at once and keeps the
 * hover and selected paths for stateImage to read on first paint, at the normal image's size.
 * paintEvent picks the face, pen colour and caption from the hover and selected flags. It falls
 * back to a window-coloured rectangle when neither a normal nor a disabled image is set, and draws
 * only the disabled face when disabled. enterEvent and leaveEvent set the hover flag and emit
 * mouseEntered and mouseLeaved, and the mouse overrides add right-click and double-click signals.
 */
#include "myPushButton.h"

#include "ButtonFace.h"
#include "FocusMark.h"
#include "SkinImages.h"
#include "UiGlobals.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>

// Loads an image and scales it by the UI factor from its own size.
static QPixmap loadScaled(const QString &path)
{
    QPixmap pm = skinImage(path);
    // Example: a 40 by 30 image at scale 1.5 becomes 60 by 45; with a fractional product
    // truncation can make a side one pixel smaller.
    if (!pm.isNull())
        pm = pm.scaled(int(pm.width() * g_UiScale), int(pm.height() * g_UiScale),
                       Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pm;
}

// Loads an image and scales it to the given size.
static QPixmap loadScaledTo(const QString &path, const QSize &size)
{
    QPixmap pm = skinImage(path);
    // KeepAspectRatio fits the image inside size, so an image of another shape comes out smaller
    // than the normal face on one side.
    if (!pm.isNull())
        pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pm;
}

myPushButton::myPushButton(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;}"));
    // Limits the process-wide QPixmapCache to 1 KB, for every widget and not only this button.
    QPixmapCache::setCacheLimit(1);
    trackKeyboardFocus();
}

void myPushButton::setImages(const QString &normal, const QString &hover, const QString &selected,
                             const QString &selectedHover, const QString &disabled,
                             const QString &disabledSelected)
{
    m_normalImage = loadScaled(normal);
    const QSize size = m_normalImage.size();
    // A button shows its normal face first: the others are read when drawn.
    m_hoverImage = m_selectedImage = m_selectedHoverImage = QPixmap();
    // An empty hover or selected path leaves that face null, so nothing is drawn in that state.
    m_hoverPath = hover;
    m_selectedPath = selected;
    // Example: setImages(n, h, s, "", d, "") gives selected-hover the selected path and
    // disabled-selected the disabled image.
    m_selectedHoverPath = selectedHover.isEmpty() ? selected : selectedHover;
    m_disabledImage = loadScaledTo(disabled, size);
    m_disabledSelectedImage = loadScaledTo(disabledSelected, size);
    if (m_disabledSelectedImage.isNull() && !m_disabledImage.isNull())
        m_disabledSelectedImage = m_disabledImage;
    setFixedSize(size);
}

void myPushButton::setFace(const ButtonFace &face)
{
    // With empty disabled paths the disabled faces are null, so a disabled button is drawn by the
    // state branches, with the disabled text colour when neither hovered nor selected.
    setImages(face.normal, face.hover, face.selected, face.selectedHover, QString(), QString());
}

const QPixmap &myPushButton::stateImage(QPixmap &image, QString &path)
{
    // Clearing the path makes each face load at most once until setImages supplies new paths; it
    // takes the normal image's size at that moment.
    if (!path.isEmpty()) {
        image = loadScaledTo(path, m_normalImage.size());
        path.clear();
    }
    return image;
}

void myPushButton::setDisabledImages(const QString &disabled, const QString &disabledSelected)
{
    // Unlike setImages these are scaled by the UI factor from their own size, and the widget is
    // fixed to the disabled image's size, replacing the size setImages set.
    m_disabledImage = loadScaled(disabled);
    m_disabledSelectedImage = loadScaled(disabledSelected);
    if (m_disabledSelectedImage.isNull() && !m_disabledImage.isNull())
        m_disabledSelectedImage = m_disabledImage;
    setFixedSize(m_disabledImage.size());
}

void myPushButton::setTexts(const QString &text, const QString &selectedText)
{
    m_text = text;
    // An empty selected text reuses the normal one.
    m_selectedText = selectedText.isEmpty() ? text : selectedText;
    update();
}

void myPushButton::setTextColors(const QColor &normal, const QColor &hover, const QColor &selected,
                                 const QColor &selectedHover)
{
    m_normalColor = normal;
    m_hoverColor = hover;
    m_selectedColor = selected;
    // An invalid selected-hover colour falls back to the hover colour.
    m_selectedHoverColor = selectedHover.isValid() ? selectedHover : hover;
    update();
}

void myPushButton::setDisabledTextColor(const QColor &color)
{
    m_disabledTextColor = color;
    update();
}

void myPushButton::setTextOffsetY(int offset)
{
    m_textOffsetY = offset;
    update();
}

void myPushButton::setTextOffsetX(int offset)
{
    m_textOffsetX = offset;
    update();
}

void myPushButton::setTextHeight(int height)
{
    m_textHeight = height;
    update();
}

void myPushButton::setTextPixelSize(int size)
{
    m_textPixelSize = size;
    update();
}

void myPushButton::setTextAlignLeft()
{
    m_alignLeft = true;
    update();
}

void myPushButton::setQuietWhenDisabled(bool quiet)
{
    // Only decides whether a disabled button still emits mouseEntered, so nothing is repainted.
    m_quietWhenDisabled = quiet;
}

void myPushButton::setBlank(bool blank)
{
    m_blank = blank;
    // A blank button is disabled with the arrow cursor and paints only the base QPushButton;
    // unblanking re-enables it but keeps the replaced style sheet.
    if (blank) {
        setCursor(Qt::ArrowCursor);
        setEnabled(false);
        setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    } else {
        setCursor(Qt::PointingHandCursor);
        setEnabled(true);
    }
    update();
}

void myPushButton::setSelected(bool selected, bool notify)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
    // With notify, mouseEntered is emitted even when the state did not change.
    if (notify)
        emit mouseEntered();
}

void myPushButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (m_blank)
        return;

    // The rectangle runs from (offset X, twice offset Y) to the right edge and to the text height,
    // or the bottom when that is 0; offsets 4 and 3 with height 40 on a 100-wide button give
    // corners (4, 6) and (100, 40).
    m_textRect = QRect(QPoint(m_textOffsetX, 2 * m_textOffsetY),
                       QPoint(width(), m_textHeight != 0 ? m_textHeight : height()));

    QPainter painter(this);
    if (m_normalImage.isNull() && m_disabledImage.isNull()) {
        painter.setPen(Qt::transparent);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRect(m_textRect);
        return;
    }

    // The face is centred: a 60-wide image on an 80-wide button starts at x 10.
    const QPixmap &reference = m_normalImage.isNull() ? m_disabledImage : m_normalImage;
    m_imageX = (width() - reference.width()) / 2;
    m_imageY = (height() - reference.height()) / 2;

    if (!isEnabled() && !m_disabledImage.isNull()) {
        painter.drawPixmap(m_imageX, m_imageY, m_selected ? m_disabledSelectedImage : m_disabledImage);
        return;
    }

    QFont f = font();
    // Text size follows the UI factor, never below 1 pixel: 12 at 1.5 gives 18.
    f.setPixelSize(qMax(1, int(m_textPixelSize * g_UiScale)));
    painter.setFont(f);
    // The QPushButton text is copied only while the caption is empty; once copied, later text
    // changes are not seen.
    if (m_text.isEmpty()) {
        m_text = text();
        m_selectedText = text();
    }

    const QPixmap *image;
    QColor pen;
    const QString *caption;
    // The four branches cover each pairing of hover and selected; the last is selected without
    // hover.
    if (!m_hover && !m_selected) {
        image = &m_normalImage;
        pen = isEnabled() ? m_normalColor : m_disabledTextColor;
        caption = &m_text;
    } else if (m_hover && !m_selected) {
        image = &stateImage(m_hoverImage, m_hoverPath);
        pen = m_hoverColor;
        caption = &m_text;
    } else if (m_hover && m_selected) {
        image = &stateImage(m_selectedHoverImage, m_selectedHoverPath);
        pen = m_selectedHoverColor;
        caption = &m_selectedText;
    } else {
        image = &stateImage(m_selectedImage, m_selectedPath);
        pen = m_selectedColor;
        caption = &m_selectedText;
    }

    painter.drawPixmap(m_imageX, m_imageY, *image);
    if (!caption->isEmpty()) {
        painter.setPen(pen);
        const int flags = m_alignLeft ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        painter.drawText(m_textRect, flags, *caption);
    }
    // The focus mark frames the face image, not the whole widget.
    if (hasKeyboardFocus(this))
        drawFocusMark(painter, QRect(QPoint(m_imageX, m_imageY), image->size()));
}

void myPushButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    // A disabled button never takes the hover state; it still emits mouseEntered unless
    // setQuietWhenDisabled(true) was called.
    if (!isEnabled()) {
        if (!m_quietWhenDisabled)
            emit mouseEntered();
        return;
    }
    m_hover = true;
    update();
    emit mouseEntered();
}

void myPushButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    // Leaving always clears hover and emits mouseLeaved, enabled or not.
    m_hover = false;
    update();
    emit mouseLeaved();
}

void myPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    // A right release emits the cursor position mapped to global coordinates, after the base
    // handler.
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(mapToGlobal(event->pos()));
}

void myPushButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPushButton::mouseDoubleClickEvent(event);
    // The base handler runs before doubleClicked is emitted for a left double-click.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
