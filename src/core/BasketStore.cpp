/*
 * Keeps the basket as a JSON array of line texts under the preference "basket" and answers queries
 * about it. Each change reads the whole array, finds the (product, variation) line, computes the
 * new quantity and writes the whole array back, so a change that fails to serialise leaves the
 * stored basket untouched. ChangeBasket and ChangeBasketForce both go through setLine and differ
 * only in how the new quantity follows from the old one.
 */
#include "BasketStore.h"

#include "Json.h"
#include "ParseData.h"
#include "PrefSetting.h"

#include <platform/Log.h>

#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

const QString kBasket = QStringLiteral("basket");

// The text of a line, as the JSON writer writes it.
QJsonValue lineText(int productId, int variationId, qint64 quantity)
{
    // Quantities above the int range are clamped to its maximum before they are written.
    const int units = int(std::min<qint64>(quantity, std::numeric_limits<int>::max()));
    const QJsonObject line{{QStringLiteral("product_id"), productId},
                           {QStringLiteral("variation_id"), variationId},
                           {QStringLiteral("quantity"), units}};
    const auto text = ParseData().dic2Json(line);
    // An undefined value tells callers the line could not be serialised.
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Undefined);
}

// Index of the first line of the pair, or -1.
qsizetype findLine(const QJsonArray &lines, int productId, int variationId)
{
    // A linear scan that stops at the first match; any later duplicate of the pair is never
    // touched.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BasketStore::BasketLine line = BasketStore::readBasketLine(lines.at(i));
        if (line.valid && line.product_id == productId && line.variation_id == variationId)
            return i;
    }
    return -1;
}

// Gives the pair's line the quantity: below 1 the line goes, a pair without a line gets one
// when the quantity is at least 1. Writes the whole array back when anything changed.
void setLine(int productId, int variationId, const std::function<qint64(qint64)> &newQuantity)
{
    PrefSetting pref;
    QJsonArray lines = pref.ReadArrKey(kBasket);
    const qsizetype i = findLine(lines, productId, variationId);
    // A pair without a line starts from quantity 0.
    const qint64 old = i < 0 ? 0 : BasketStore::readBasketLine(lines.at(i)).quantity;
    const qint64 quantity = newQuantity(old);
    if (i < 0) {
        // No line and a quantity below 1: nothing to store, and nothing is written.
        if (quantity < 1)
            return;
        const QJsonValue text = lineText(productId, variationId, quantity);
        if (text.isUndefined())
            return;
        lines.append(text);
    } else if (quantity < 1) {
        lines.removeAt(i);
    } else {
        const QJsonValue text = lineText(productId, variationId, quantity);
        if (text.isUndefined())
            return;
        lines.replace(i, text);
    }
    // Reached only when a line was added, replaced or removed.
    pref.WriteArrKey(kBasket, lines);
}

} // namespace

BasketStore::BasketLine BasketStore::readBasketLine(const QJsonValue &lineText)
{
    // Each stored element is a text that is parsed back into an object here.
    const QJsonValue line = ParseData().toDic(lineText);
    if (!line.isObject())
        return {};
    return {true, json::integer(line, QStringLiteral("product_id")),
            json::integer(line, QStringLiteral("variation_id")),
            json::integer(line, QStringLiteral("quantity"))};
}

QJsonArray BasketStore::getBasket()
{
    return PrefSetting().ReadArrKey(kBasket);
}

qint64 BasketStore::ProductQBasket(int productId)
{
    qint64 units = 0;
    for (const QJsonValue &text : getBasket()) {
        const BasketLine line = readBasketLine(text);
        if (line.valid && line.product_id == productId)
            units += std::max(line.quantity, 0);
    }
    return units;
}

void BasketStore::ChangeBasket(int step, int prID, int varID)
{
    // For example, an old quantity of 2 with step -3 gives -1, so the line is removed.
    setLine(prID, varID, [step](qint64 old) { return old + step; });
}

void BasketStore::ChangeBasketForce(int quantity, int prID, int varID)
{
    setLine(prID, varID, [quantity](qint64) { return qint64(quantity); });
}

void BasketStore::delfromBasket(int prID, int varID)
{
    PrefSetting pref;
    QJsonArray lines = pref.ReadArrKey(kBasket);
    const qsizetype i = findLine(lines, prID, varID);
    if (i < 0)
        return;
    // Logged only when a matching line exists and is about to be removed.
    platform::Log::write(QStringLiteral("EXIST!!!!!"));
    lines.removeAt(i);
    pref.WriteArrKey(kBasket, lines);
}

void BasketStore::emptyBasket()
{
    // Overwrites the key with an empty array rather than reading first.
    PrefSetting().WriteArrKey(kBasket, QJsonArray());
}
