#pragma once
// The stock button and slider of the forms-only yardstick that stand where
// the program's forms place its image button and image slider: a plain
// QPushButton and a plain QWidget, each setting the process-wide pixmap cache
// limit of 1 KB at its construction, as the program's image button and image
// slider do at theirs. No Q_OBJECT: to the style sheet and to Qt they are
// the stock classes themselves. bench_forms.cmake has the copied forms
// construct them (cmake/StockForm.cmake, STAND_INS).

#include <QPixmapCache>
#include <QPushButton>
#include <QWidget>

class StockLimitButton : public QPushButton
{
public:
    explicit StockLimitButton(QWidget *parent = nullptr) : QPushButton(parent)
    {
        QPixmapCache::setCacheLimit(1);
    }
};

class StockLimitSlider : public QWidget
{
public:
    explicit StockLimitSlider(QWidget *parent = nullptr) : QWidget(parent)
    {
        QPixmapCache::setCacheLimit(1);
    }
};
