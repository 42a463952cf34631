/*
 * Uses the base class's picture-and-price column as it is, with no basket controls.
 */
#include "CellVertical.h"

#include <platform/ImageView.h>

#include <QVBoxLayout>

CellVertical::CellVertical(QWidget *parent)
    : ProductCell(parent)
{
    addPictureAndPriceColumn();
    awakeFromNib(12);
}
