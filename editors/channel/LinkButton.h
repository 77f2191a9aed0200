#pragma once
// LinkButton: the link button of an output strip. It shows the output's
// left/right link group as an image (LinkBtn_0 none, LinkBtn_1..3 a group)
// and, when clicked, runs a menu: cancel the link, the default pairs
// (1-2, 3-4, 5-6) or one of three coloured groups. The choice goes through
// the edit path; linkClicked() follows every choice. The menu is built
// when it is first needed. GUI thread only.

#include <QPixmap>
#include <QPushButton>
#include <QVector>

class QAction;
class QLabel;
class QMenu;

// A row of the link menu: one centred label on its colour.
class LinkBtnMenuItem : public QWidget
{
    Q_OBJECT
public:
    LinkBtnMenuItem(const QString &text, const QString &colour, QWidget *parent = nullptr);
    void setText(const QString &text);

private:
    QLabel *m_Label = nullptr;
};

class LinkButton : public QPushButton
{
    Q_OBJECT

public:
    explicit LinkButton(QWidget *parent = nullptr);

    void setRouteID(int route);
    int routeID() const { return m_Route; }
    void retranslate();

    // The menu, built on first use.
    QMenu *menu();
    // The image index painted for the output's group; -1 when the stored
    // group has no image.
    int shownImage() const;

signals:
    void linkClicked();

public slots:
    void Slot_LinkButtonClicked();
    void LinkBtn_Map_Changed(QAction *actID);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildMenu();

    static constexpr int kImageCount = 8;
    static constexpr int kRowCount = 5;
    QPixmap m_Images[kImageCount];
    QPixmap m_Scaled;
    int m_ScaledIndex = -1;
    QString m_CancelText;
    QString m_DefaultText;
    QMenu *m_Menu = nullptr;
    QVector<LinkBtnMenuItem *> m_Rows;
    int m_Route = 0;
};
