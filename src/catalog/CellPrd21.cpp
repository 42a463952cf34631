/*
 * Lays a product cell out as a row: the picture, then the title, a divider, the regular price and
 * the price line stacked beside it. The text labels align to the leading edge.
 */
#include "CellPrd21.h"

#include <platform/ImageView.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CellPrd21::CellPrd21(QWidget *parent)
    : ProductCell(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(8);
    // Stretches 1 and 2 give the picture a third of the spare width and the texts two thirds.
    row->addWidget(img_pic(), 1);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Equal stretches above and below centre the texts vertically.
    texts->addStretch(1);
    texts->addWidget(lbl_title());
    texts->addWidget(view_devider());
    texts->addWidget(lbl_price_regular());
    texts->addLayout(makePriceLine());
    texts->addStretch(1);
    row->addLayout(texts, 2);

    for (QLabel *label :
         {lbl_title(), lbl_price(), lbl_price_onsale(), lbl_price_regular(), lbl_namojod()})
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    awakeFromNib(15);
}
