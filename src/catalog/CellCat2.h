#pragma once

#include "CategoryCell.h"

// The category browsers' tile (theme 2, two columns): the picture, the caption under it.
class CellCat2 final : public CategoryCell
{
    Q_OBJECT
public:
    explicit CellCat2(QWidget *parent = nullptr);
};
