#pragma once

#include "ProductCell.h"

// A large row of the product list: the title across the top, a big picture under it with the
// prices beside it.
class CellPrd31 final : public ProductCell
{
    Q_OBJECT
public:
    explicit CellPrd31(QWidget *parent = nullptr);
};
