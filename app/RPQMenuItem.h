#pragma once
// A row of a file list in a drop-down menu: the file's title, word-wrapped,
// with a small delete button; highlighted while the mouse is over it.
// No window places one yet.

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class RPQMenuItem : public QWidget
{
    Q_OBJECT

public:
    RPQMenuItem(QWidget *parent, const QString &text);

    QString text() const { return m_Text; }
    bool isHovered() const { return m_Hover; }

signals:
    void clicked(QString text);
    void delItem(QString text);

public slots:
    void On_Del_Item_Func();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_Text;
    bool m_Hover = false;
    QLabel *m_Title = nullptr;
    QPushButton *m_DelBtn = nullptr;
    QHBoxLayout *m_Layout = nullptr;
};
