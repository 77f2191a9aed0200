#pragma once
// The image-drawn push button: one of six state images, with an optional text
// drawn over it in a colour chosen by the same state. Its selected state is its
// own, separate from QPushButton's checked state. While it has the keyboard
// focus it draws the focus mark over its face.

#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QString>

struct ButtonFace;

class myPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit myPushButton(QWidget *parent = nullptr);

    // Six image paths (skin prefix + base name, no extension needed). An empty
    // selected-hover path reuses the selected image; a missing
    // disabled-selected image reuses the disabled one. Fixes the widget's size
    // to the scaled normal image. The hover and selected images are read
    // when they are first drawn.
    void setImages(const QString &normal, const QString &hover, const QString &selected,
                   const QString &selectedHover, const QString &disabled,
                   const QString &disabledSelected);
    // The face of a kind of button (ButtonFace.h): its state images, no
    // disabled ones.
    void setFace(const ButtonFace &face);
    void setDisabledImages(const QString &disabled, const QString &disabledSelected);

    void setTexts(const QString &text, const QString &selectedText = QString());
    void setTextColors(const QColor &normal, const QColor &hover, const QColor &selected,
                       const QColor &selectedHover = QColor());
    void setDisabledTextColor(const QColor &color);
    void setTextOffsetY(int offset);
    void setTextOffsetX(int offset);
    void setTextHeight(int height);
    void setTextPixelSize(int size);
    void setTextAlignLeft();
    void setQuietWhenDisabled(bool quiet);
    void setBlank(bool blank);
    bool isBlank() const { return m_blank; }

    void setSelected(bool selected, bool notify = true);
    bool isSelected() const { return m_selected; }

    bool isHovered() const { return m_hover; }
    QString normalText() const { return m_text; }
    QString selectedText() const { return m_selectedText; }
    QRect textRect() const { return m_textRect; }
    QPoint imagePos() const { return QPoint(m_imageX, m_imageY); }

signals:
    void mouseEntered();
    void mouseLeaved();
    void rightButtonClicked(QPoint globalPos);
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A state image, read on first use at the normal image's size.
    const QPixmap &stateImage(QPixmap &image, QString &path);

    bool m_hover = false;
    bool m_selected = false;
    QString m_text;
    QString m_selectedText;
    QPixmap m_normalImage;
    QPixmap m_hoverImage;
    QPixmap m_selectedImage;
    QPixmap m_selectedHoverImage;
    // Paths of the state images not read yet (empty once read).
    QString m_hoverPath;
    QString m_selectedPath;
    QString m_selectedHoverPath;
    QPixmap m_disabledImage;
    QPixmap m_disabledSelectedImage;
    QColor m_normalColor{QStringLiteral("#000")};
    QColor m_hoverColor{QStringLiteral("#F00")};
    QColor m_selectedColor{QStringLiteral("#FFF")};
    QColor m_selectedHoverColor;
    QColor m_disabledTextColor{QStringLiteral("#434d57")};
    QRect m_textRect;
    int m_imageX = 0;
    int m_imageY = 0;
    bool m_blank = false;
    bool m_alignLeft = false;
    int m_textOffsetY = 0;
    int m_textOffsetX = 0;
    int m_textHeight = 0;
    int m_textPixelSize = 12;
    bool m_quietWhenDisabled = false;
};
