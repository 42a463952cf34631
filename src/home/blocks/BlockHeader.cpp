#include "BlockHeader.h"

#include <core/AppSetting.h>
#include <views/LoadStateView.h>
#include <views/ViewStyle.h>

#include <platform/CollectionView.h>
#include <platform/FitLabel.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

BlockHeader::Views BlockHeader::build(QWidget *block, const QString &moreTitle, int headerHeight)
{
    Views views;
    // One line in the header's height: a long title is drawn smaller, and elided only when it
    // still does not fit beside the more button. It is drawn in the block's direction, right to
    // left also when it starts with a Latin word.
    views.title = new platform::FitLabel(block);
    views.title->setObjectName(QStringLiteral("lbl_title"));
    views.title->setTextFormat(Qt::PlainText); // the shop's words
    if (!moreTitle.isEmpty()) {
        views.more = new QPushButton(moreTitle, block);
        views.more->setObjectName(QStringLiteral("btn_more"));
        views.more->setFocusPolicy(Qt::NoFocus);
    }
    views.panel = new QWidget(block);
    views.panel->setObjectName(QStringLiteral("view_bg"));
    views.items = new platform::CollectionView(block);
    views.items->setObjectName(QStringLiteral("collectionV"));
    views.items->setBackgroundColor(Qt::transparent);
    views.state = new LoadStateView(views.items);

    views.header = new QHBoxLayout;
    views.header->setContentsMargins(4, 0, 4, 0);
    views.header->addWidget(views.title, 1);
    if (views.more)
        views.header->addWidget(views.more);
    auto *body = new QGridLayout;
    body->setContentsMargins(0, 0, 0, 0);
    // The panel lies behind the items.
    body->addWidget(views.panel, 0, 0);
    body->addWidget(views.items, 0, 0);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(views.header);
    column->addLayout(body, 1);
    views.title->setFixedHeight(headerHeight);
    if (views.more)
        views.more->setFixedHeight(headerHeight - 6);

    const AppSetting apps;
    apps.setAllFonts(views.title, 15);
    QPalette titlePalette = views.title->palette();
    titlePalette.setColor(QPalette::WindowText, apps.getColor(ColorKey::GeneralActionBarBg));
    views.title->setPalette(titlePalette);
    if (views.more) {
        apps.setAllFonts(views.more, 12);
        ViewStyle::setFlatButton(views.more, ColorKey::MoreButtonBg, ColorKey::MoreButtonText, 5,
                                 10);
    }
    QPalette panelPalette = views.panel->palette();
    panelPalette.setColor(QPalette::Window, apps.getColor(ColorKey::ProductCellBg));
    views.panel->setPalette(panelPalette);
    views.panel->setAutoFillBackground(true);
    return views;
}

int BlockHeader::height(const QWidget *block, const Views &views, int full)
{
    const LoadStateView::State state = views.state->state();
    // Nothing to show (yet): the block says so in a row's height, not a screen of blank.
    const bool collapsed =
        views.items->numberOfItems() == 0 &&
        (state == LoadStateView::State::Failed || state == LoadStateView::State::Empty ||
         (state == LoadStateView::State::Loading && block->height() < full));
    return collapsed ? std::min(full, RowHeight) : full;
}
