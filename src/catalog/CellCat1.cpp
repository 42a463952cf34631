/*
 * Lays a category cell out as a row: a square picture or glyph, then the caption taking the spare
 * width, then a grey chevron. The picture's side is worked out from the screen width once it is
 * known.
 */
#include "CellCat1.h"

#include <core/AppSetting.h>

#include <platform/FitLabel.h>
#include <platform/IconFont.h>
#include <platform/ImageView.h>
#include <platform/Window.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

CellCat1::CellCat1(QWidget *parent)
    : CategoryCell(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    // The picture and the all-items glyph share one square place.
    auto *picture = new QGridLayout;
    picture->addWidget(img(), 0, 0);
    // Both widgets sit in grid cell 0,0, and the cell's show methods keep only one of them
    // visible.
    picture->addWidget(allItemsGlyph(), 0, 0);
    img()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    allItemsGlyph()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addLayout(picture, 0);
    row->addWidget(lbl(), 1);
    auto *chevron = new QLabel(platform::IconFont::glyph(QStringLiteral("fa-angle-left")), this);
    chevron->setFont(platform::IconFont::font(18));
    QPalette grey = chevron->palette();
    grey.setColor(QPalette::WindowText, QColor(0xb0, 0xb0, 0xb0));
    chevron->setPalette(grey);
    row->addWidget(chevron, 0);
    lbl()->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    AppSetting().setAllFonts(this, 12);
    // A square picture as tall as the row (0.24 of the screen's width) allows.
    platform::Screen::whenSized(this, [this] {
        // The 16 is the row's top and bottom margins of 8 each. On a 360-wide screen, 360*0.24 =
        // 86.4 rounds to 86, giving a 70-pixel square. max(1) keeps the side positive on a tiny
        // width.
        const int side = std::max(1, int(std::lround(platform::Screen::width() * 0.24)) - 16);
        img()->setFixedSize(side, side);
        allItemsGlyph()->setFixedSize(side, side);
    });
}
