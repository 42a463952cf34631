#include "CellRightMenu.h"

#include "ShopNames.h"
#include <core/AppSetting.h>

#include <platform/ImageView.h>

#include <QHBoxLayout>
#include <QLabel>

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
    shopnames::readFromTheRight(m_lblTitle);
    QPalette pal = m_lblTitle->palette();
    pal.setColor(QPalette::WindowText, AppSetting().getColor(ColorKey::MenuText));
    m_lblTitle->setPalette(pal);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(10);
    layout->addWidget(m_imgIcon);
    layout->addWidget(m_lblTitle, 1);
}

void CellRightMenu::prepareForReuse()
{
    m_lblTitle->clear();
}
