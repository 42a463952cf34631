/*
 * Shows one level of a flat category list as a grid and serves as that grid's data source.
 * setUpViews builds the grid and picks the cell kind and size from the theme setting.
 * loadCategories then either uses the list it was handed or fetches it once. prepare() keeps the
 * records under m_parent in m_arrShow, and the grid reads m_arrShow plus the optional all-items
 * row. Taps are handed to the subclass's openCategory or openAllItems.
 */
#include "CategoryBrowser.h"

#include "CellCat1.h"
#include "CellCat2.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ShopRequest.h>

#include <views/LoadStateView.h>

#include <platform/Log.h>
#include <platform/Window.h>

#include <QVBoxLayout>

#include <cmath>

using platform::Log;

namespace {
// %1 takes the parent's name, filled in by allItemsTitle.
const QString AllItemsFormat = QStringLiteral("همه موارد %1");
} // namespace

CategoryBrowser::CategoryBrowser(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
}

CategoryBrowser::~CategoryBrowser()
{
    // The grid is a child widget and outlives this destructor's body, so it is detached here to
    // stop it calling back into a browser being torn down.
    if (m_colV)
        m_colV->setDataSource(nullptr);
}

void CategoryBrowser::setArrValue(const QVariant &arr)
{
    // An invalid or null value clears the list, so a later loadCategories fetches it.
    m_hasArr = arr.isValid() && !arr.isNull();
    m_arr = m_hasArr ? arr.toJsonArray() : QJsonArray();
}

QVariant CategoryBrowser::arrValue() const
{
    return m_hasArr ? QVariant(m_arr) : QVariant();
}

qint64 CategoryBrowser::idOf(const QJsonValue &record)
{
    return json::integer64(record, QStringLiteral("id"));
}

qint64 CategoryBrowser::parentOf(const QJsonValue &record)
{
    return json::integer64(record, QStringLiteral("parent"));
}

bool CategoryBrowser::hasChildren(qint64 id) const
{
    // The search covers the whole list, not only the shown records, so it works for any id.
    return std::any_of(m_arr.begin(), m_arr.end(),
                       [id](const QJsonValue &record) { return parentOf(record) == id; });
}

QString CategoryBrowser::allItemsTitle() const
{
    return AllItemsFormat.arg(m_parentName);
}

// ---- Loading ----

void CategoryBrowser::setUpViews()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_colV = new platform::CollectionView(this);
    m_colV->setObjectName(QStringLiteral("colV"));
    column->addWidget(m_colV);
    // The load-state view needs the grid, so it is made after m_colV exists.
    m_state = new LoadStateView(m_colV, EmptyText);
    m_colV->setBackgroundColor(QColor(0xee, 0xee, 0xee));
    initCollectionView();
}

void CategoryBrowser::initCollectionView()
{
    // Theme 2 draws two columns of tiles; 1 (and any value the app does not know) rows.
    m_cellType = json::toInt(AppSetting().getValue(QStringLiteral("category_them"))) == 2 ? 2 : 1;
    // The identifier registered here must match the one cellForItem dequeues with.
    if (m_cellType == 2)
        m_colV->registerCell(QStringLiteral("CellCat2"), [] { return new CellCat2; });
    else
        m_colV->registerCell(QStringLiteral("CellCat1"), [] { return new CellCat1; });
    m_colV->setMinimumInteritemSpacing(0);
    m_colV->setMinimumLineSpacing(1);
    m_colV->setSectionInset({});
    // Sizes for a 360-wide screen: theme 2 gives (359)*0.5 = 179.5, about 180 wide and 179.5*1.3 =
    // 233 tall; theme 1 gives 360 wide and 86.4, about 86 tall.
    platform::Screen::whenSized(this, [this] {
        const float W = float(platform::Screen::width());
        const float width = m_cellType == 2 ? (W - 1) * 0.5f : W;
        const float height = width * (m_cellType == 2 ? 1.3f : 0.24f);
        m_colV->setItemSize(QSize(int(std::lround(width)), int(std::lround(height))));
    });
    // The data source is set last, after the cells and sizes are ready.
    m_colV->setDataSource(this);
}

void CategoryBrowser::loadCategories()
{
    // A list handed in by an opener is used as it is; only a screen without one goes to the
    // network.
    if (m_hasArr)
        prepare();
    else
        fetch();
}

void CategoryBrowser::fetch()
{
    const QString categories = QStringLiteral("product_categories");
    // The loading state shows until the reply or the failure arrives.
    m_state->loading();
    ShopRequest::get(this, categoriesAddress())
        .expect(ReplyKind::object({}, {categories}))
        .send(
            [this, categories](const ShopReply &reply) {
                // Setting m_hasArr keeps later loadCategories calls from fetching again.
                m_arr = json::array(json::member(reply.json, categories));
                m_hasArr = true;
                Log::write(QStringLiteral("Count=%1").arg(m_arr.size()));
                prepare();
            },
            [this](const ShopFailure &failure) { m_state->failed(failure, [this] { fetch(); }); });
}

void CategoryBrowser::viewWillAppear()
{
    AppSetting().setNavigationStyle(this);
}

void CategoryBrowser::prepare()
{
    // The rows are rebuilt from the start each time, so prepare can run again after the list
    // changes.
    m_arrShow.clear();
    for (const QJsonValue &record : std::as_const(m_arr)) {
        if (record.isObject() && idOf(record) > 0 && parentOf(record) == m_parent)
            m_arrShow.append(record.toObject());
    }
    // The rows and the all-items flag are set before prepareTitle and reloadData, so both read the
    // new level.
    m_allItemsRow = showsAllItemsRow();
    prepareTitle();
    m_colV->reloadData();
    // The empty text appears only when there are no categories and no all-items row.
    m_state->loaded(m_arrShow.isEmpty() && !m_allItemsRow);
}

// ---- The grid ----

int CategoryBrowser::numberOfItems(platform::CollectionView *view)
{
    // Example: 3 categories with the all-items row give 4 items, and index 3 is the all-items row.
    Q_UNUSED(view)
    return int(m_arrShow.size()) + (m_allItemsRow ? 1 : 0);
}

platform::CollectionViewCell *CategoryBrowser::cellForItem(platform::CollectionView *view,
                                                           int index)
{
    auto *cell = view->dequeue<CategoryCell>(
        m_cellType == 2 ? QStringLiteral("CellCat2") : QStringLiteral("CellCat1"), index);
    if (!cell)
        return nullptr;
    // Any index past the categories is the all-items row, which is counted only when m_allItemsRow
    // is set.
    if (index >= m_arrShow.size()) {
        cell->showAllItems(allItemsTitle());
    } else {
        const QJsonObject &record = m_arrShow.at(index);
        cell->showCategory(json::text(record, QStringLiteral("name")),
                           LInkMaker::pictureUrl(json::text(record, QStringLiteral("image"))));
    }
    return cell;
}

void CategoryBrowser::didSelectItem(platform::CollectionView *view, int index)
{
    Q_UNUSED(view)
    if (index < 0)
        return;
    // The all-items row answers only at exactly index m_arrShow.size() and only while it is shown.
    if (index < m_arrShow.size()) {
        const QJsonObject &record = m_arrShow.at(index);
        openCategory(record, hasChildren(idOf(record)));
    } else if (m_allItemsRow && index == m_arrShow.size()) {
        openAllItems();
    }
}
