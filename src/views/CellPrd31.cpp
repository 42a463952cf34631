/*
 * Lays out a product row as a column: the title, then picture and prices side by side, then the
 * divider. The picture gets three parts of the width to the prices' two, and that middle row takes
 * all spare height.
 */
#include "CellPrd31.h"

#include <platform/ImageView.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

CellPrd31::CellPrd31(QWidget *parent)
    : ProductCell(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(lbl_title());

    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    body->addWidget(img_pic(), 3);
    auto *prices = new QVBoxLayout;
    prices->addStretch(1);
    prices->addWidget(lbl_price_regular());
    prices->addLayout(makePriceLine());
    prices->addStretch(1);
    body->addLayout(prices, 2);
    column->addLayout(body, 1);
    column->addWidget(view_devider());

    lbl_title()->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    awakeFromNib(15);
}
