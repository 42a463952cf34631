/*
 * Sets the post cell's picture at 120 by 80 with rounded corners and puts its title beside it,
 * taking all the width left, with the app fonts at 14.
 */
#include "CellBlogPost.h"

#include <core/AppSetting.h>

#include <platform/ImageView.h>

#include <QHBoxLayout>
#include <QLabel>

CellBlogPost::CellBlogPost(QWidget *parent)
    : PostCell(parent)
{
    setObjectName(Identifier);
    title()->setObjectName(QStringLiteral("title"));
    img()->setObjectName(QStringLiteral("img"));
    img()->setFixedSize(120, 80);
    img()->setCornerRadius(4);
    title()->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(12);
    layout->addWidget(img());
    layout->addWidget(title(), 1);

    AppSetting().setAllFonts(this, 14);
}
