#pragma once

#include "ProductCell.h"

// A wide row of the product list: a square picture at the start of the line, as tall as the
// row, with the title and prices beside it.
class CellPrd21 final : public ProductCell
{
    Q_OBJECT
public:
    explicit CellPrd21(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_texts;
};
