/*
 * Lays out a row from right to left, with a 52 by 52 rounded picture and beside it a wrapped
 * plain-text title that takes the remaining width. On reuse only the title is cleared, so the
 * picture is left to the caller.
 */
#include "CellSubDomain.h"

#include <core/AppSetting.h>

#include <platform/ImageView.h>

#include <QHBoxLayout>
#include <QLabel>

CellSubDomain::CellSubDomain(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_imgIcon(new platform::ImageView(this))
    , m_lblTitle(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_imgIcon->setObjectName(QStringLiteral("imgIcon"));
    m_imgIcon->setFixedSize(52, 52);
    m_imgIcon->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_imgIcon->setCornerRadius(8);
    // The shop's name, as it stands.
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(AppSetting().getFont(18));
    m_lblTitle->setWordWrap(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(14);
    // In a right-to-left layout the first widget added, the picture, sits on the right.
    layout->addWidget(m_imgIcon);
    layout->addWidget(m_lblTitle, 1);
}

void CellSubDomain::prepareForReuse()
{
    m_lblTitle->clear();
}
