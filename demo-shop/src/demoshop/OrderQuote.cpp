#include "OrderQuote.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace demoshop {

namespace {

constexpr qint64 MaxLines = 200;
constexpr qint64 MaxQuantity = 1000000;
// The largest order the shop takes (far above any real basket); below it no sum of the quote
// can leave 64 bits.
constexpr qint64 MaxAmount = 1000000000000000;

bool add(qint64 a, qint64 b, qint64 &out)
{
    return !__builtin_add_overflow(a, b, &out);
}

bool multiply(qint64 a, qint64 b, qint64 &out)
{
    return !__builtin_mul_overflow(a, b, &out);
}

QString quoted(const QString &name)
{
    return QStringLiteral("«%1»").arg(name);
}

// The units a line may take of a counted stock item, and what it is called.
struct StockItem
{
    std::optional<qint64> stock; // none: not counted
    bool inStock = true;
    qint64 wanted = 0;
    QString name;
};

} // namespace

std::optional<qint64> wholeValue(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return qint64(number);
        return std::nullopt;
    }
    static const QRegularExpression digits(QStringLiteral("^\\s*[-+]?[0-9]{1,18}\\s*$"));
    if (value.isString() && digits.match(value.toString()).hasMatch())
        return value.toString().trimmed().toLongLong();
    return std::nullopt;
}

QString textValue(const QJsonValue &value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (const auto number = wholeValue(value); number && value.isDouble())
        return QString::number(*number);
    return {};
}

namespace {

// What the lines of a request ask of the shop: each counted stock item (by product id, or
// variation id for variations), the units of each sold-individually product over all lines,
// and whether a sum left the amounts the shop takes.
struct QuoteTally
{
    std::map<int, StockItem> stockItems;
    std::map<int, qint64> individually;
    bool tooLarge = false;
};

// Prices a line at the variation it names, or at its product when the product has none; the
// stock item it takes from, or none (and the problem in the quote).
StockItem *priceItemLine(OrderQuote &quote, OrderQuote::Line &line,
                         const Catalogue::Product &product, qint64 asked,
                         const Catalogue &catalogue, const Catalogue::UnitsTaken &taken,
                         QuoteTally &tally)
{
    StockItem *stock = nullptr;
    if (!product.variations.empty()) {
        const auto variation =
            std::find_if(product.variations.begin(), product.variations.end(),
                         [asked](const Catalogue::Variation &v) { return v.id == asked; });
        if (variation == product.variations.end()) {
            quote.itemProblems.append(
                QStringLiteral("گزینه‌های %1 را انتخاب کنید")
                    .arg(quoted(product.title)));
            return nullptr;
        }
        line.variationId = variation->id;
        line.price = variation->salePrice.value_or(variation->regularPrice);
        // The name the variation's record shows ("title - option, option").
        const QJsonObject record = catalogue.record(product, taken);
        for (const QJsonValue &v : record.value(QStringLiteral("variations")).toArray()) {
            if (v.toObject().value(QStringLiteral("id")).toInt() == variation->id)
                line.name = v.toObject().value(QStringLiteral("title")).toString();
        }
        stock = &tally.stockItems[variation->id];
        stock->stock = variation->stock;
        stock->inStock = variation->inStock;
    } else {
        if (asked != 0) {
            quote.itemProblems.append(
                QStringLiteral("%1 گزینه‌ای ندارد").arg(quoted(product.title)));
            return nullptr;
        }
        line.price = product.salePrice.value_or(product.regularPrice);
        stock = &tally.stockItems[product.id];
        stock->stock = product.stock;
        stock->inStock = product.inStock;
    }
    return stock;
}

// One item of the request: its line in the quote when it can be priced, a problem otherwise.
void quoteItemLine(OrderQuote &quote, const QJsonObject &item, const Catalogue &catalogue,
                   const Catalogue::UnitsTaken &taken, QuoteTally &tally)
{
    const auto productId = wholeValue(item.value(QStringLiteral("product_id")));
    const auto variationId = wholeValue(item.value(QStringLiteral("variation_id")));
    const auto quantity = wholeValue(item.value(QStringLiteral("quantity")));
    const Catalogue::Product *product = productId && *productId > 0 && *productId <= INT_MAX
                                            ? catalogue.product(int(*productId))
                                            : nullptr;
    if (!product) {
        quote.itemProblems.append(QStringLiteral("محصولی از سبد در فروشگاه پیدا نشد"));
        return;
    }
    if (!quantity || *quantity < 1 || *quantity > MaxQuantity) {
        quote.itemProblems.append(
            QStringLiteral("تعداد %1 درست نیست").arg(quoted(product->title)));
        return;
    }
    OrderQuote::Line line{product->id, 0, product->title, *quantity, 0, 0};
    StockItem *stock =
        priceItemLine(quote, line, *product, variationId.value_or(0), catalogue, taken, tally);
    if (!stock)
        return;
    if (line.price <= 0) {
        quote.itemProblems.append(
            QStringLiteral("قیمت %1 را از فروشگاه بپرسید").arg(quoted(product->title)));
        return;
    }
    stock->name = line.name;
    stock->wanted += line.quantity;
    if (product->soldIndividually)
        tally.individually[product->id] += line.quantity;
    if (!multiply(line.price, line.quantity, line.total) ||
        !add(quote.subtotal, line.total, quote.subtotal)) {
        tally.tooLarge = true;
        return;
    }
    quote.lines.push_back(line);
}

// What the lines ask against what the shop has: one unit of a sold-individually product, and
// no more of a counted item than standing orders leave.
void checkQuoteStock(OrderQuote &quote, const QuoteTally &tally, const Catalogue &catalogue,
                     const Catalogue::UnitsTaken &taken)
{
    for (const auto &[id, units] : tally.individually) {
        if (units > 1) {
            quote.itemProblems.append(
                QStringLiteral("از %1 فقط یک عدد می‌توان خرید")
                    .arg(quoted(catalogue.product(id)->title)));
        }
    }
    for (const auto &[id, item] : tally.stockItems) {
        if (item.wanted == 0)
            continue;
        if (!item.stock) {
            if (!item.inStock)
                quote.itemProblems.append(QStringLiteral("%1 موجود نیست").arg(quoted(item.name)));
            continue;
        }
        const auto held = taken.find(id);
        const qint64 left = *item.stock - (held == taken.end() ? 0 : held->second);
        if (left <= 0) {
            quote.itemProblems.append(QStringLiteral("%1 موجود نیست").arg(quoted(item.name)));
        } else if (item.wanted > left) {
            quote.itemProblems.append(
                QStringLiteral("از %1 فقط %2 عدد موجود است").arg(quoted(item.name)).arg(left));
        }
    }
}

// The coupon asked for, and what it takes off the subtotal when it applies to this cart.
void quoteCouponOf(OrderQuote &quote, const QJsonObject &request, const CheckoutRules &rules,
                   OrderQuote::CouponFrom couponFrom)
{
    if (couponFrom == OrderQuote::CouponFrom::CouponCode) {
        quote.couponCode = textValue(request.value(QStringLiteral("coupon_code")));
    } else {
        const QJsonObject first =
            request.value(QStringLiteral("coupon_lines")).toArray().at(0).toObject();
        quote.couponCode = textValue(first.value(QStringLiteral("code")));
    }
    if (quote.couponCode.isEmpty())
        return;
    const CheckoutRules::Coupon *coupon = rules.coupon(quote.couponCode);
    if (!coupon) {
        quote.couponProblem = QStringLiteral("کوپن %1 وجود ندارد").arg(quoted(quote.couponCode));
    } else if (auto refusal = CheckoutRules::couponRefusal(*coupon, quote.subtotal)) {
        quote.couponProblem = *refusal;
    } else {
        quote.coupon = coupon;
        quote.discount = CheckoutRules::couponDiscount(*coupon, quote.subtotal);
    }
}

// The payment method and the shipping rate chosen, when the province's zone offers them.
void quoteChoicesOf(OrderQuote &quote, const QJsonObject &request, const CheckoutRules &rules)
{
    quote.methodId = textValue(request.value(QStringLiteral("payment_method")));
    if (quote.zone->paymentMethods.contains(quote.methodId))
        quote.method = rules.method(quote.methodId);
    const QJsonObject shippingLine =
        request.value(QStringLiteral("shipping_lines")).toArray().at(0).toObject();
    quote.rateId = textValue(shippingLine.value(QStringLiteral("method_id")));
    for (const CheckoutRules::Rate &rate : quote.zone->rates) {
        if (rate.id == quote.rateId)
            quote.rate = &rate;
    }
}

} // namespace

