/*
 * Builds a horizontal strip of products whose records arrive inside the main-page block itself, so
 * no request is made. The constructor takes the views from BlockHeader::build, keeps the title,
 * item view and header line, and connects a DSProduct data source over m_arr with this widget as
 * its delegate. setupList refills m_arr from the block's "value.products", passes the list to the
 * data source and reloads the view. Taps and basket changes come back through the delegate
 * methods.
 */
#include "CVOtherProduct.h"

#include "BlockHeader.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/Navigator.h>

#include <platform/CollectionView.h>
#include <platform/Log.h>
#include <platform/Window.h>

#include <QJsonArray>
#include <QLabel>

namespace {

constexpr int kBlockHeight = 225;
constexpr int kHeaderHeight = 30;
// The cells of the row (the row's own size, not the screen's).
constexpr QSize kRowItemSize(140, 185);

} // namespace

CVOtherProduct::CVOtherProduct(int poffset, QWidget *parent)
    : QWidget(parent)
{
    Q_UNUSED(poffset)
    setObjectName(QStringLiteral("CVOtherProduct"));
    // The width follows the screen width each time the screen reports a size, while the height
    // stays at kBlockHeight.
    platform::Screen::whenSized(this,
                                [this] { setFixedSize(platform::Screen::width(), kBlockHeight); });

    // A title over the row, no more button; the products come with the block, so the panel
    // and the load state stay hidden.
    m_views = BlockHeader::build(this, QString(), kHeaderHeight);
    m_views.panel->hide();
    m_lblTitle = m_views.title;
    m_collectionV = m_views.items;
    m_header = m_views.header;

    m_collectionV->setScrollDirection(platform::CollectionView::ScrollDirection::Horizontal);
    m_collectionV->setMinimumInteritemSpacing(0);
    m_collectionV->setMinimumLineSpacing(0);
    m_collectionV->setSectionInset({});
    m_collectionV->setItemSize(kRowItemSize);

    const AppSetting apps;
    apps.setAllFonts(m_lblTitle, 12);

    // setupList passes every new list through setArr before reloading.
    m_ds = new DSProduct(m_arr, this);
    m_ds->setDelegate(this);
    m_collectionV->setDataSource(m_ds);
    DSProduct::registerCells(m_collectionV, {1, 2});
}

CVOtherProduct::~CVOtherProduct()
{
    // Detaches m_ds from the view before this widget's teardown goes on.
    m_collectionV->setDataSource(nullptr);
}

QString CVOtherProduct::blockName() const
{
    return QStringLiteral("CVOtherProduct");
}

void CVOtherProduct::setupList(const QJsonObject &block)
{
    m_lblTitle->setText(json::text(block, QStringLiteral("title")));

    // Cleared first, so a malformed block leaves the strip empty instead of showing the previous
    // block's products.
    m_arr.clear();
    const QJsonValue value = block.value(QStringLiteral("value"));
    const QJsonValue products = json::member(value, QStringLiteral("products"));
    if (!value.isObject()) {
        platform::Log::write(
            QStringLiteral("%1: \"value\" is not an object, no products shown").arg(blockName()));
    } else if (!products.isArray()) {
        platform::Log::write(
            QStringLiteral("%1: \"value\" has no \"products\" list, no products shown")
                .arg(blockName()));
    } else {
        const QJsonArray records = products.toArray();
        // i counts over the whole array, so a log line names the element's place in the source
        // list. For example, a non-record at position 3 logs as product 3 even if earlier elements
        // were left out.
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (records.at(i).isObject()) {
                m_arr.append(ObjProduct::initWithDic(records.at(i)));
            } else {
                platform::Log::write(QStringLiteral("%1: product %2 is not a record, left out")
                                         .arg(blockName())
                                         .arg(i));
            }
        }
    }
    m_ds->setArr(m_arr);
    m_collectionV->reloadData();
}

void CVOtherProduct::basketChanged()
{
    emit basketCountChanged();
}

void CVOtherProduct::didSelectItem(platform::CollectionView *view, int index)
{
    Q_UNUSED(view)
    Navigator *navigator = Navigator::current();
    // Checked against m_arr, so a tap on an index that a later, shorter list no longer has opens
    // nothing.
    if (navigator && index >= 0 && index < m_arr.size())
        navigator->openProduct(this, m_arr.at(index));
}
