#pragma once

#include "ProductCell.h"

// The plain grid cell: picture on top, then title and prices.
class CellVertical final : public ProductCell
{
    Q_OBJECT
public:
    explicit CellVertical(QWidget *parent = nullptr);
};
