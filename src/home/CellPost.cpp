#include "CellPost.h"

#include <core/AppSetting.h>

#include <views/ViewStyle.h>

#include <platform/FlatLook.h>
#include <platform/ImageView.h>

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

CellPost::CellPost(QWidget *parent)
    : PostCell(parent)
{
    setObjectName(Identifier);
    lbl_title()->setObjectName(QStringLiteral("lbl_title"));
    img_pic()->setObjectName(QStringLiteral("img_pic"));
    img_pic()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    img_pic()->setMinimumHeight(60);
    lbl_title()->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(img_pic(), 1);
    layout->addWidget(lbl_title());

    // Title in the app font at 12 and the cell colours, corners rounded.
    const AppSetting apps;
    apps.setAllFonts(lbl_title(), 12);
    // Room for two lines of the title; the picture takes the rest.
    lbl_title()->setFixedHeight(2 * QFontMetrics(lbl_title()->font()).lineSpacing() + 2);
    platform::FlatLook card;
    card.background = apps.getColor(ColorKey::ProductCellBg);
    card.radius = 2;
    card.applyTo(this);
    ViewStyle::setTextColor(lbl_title(), apps.getColor(ColorKey::ProductCellTitleText));
}
