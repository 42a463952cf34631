#pragma once

#include <QJsonArray>
#include <QJsonValue>

// The basket as stored under preference "basket": one JSON text per (product, variation) pair,
// {"product_id", "variation_id" (0 for none), "quantity" (at least 1)}, in the order the pairs
// were first added. Every change reads the whole array and writes it back at once. The buying
// rules that decide a change are BasketRules'.
class BasketStore final
{
public:
    BasketStore() = delete;

    // One stored line as read back. A text that does not parse as an object is not valid and
    // reads as product 0, variation 0, quantity 0: it matches nothing and counts for nothing.
    struct BasketLine
    {
        bool valid = false;
        int product_id = 0;
        int variation_id = 0;
        int quantity = 0;
    };
    [[nodiscard]] static BasketLine readBasketLine(const QJsonValue &lineText);

    // The stored lines, as texts (empty when there are none).
    [[nodiscard]] static QJsonArray getBasket();
    // Units of a product over all its lines (all its variations together).
    [[nodiscard]] static qint64 ProductQBasket(int productId);
    // Changes the pair's line by a step; a line that falls below 1 goes, a pair without a line
    // gets one when the step is positive.
    static void ChangeBasket(int step, int prID, int varID);
    // Sets the pair's line to the quantity; below 1 the line goes.
    static void ChangeBasketForce(int quantity, int prID, int varID);
    // Removes the pair's line.
    static void delfromBasket(int prID, int varID);
    static void emptyBasket();
};
