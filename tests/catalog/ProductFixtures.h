/*
 * Builds the shop settings and the product records that the catalogue tests share. It also
 * provides a grid that shows products through DSProduct and a delegate that counts what the data
 * source reports. Tests call storeSettings before building cells, which then show prices with its
 * unit, dial its phone and colour unavailable products with it. Every product record starts as one
 * simple in-stock product and takes overrides member by member.
 */
#pragma once

// Products and shop settings shared by the catalogue tests.

#include <views/DSProduct.h>
#include <core/AppSetting.h>
#include <core/ObjProduct.h>

#include <platform/CollectionView.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>

#include "support/TestSupport.h"

namespace catalogtest {

// Tests expect a call-for-price tap to open tel: followed by exactly this number.
inline const QString kTell = QStringLiteral("02188776655");

// A settings document with the call-for-price marker "0", the shop's phone and the unit.
inline void storeSettings(const QString &defaultProductCell = QString())
{
    // The unavailable colour is written without a leading hash, and the tests compare it with
    // #9CA3AF.
    QJsonArray shopSetting{
        QJsonObject{{"key", "calltoprice_price"}, {"value", "0"}},
        QJsonObject{{"key", "calltoprice_tell"}, {"value", kTell}},
        QJsonObject{{"key", "DEFAULT_UNIT_APP"}, {"value", QStringLiteral("تومان")}},
        QJsonObject{{"key", colorKeyText(ColorKey::UnavailableProduct)}, {"value", "9CA3AF"}},
    };
    // This checks for null, not empty: a default QString leaves the key out, while an empty string
    // still stores it.
    if (!defaultProductCell.isNull())
        shopSetting.append(
            QJsonObject{{"key", "DEFAULT_PRODUCT_CELL"}, {"value", defaultProductCell}});
    AppSetting().UpdateSetting(
        QString::fromUtf8(QJsonDocument(QJsonObject{{"shop_setting", shopSetting}}).toJson()));
}

// A simple product in stock at 1,500,000, changed by the members given.
inline ObjProduct product(int id, const QJsonObject &changes = {})
{
    QJsonObject record{
        {"title", QStringLiteral("محصول %1").arg(id)},
        {"id", id},
        {"type", "simple"},
        {"on_sale", false},
        {"price", "1500000"},
        {"regular_price", "1500000"},
        {"sale_price", ""},
        {"managing_stock", false},
        {"in_stock", true},
        {"purchaseable", true},
        {"featured_src", ""},
        {"sold_individually", false},
    };
    // Each change replaces or adds one member, so callers can also set fields the base record
    // lacks, such as store.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    return ObjProduct::initWithDic(record);
}

inline ObjProduct inStock(int id)
{
    return product(id);
}
inline ObjProduct outOfStock(int id)
{
    return product(id, {{"in_stock", false}});
}
inline ObjProduct onSale(int id)
{
    // The sale price and price are 900000, under a regular price of 1200000.
    return product(id, {{"on_sale", true},
                        {"price", "900000"},
                        {"regular_price", "1200000"},
                        {"sale_price", "900000"}});
}
inline ObjProduct callForPrice(int id, bool stock = true)
{
    // A price of 0 equals the calltoprice_price marker stored above. By default the product is in
    // stock.
    return product(id, {{"price", "0"}, {"regular_price", "0"}, {"in_stock", stock}});
}

// A shown collection view drawn by a product data source.
struct ProductGrid
{
    // The cell type is set before the view gets the data source. All four known types are
    // registered, so any of them can be dequeued. The view is shown and pumped so that visible
    // cells exist when the constructor returns.
    explicit ProductGrid(const QList<ObjProduct> &products, int cellType,
                         QSize itemSize = QSize(160, 175), QSize viewSize = QSize(340, 400))
        : ds(products)
    {
        ds.setCellType(cellType);
        DSProduct::registerCells(&view, {1, 2, 21, 31});
        view.setItemSize(itemSize);
        view.setDataSource(&ds);
        view.resize(viewSize);
        view.show();
        testsupport::pump();
    }
    // The data source is detached before the members are destroyed. View is declared after ds, so
    // it goes first.
    ~ProductGrid() { view.setDataSource(nullptr); }

    DSProduct ds;
    platform::CollectionView view;
};

// Counts what the data source tells its owner.
struct CountingDelegate final : DSProductDelegate
{
    void endOfList() override { ++ends; }
    void basketChanged() override { ++basketChanges; }
    void didSelectItem(platform::CollectionView *, int index) override { selected = index; }
    int ends = 0;
    int basketChanges = 0;
    // It starts at -1 so that no selection can be told apart from index 0.
    int selected = -1;
};

} // namespace catalogtest
