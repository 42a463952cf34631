#pragma once

#include "CategoryCell.h"

// The category browsers' row (theme 1): the picture on the leading side, then the caption.
class CellCat1 final : public CategoryCell
{
    Q_OBJECT
public:
    explicit CellCat1(QWidget *parent = nullptr);
};
