/*
 * Lays out a list cell from right to left, with an 80 by 80 rounded picture centred above a
 * wrapped, centred plain-text name that takes the remaining height. On reuse only the name is
 * cleared, so the picture stays until the caller sets a new one.
 */
#include "CellDemoApps.h"

#include <views/ViewStyle.h>

#include <platform/Fonts.h>
#include <platform/ImageView.h>

#include <QLabel>
#include <QVBoxLayout>

CellDemoApps::CellDemoApps(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_img(new platform::ImageView(this))
    , m_lbl(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_img->setObjectName(QStringLiteral("img"));
    m_img->setFixedSize(80, 80);
    m_img->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_img->setCornerRadius(16);
    // The shop's name, as it stands.
    m_lbl->setTextFormat(Qt::PlainText);
    m_lbl->setObjectName(QStringLiteral("lbl"));
    m_lbl->setFont(platform::Fonts::font(QStringLiteral("IRANSansMobileFaNum-Light"), 12));
    m_lbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lbl->setWordWrap(true);
    ViewStyle::setTextColor(m_lbl, QColor(0x21, 0x21, 0x21));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 4);
    layout->setSpacing(6);
    // The alignment keeps the fixed-size picture centred instead of stretched across the cell.
    layout->addWidget(m_img, 0, Qt::AlignHCenter);
    layout->addWidget(m_lbl, 1);
}

void CellDemoApps::prepareForReuse()
{
    m_lbl->clear();
}
