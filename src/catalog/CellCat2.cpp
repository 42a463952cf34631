/*
 * Lays a category cell out as a tile: the picture, or the glyph in the same place, above a centred
 * caption.
 */
#include "CellCat2.h"

#include <core/AppSetting.h>

#include <platform/FitLabel.h>
#include <platform/ImageView.h>

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CellCat2::CellCat2(QWidget *parent)
    : CategoryCell(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 10);
    column->setSpacing(8);
    auto *picture = new QGridLayout;
    picture->addWidget(img(), 0, 0);
    picture->addWidget(allItemsGlyph(), 0, 0);
    // Stretch 1 gives the picture all the height the caption does not need.
    column->addLayout(picture, 1);
    column->addWidget(lbl(), 0);
    lbl()->setAlignment(Qt::AlignCenter);
    AppSetting().setAllFonts(lbl(), 12);
}
