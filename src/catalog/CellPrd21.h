#pragma once

#include "ProductCell.h"

// A wide row of the product list: picture at the start of the line, title and prices beside
// it.
class CellPrd21 final : public ProductCell
{
    Q_OBJECT
public:
    explicit CellPrd21(QWidget *parent = nullptr);
};
