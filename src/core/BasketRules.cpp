#include "BasketRules.h"

#include "BasketStore.h"
#include "ModulesManager.h"
#include "ObjProduct.h"
#include "ShopTimeSchedule.h"
#include "Toasts.h"

#include <algorithm>

namespace {

// Units stored for one (product, variation) pair.
qint64 lineQuantity(int productId, int variationId)
{
    for (const QJsonValue &text : BasketStore::getBasket()) {
        const BasketStore::BasketLine line = BasketStore::readBasketLine(text);
        if (line.valid && line.product_id == productId && line.variation_id == variationId)
            return std::max(line.quantity, 0);
    }
    return 0;
}

bool sellingTimeAllows(const ObjProduct &product)
{
    return !ModulesManager::shopTimeEnabled() || shoptime::categoriesOpen(product.categories);
}

// The toast of a refusal; false, for the caller to return.
bool refuse(const QString &text)
{
    Toasts::show(text);
    return false;
}

} // namespace

bool BasketRules::basketAdd(const ObjProduct &product, int variationId)
{
    if (!sellingTimeAllows(product))
        return refuse(OutOfTimeText);
    const qint64 units = BasketStore::ProductQBasket(product.id); // all variations together
    // Any unit already in the basket rules out another one, whichever variation it is of.
    if (product.sold_individually && units >= 1)
        return refuse(SingleItemText);
    if (variationId != 0) {
        const auto variation = product.getVariation(variationId);
        if (!variation || !variation->checkMojodi(units + 1))
            return refuse(OutOfStockText);
    }
    if (!product.checkMojodi(units + 1))
        return refuse(OutOfStockText);
    BasketStore::ChangeBasket(1, product.id, variationId);
    return true;
}

bool BasketRules::basketSub(const ObjProduct &product, int variationId)
{
    BasketStore::ChangeBasket(-1, product.id, variationId);
    return true;
}

bool BasketRules::basketChange(const ObjProduct &product, int variationId, int count)
{
    // Fewer units of a line (1 or more) are always allowed, as the "-" button allows them one
    // at a time: a line that holds more than is left in stock can be lowered, not only removed.
    if (count >= 1 && count <= lineQuantity(product.id, variationId)) {
        BasketStore::ChangeBasketForce(count, product.id, variationId);
        return true;
    }
    if (!sellingTimeAllows(product))
        return refuse(OutOfTimeText);
    // Units of this product on the other lines (its other variations) stay as they are.
    const qint64 others = std::max<qint64>(
        BasketStore::ProductQBasket(product.id) - lineQuantity(product.id, variationId), 0);
    const qint64 total = others + std::max(count, 0);
    if (product.sold_individually && (count > 1 || (count >= 1 && total > 1)))
        return refuse(SingleItemText);
    if (count >= 1 && variationId != 0) {
        const auto variation = product.getVariation(variationId);
        if (!variation || !variation->checkMojodi(count))
            return refuse(OutOfStockText);
    }
    if (!product.checkMojodi(count >= 1 ? total : count))
        return refuse(OutOfStockText);
    BasketStore::ChangeBasketForce(count, product.id, variationId);
    return true;
}

bool BasketRules::basketRemove(const ObjProduct &product, int variationId)
{
    BasketStore::delfromBasket(product.id, variationId);
    return true;
}
