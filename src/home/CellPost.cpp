#include "CellPost.h"

#include <core/AppSetting.h>
#include <core/Helper.h>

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
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("CellPost { background-color: %1; border-radius: 2px; }"
                                 " QLabel#lbl_title { color: %2; background: transparent; }")
                      .arg(Helper::cssColor(apps.getColor(ColorKey::ProductCellBg)),
                           Helper::cssColor(apps.getColor(ColorKey::ProductCellTitleText))));
}
