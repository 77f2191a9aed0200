#pragma once
// The lock overlay: a grey shade that the main window lays over the output
// strips and the EQ area while the device data are locked. Its bottom-left
// corner stays open, so the master-volume pane below it stays usable.

#include <QPolygon>
#include <QWidget>

class QGridLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

class NoPowerFrom : public QWidget
{
    Q_OBJECT

public:
    explicit NoPowerFrom(QWidget *parent = nullptr);

    void retranslate();
    // The shaded area, empty until the first paint.
    QPolygon shadePolygon() const { return m_Polygon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QGridLayout *gridLayout = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *labelPwtext = nullptr;
    QPolygon m_Polygon;
};
