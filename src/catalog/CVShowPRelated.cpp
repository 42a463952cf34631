/*
 * Shows related products as one horizontally scrolling row of product cells. A DSProduct source
 * feeds the collection view and reports taps back here as its delegate. setupList fetches the
 * products by id on this widget's request lane and, on success, hands the list to the source and
 * reloads; a load-state view over the collection shows the empty text and failures. A tapped
 * product leaves as productChosen.
 */
#include "CVShowPRelated.h"

#include <core/AppSetting.h>
#include <core/LInkMaker.h>

#include <views/LoadStateView.h>

#include <platform/CollectionView.h>
#include <platform/Window.h>

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The cells of the strip, as in the main page's product rows.
constexpr QSize ItemSize(140, 185);
} // namespace

CVShowPRelated::CVShowPRelated(QWidget *parent)
    : QWidget(parent)
    , m_ds(new DSProduct({}, this))
    , m_lblTitle(new QLabel(TitleText, this))
    , m_collectionV(new platform::CollectionView(this))
    , m_state(nullptr)
{
    setObjectName(QStringLiteral("CVShowPRelated"));
    setLayoutDirection(Qt::RightToLeft);
    // As wide as the screen at every size of the window.
    platform::Screen::whenSized(this, [this] {
        const int W = platform::Screen::width();
        // 0.637 of the width, rounded: a 375-pixel screen gives 238.875, so 239.
        setFixedSize(W, int(std::lround(0.637 * W)));
    });
    m_lblTitle->setObjectName(QStringLiteral("lbl_title"));
    m_collectionV->setObjectName(QStringLiteral("collectionV"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 0);
    column->setSpacing(4);
    column->addWidget(m_lblTitle);
    column->addWidget(m_collectionV, 1);
    // The load state lies over the collection and shows NoneText for an empty result.
    m_state = new LoadStateView(m_collectionV, NoneText);

    const AppSetting apps;
    m_collectionV->setBackgroundColor(Qt::transparent);
    apps.setAllFonts(m_lblTitle, 12);
    QPalette palette = m_lblTitle->palette();
    palette.setColor(QPalette::WindowText, apps.getColor(ColorKey::ProductTitleText));
    m_lblTitle->setPalette(palette);

    m_collectionV->setScrollDirection(platform::CollectionView::ScrollDirection::Horizontal);
    m_collectionV->setMinimumInteritemSpacing(0);
    m_collectionV->setMinimumLineSpacing(0);
    m_collectionV->setItemSize(ItemSize);
    m_ds->setDelegate(this);
    m_collectionV->setDataSource(m_ds);
    DSProduct::registerCells(m_collectionV, {1, 2});
}

CVShowPRelated::~CVShowPRelated()
{
    // Unhooked before the child view is destroyed, so it makes no calls into the deleted source.
    m_collectionV->setDataSource(nullptr);
}

void CVShowPRelated::setupList(const QString &ids)
{
    // The result callback stores the list in m_arr as well, since didSelectItem reads it from
    // there.
    DSProduct::fetch(this, LInkMaker().getProductsByID(ids), m_lane, m_state,
                     [this](const QList<ObjProduct> &products) {
                         m_arr = products;
                         m_ds->setArr(m_arr);
                         m_collectionV->reloadData();
                     });
}

void CVShowPRelated::didSelectItem(platform::CollectionView *view, int index)
{
    Q_UNUSED(view)
    if (index >= 0 && index < m_arr.size())
        emit productChosen(m_arr.at(index));
}
