#include "CellPrd21.h"

#include <platform/ImageView.h>

#include <QGridLayout>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMargin = 6;
constexpr int kSpacing = 8;
// The picture never takes more than this part of the row's width.
constexpr qreal kLargestPictureShare = 0.45;

} // namespace

CellPrd21::CellPrd21(QWidget *parent)
    : ProductCell(parent)
    , m_texts(new QWidget(this))
{
    auto *texts = new QVBoxLayout(m_texts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addStretch(1);
    texts->addWidget(lbl_title());
    texts->addWidget(view_devider());
    texts->addWidget(lbl_price_regular());
    texts->addLayout(makePriceLine());
    texts->addStretch(1);

    for (platform::FitLabel *label :
         {lbl_title(), lbl_price(), lbl_price_onsale(), lbl_price_regular(), lbl_namojod()})
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    awakeFromNib(15);
}

void CellPrd21::resizeEvent(QResizeEvent *event)
{
    ProductCell::resizeEvent(event);
    // The picture is a square as tall as the row (within its share of the width) at the
    // leading side; the texts take the rest.
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int side =
        std::max(0, std::min(inner.height(), int(inner.width() * kLargestPictureShare)));
    const QRect picture(inner.left(), inner.top(), side, inner.height());
    const QRect texts(picture.right() + 1 + kSpacing, inner.top(),
                      std::max(0, inner.width() - side - kSpacing), inner.height());
    img_pic()->setGeometry(QStyle::visualRect(layoutDirection(), rect(), picture));
    m_texts->setGeometry(QStyle::visualRect(layoutDirection(), rect(), texts));
}
