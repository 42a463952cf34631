/*
 * Lays out a side-menu row right to left, so the 26 by 26 icon sits at the right edge and the
 * title wraps across the rest in the menu text colour.
 */
#include "CellRightMenu.h"

#include "ShopNames.h"
#include <core/AppSetting.h>

#include <platform/ImageView.h>

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {
// The room above and below a title that wraps.
constexpr int kTitlePadding = 6;
} // namespace

CellRightMenu::CellRightMenu(QWidget *parent)
    : platform::CollectionViewCell(parent)
    , m_imgIcon(new platform::ImageView(this))
    , m_lblTitle(new QLabel(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_imgIcon->setObjectName(QStringLiteral("img_icon"));
    m_imgIcon->setFixedSize(26, 26);
    m_imgIcon->setContentMode(platform::ImageView::ContentMode::AspectFit);
    m_lblTitle->setObjectName(QStringLiteral("lbl_title"));
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_lblTitle->setWordWrap(true);
    shopnames::readFromTheRight(m_lblTitle);
    QPalette pal = m_lblTitle->palette();
    pal.setColor(QPalette::WindowText, AppSetting().getColor(ColorKey::MenuText));
    m_lblTitle->setPalette(pal);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, kTitlePadding, 12, kTitlePadding);
    layout->setSpacing(10);
    layout->addWidget(m_imgIcon);
    layout->addWidget(m_lblTitle, 1);
}

void CellRightMenu::prepareForReuse()
{
    // Only the text is cleared; the icon keeps its picture until it is set again.
    m_lblTitle->clear();
}

int CellRightMenu::heightForWidth(int width) const
{
    // Never shorter than RowHeight: a one-line title keeps the row at 48, and only a wrapped title
    // whose layout asks for more makes it taller.
    return std::max(RowHeight, platform::CollectionViewCell::heightForWidth(width));
}