OrderQuote OrderQuote::make(const QJsonObject &request, const Catalogue &catalogue,
                            const CheckoutRules &rules, const Catalogue::UnitsTaken &taken,
                            CouponFrom couponFrom)
{
    OrderQuote quote;

    // ---- Items and stock ----
    const QJsonArray items = request.value(QStringLiteral("items")).toArray();
    if (items.isEmpty())
        quote.itemProblems.append(QStringLiteral("سبد خرید خالی است"));
    if (items.size() > MaxLines)
        quote.itemProblems.append(QStringLiteral("تعداد اقلام سفارش بیش از حد است"));
    QuoteTally tally;
    for (qsizetype i = 0; i < items.size() && i < MaxLines; ++i)
        quoteItemLine(quote, items.at(i).toObject(), catalogue, taken, tally);
    if (quote.subtotal > MaxAmount)
        tally.tooLarge = true;
    checkQuoteStock(quote, tally, catalogue, taken);

    // ---- Province, coupon, tax ----
    quote.stateId = textValue(
        request.value(QStringLiteral("shipping")).toObject().value(QStringLiteral("state")));
    quote.zone = &rules.zoneFor(quote.stateId);
    quoteCouponOf(quote, request, rules, couponFrom);
    quote.tax = qint64(
        (static_cast<__int128>(quote.subtotal - quote.discount) * quote.zone->taxPercent + 50) /
        100);

    // ---- Payment and shipping choices ----
    quoteChoicesOf(quote, request, rules);

    if (tally.tooLarge)
        quote.itemProblems.append(QStringLiteral("مبلغ سفارش بیش از حد مجاز است"));
    return quote;
}

QStringList OrderQuote::orderProblems() const
{
    QStringList problems = itemProblems;
    if (!couponProblem.isEmpty())
        problems.append(couponProblem);
    if (!method)
        problems.append(QStringLiteral("روش پرداخت انتخاب شده برای این استان در دسترس نیست"));
    if (!zone->rates.empty() && !rate)
        problems.append(QStringLiteral("روش ارسال را انتخاب کنید"));
    return problems;
}

} // namespace demoshop
