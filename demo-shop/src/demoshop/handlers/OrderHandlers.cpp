// The shop's checkout and orders:
//
//   /?GET_pay_methods        POST in=<order request>  {"payment_methods": [{"id", "title",
//                                                     "description", "icon"}]} of the province
//   /?GET_shipping_methods   POST in=<order request>  {"rates": [{"id", "label", "cost"}], "kol",
//                                                     "discount", "tax", "payment"}
//   /?velmora_coupon         POST in=<order request with "coupon_code">
//                                                     {"success": true, "data": {"code",
//                                                     "amount", "id"}} or {"success": false,
//                                                     "msg"}
//   /?POST_order             POST in=<order request>  {"error": 1, "orders": record,
//                                                     "order_id", "order_key"} or
//                                                     {"error": -2, "msg"}
//   /?GET_order              POST in={"filter": {"customer_id"} or {"order_id": tracking code}}
//                                                     {"out": {"orders": [records] or record}}
//   /?GET_orderpay&order_id=N&order_key=K[&api_key=B]  the payment page (HTML)
//
// In strict mode (Options::strict) an order read answers only the order's customer, whose
// credentials come as HTTP Basic authorization (401 and WordPress's error object for anyone
// else): a customer's list, and a customer's order found by its tracking code. A guest's order
// has nobody to log in as: its tracking code (the order key) is what proves the right to it.
//
// Every amount is worked out here (OrderQuote): "kol" is the subtotal, "payment" the subtotal
// less the discount plus tax, without shipping. The payment page's own button (or the test
// hook "&demo_pay=1") pays a pending order, which then becomes "processing".
//
// Wallet: an order request whose only item is the settings' top-up product ("wallet" block)
// is a top-up. It is offered the online methods only and placed at the item's "price", which
// must lie within the block's limits, for the customer whose credentials it carries
// ("set_paid" is ignored); its amount goes into the wallet when the order is paid. An order
// request with "pay_from_wallet" true and the customer's credentials has as much of its total
// as the wallet holds paid from it; a wholly covered order is paid at once. Order records then
// carry "wallet_paid" and a fee line for it.
//
// Repeats: an order request with an "idempotency_key" that its customer (the request's
// "customer_id", 0 for a guest) used before is answered with the order placed then, exactly as
// the first success was ({"error": 1, "orders": record, ...}), and places nothing (OrderBook).
// A top-up's key is honoured the same way, once its credentials have named its customer.
#include "Families.h"

#include "demoshop/Authorization.h"
#include "demoshop/Catalogue.h"
#include "demoshop/CheckoutRules.h"
#include "demoshop/Customers.h"
#include "demoshop/OrderBook.h"
#include "demoshop/OrderQuote.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"
#include "demoshop/Wallet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace demoshop {

namespace {

struct Checkout
{
    std::unique_ptr<const CheckoutRules> rules;
    std::unique_ptr<OrderBook> book;
    std::string error;
};

using CheckoutHandler = std::function<Reply(const ShopRequest &, const Catalogue &,
                                            const CheckoutRules &, OrderBook &)>;

// Runs the handler with the catalogue, the checkout rules and the order book, or answers 500
// when the data folder lacks them.
Router::Handler withCheckout(Shop &shop, const std::shared_ptr<Checkout> &checkout,
                             CheckoutHandler handler)
{
    return [&shop, checkout, handler = std::move(handler)](const ShopRequest &request) {
        const Catalogue *catalogue = shop.catalogue();
        if (!catalogue)
            return Reply::error(500, "no catalogue: " + shop.catalogueError());
        if (!checkout->rules || !checkout->book)
            return Reply::error(500, "no checkout: " + checkout->error);
        return handler(request, *catalogue, *checkout->rules, *checkout->book);
    };
}

Reply json(const QJsonObject &object)
{
    return Reply::json(QJsonDocument(object));
}

// ---- The payment page ----

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString grouped(qint64 amount)
{
    QString digits = QString::number(amount);
    for (qsizetype at = digits.size() - 3; at > 0 && digits.at(at - 1).isDigit(); at -= 3)
        digits.insert(at, u',');
    return digits;
}

Reply page(const QString &title, const QString &body, int status = 200)
{
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"fa\" dir=\"rtl\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>%1</title>\n<style>\n"
            "body { font-family: \"Noto Sans Arabic\", Tahoma, sans-serif; background: #F4F6F9;"
            " color: #1F2937; margin: 0; padding: 24px; }\n"
            "main { max-width: 480px; margin: 0 auto; background: #fff; border-radius: 12px;"
            " padding: 24px; }\n"
            "h1 { font-size: 20px; color: #1E3A5F; }\n"
            "a.pay { display: block; text-align: center; background: #15803D; color: #fff;"
            " padding: 14px; border-radius: 8px; text-decoration: none; font-size: 18px; }\n"
            "</style>\n</head>\n<body>\n<main>\n<h1>%1</h1>\n%2</main>\n</body>\n</html>\n")
            .arg(escaped(title), body);
    Reply reply = Reply::content(html.toStdString(), "text/html; charset=utf-8");
    reply.status = status;
    return reply;
}

// The user name of an api_key: the Base64 text of "user$password". A "+" that arrived as a
// blank is read back as "+".
QString userOfApiKey(std::string key)
{
    for (char &c : key) {
        if (c == ' ')
            c = '+';
    }
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(key),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QString text = QString::fromUtf8(*decoded);
    const qsizetype dollar = text.indexOf(u'$');
    return dollar > 0 ? text.left(dollar) : QString();
}

Reply paymentPage(const ShopRequest &request, const CheckoutRules &rules, OrderBook &book,
                  Wallet &wallet)
{
    const auto id = wholeValue(QString::fromStdString(request.argument("order_id")));
    const QString key = QString::fromStdString(request.argument("order_key"));
    std::optional<QJsonObject> order = id ? book.byIdAndKey(*id, key) : std::nullopt;
    if (!order) {
        return page(QStringLiteral("سفارش پیدا نشد"),
                    QStringLiteral("<p>نشانی پرداخت درست نیست.</p>\n"), 404);
    }
    const QString title = QStringLiteral("پرداخت سفارش شماره %1").arg(*id);
    QString body;
    if (const QString user = userOfApiKey(request.argument("api_key")); !user.isEmpty())
        body += QStringLiteral("<p>خریدار: %1</p>\n").arg(escaped(user));
    const qint64 fromWallet = wallet.paidOf(*id);
    body += QStringLiteral("<p>مبلغ سفارش: <strong>%1 تومان</strong></p>\n")
                .arg(grouped(order->value(QStringLiteral("total")).toInteger() - fromWallet));
    if (fromWallet > 0) {
        body +=
            QStringLiteral("<p>پرداخت شده از کیف پول: %1 تومان</p>\n").arg(grouped(fromWallet));
    }

    const QString methodId = order->value(QStringLiteral("payment_details"))
                                 .toObject()
                                 .value(QStringLiteral("method_id"))
                                 .toString();
    const CheckoutRules::PaymentMethod *method = rules.method(methodId);
    if (!method || !method->isOnline())
        return page(title, body + QStringLiteral("<p>این سفارش پرداخت آنلاین ندارد.</p>\n"));

    if (request.argument("demo_pay") == "1" && book.markPaid(*id)) {
        wallet.creditTopUp(*id);
        return page(title, body + QStringLiteral("<p>پرداخت با موفقیت انجام شد. به برنامه "
                                                 "فروشگاه برگردید.</p>\n"));
    }
    if (order->value(QStringLiteral("status")).toString() != QLatin1String("pending"))
        return page(title, body + QStringLiteral("<p>این سفارش در انتظار پرداخت نیست.</p>\n"));
    body += QStringLiteral("<p>درگاه: %1</p>\n<a class=\"pay\" "
                           "href=\"/?GET_orderpay&amp;order_id=%2&amp;order_key=%3&amp;"
                           "demo_pay=1\">پرداخت</a>\n")
                .arg(escaped(method->title))
                .arg(*id)
                .arg(escaped(key));
    return page(title, body);
}

// ---- Replies ----

Reply paymentMethods(const std::vector<const CheckoutRules::PaymentMethod *> &offered)
{
    QJsonArray methods;
    for (const CheckoutRules::PaymentMethod *method : offered) {
        methods.append(QJsonObject{
            {QStringLiteral("id"), method->id},
            {QStringLiteral("title"), method->title},
            {QStringLiteral("description"), method->description},
            {QStringLiteral("icon"),
             method->icon.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(method->icon)},
        });
    }
    return json({{QStringLiteral("payment_methods"), methods}});
}

Reply shippingRates(const OrderQuote &quote)
{
    QJsonArray rates;
    for (const CheckoutRules::Rate &rate : quote.zone->rates) {
        rates.append(QJsonObject{{QStringLiteral("id"), rate.id},
                                 {QStringLiteral("label"), rate.label},
                                 {QStringLiteral("cost"), QString::number(rate.cost)}});
    }
    return json({{QStringLiteral("rates"), rates},
                 {QStringLiteral("kol"), quote.subtotal},
                 {QStringLiteral("discount"), quote.discount},
                 {QStringLiteral("tax"), quote.tax},
                 {QStringLiteral("payment"), quote.payment()}});
}

Reply couponResult(const OrderQuote &quote)
{
    if (!quote.coupon) {
        return json({{QStringLiteral("success"), false},
                     {QStringLiteral("msg"), quote.couponCode.isEmpty()
                                                 ? QStringLiteral("کد کوپن را وارد کنید")
                                                 : quote.couponProblem}});
    }
    return json({{QStringLiteral("success"), true},
                 {QStringLiteral("data"), QJsonObject{{QStringLiteral("code"), quote.coupon->code},
                                                      {QStringLiteral("amount"), quote.discount},
                                                      {QStringLiteral("id"), quote.coupon->id}}}});
}

Reply orderRefused(const QString &why)
{
    return json({{QStringLiteral("error"), -2}, {QStringLiteral("msg"), why}});
}

// ---- Wallet ----

struct WalletParts
{
    Shop &shop;
    std::shared_ptr<Customers> customers;
    std::shared_ptr<Wallet> wallet;
};

// True when the request's only item is the settings' top-up product.
bool isTopUp(const QJsonObject &request, const TopUpRules &topUp)
{
    const QJsonArray items = request.value(QStringLiteral("items")).toArray();
    return topUp.productId > 0 && items.size() == 1 &&
           wholeValue(items.at(0).toObject().value(QStringLiteral("product_id"))) ==
               topUp.productId;
}

// The customer whose user name and password the request carries, when it is the customer the
// request is for.
std::optional<Customer> requestingCustomer(const QJsonObject &request, Customers &customers)
{
    std::optional<Customer> customer =
        customers.byLogin(request.value(QStringLiteral("username")).toString().toStdString());
    if (!customer ||
        !customers.acceptsCredential(
            *customer, request.value(QStringLiteral("password")).toString().toStdString()) ||
        wholeValue(request.value(QStringLiteral("customer_id"))) != customer->id)
        return std::nullopt;
    return customer;
}

// The order record with what the wallet paid of it.
QJsonObject withWalletPart(QJsonObject order, Wallet &wallet)
{
    const qint64 paid = wallet.paidOf(order.value(QStringLiteral("id")).toInteger());
    if (paid > 0) {
        order.insert(QStringLiteral("wallet_paid"), paid);
        order.insert(
            QStringLiteral("fee_lines"),
            QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("پرداخت از کیف پول")},
                                   {QStringLiteral("total"), -paid}}});
    }
    return order;
}

Reply orderPlaced(const QJsonObject &order)
{
    return json({{QStringLiteral("error"), 1},
                 {QStringLiteral("orders"), order},
                 {QStringLiteral("order_id"), order.value(QStringLiteral("id"))},
                 {QStringLiteral("order_key"), order.value(QStringLiteral("order_key"))}});
}

Reply submitTopUp(const QJsonObject &in, const TopUpRules &topUp, const CheckoutRules &rules,
                  OrderBook &book, const WalletParts &parts)
{
    const std::optional<Customer> customer = requestingCustomer(in, *parts.customers);
    if (!customer)
        return orderRefused(QStringLiteral("برای شارژ کیف پول وارد حساب کاربری خود شوید"));
    const QJsonObject item = in.value(QStringLiteral("items")).toArray().at(0).toObject();
    const auto amount = wholeValue(item.value(QStringLiteral("price")));
    if (!amount || *amount < 1 || *amount < topUp.minimum)
        return orderRefused(QStringLiteral("حداقل میزان شارژ %1 است").arg(topUp.minimum));
    if (*amount > topUp.maximum)
        return orderRefused(QStringLiteral("حداکثر میزان شارژ %1 است").arg(topUp.maximum));
    const CheckoutRules::PaymentMethod *method =
        rules.method(textValue(in.value(QStringLiteral("payment_method"))));
    if (!method || !method->isOnline())
        return orderRefused(QStringLiteral(
            "کیف پول فقط با پرداخت آنلاین شارژ می‌شود"));
    // The request is the customer's own (its "customer_id" is the customer's): a repeat of its
    // key gets the top-up placed then, and puts nothing more into the wallet.
    const OrderBook::Placed placed =
        book.placeTopUp(in, int(topUp.productId), topUp.productTitle, *amount, *method);
    if (!placed.repeated) {
        parts.wallet->addTopUp(placed.order->value(QStringLiteral("id")).toInteger(), customer->id,
                               *amount);
    }
    return orderPlaced(*placed.order);
}

Reply submitOrder(const ShopRequest &request, const Catalogue &catalogue,
                  const CheckoutRules &rules, OrderBook &book, const WalletParts &parts)
{
    const QJsonDocument in = request.jsonArgument();
    if (!in.isObject())
        return orderRefused(QStringLiteral("درخواست سفارش خوانا نیست"));
    const TopUpRules topUp = topUpRules(parts.shop.settingsDocument());
    if (isTopUp(in.object(), topUp))
        return submitTopUp(in.object(), topUp, rules, book, parts);

    // In strict mode an order for a customer needs that customer's credentials (in the
    // request or as HTTP Basic authorization).
    const auto forCustomer = wholeValue(in.object().value(QStringLiteral("customer_id")));
    if (parts.shop.strictOrders() && forCustomer && *forCustomer > 0 &&
        !requestingCustomer(in.object(), *parts.customers)) {
        const std::optional<Customer> caller = authorizedCustomer(request, *parts.customers);
        if (!caller || caller->id != *forCustomer)
            return notAllowed();
    }

    // A repeat of an attempt gets the order it placed, as it is now, whatever else it says.
    if (const std::optional<QJsonObject> placed = book.byIdempotencyKey(in.object()))
        return orderPlaced(withWalletPart(*placed, *parts.wallet));

    std::optional<Customer> payer;
    if (in.object().value(QStringLiteral("pay_from_wallet")).toBool()) {
        payer = requestingCustomer(in.object(), *parts.customers);
        if (!payer) {
            return orderRefused(
                QStringLiteral("برای پرداخت از کیف پول وارد حساب کاربری خود شوید"));
        }
    }
    const OrderBook::Placed placed = book.place(in.object(), catalogue, rules);
    if (!placed.order)
        return orderRefused(placed.problems.join(u'\n'));
    QJsonObject order = *placed.order;
    if (placed.repeated)
        return orderPlaced(withWalletPart(order, *parts.wallet));
    if (payer) {
        const qint64 id = order.value(QStringLiteral("id")).toInteger();
        const qint64 total = order.value(QStringLiteral("total")).toInteger();
        if (parts.wallet->payOrder(id, payer->id, total) == total && total > 0)
            book.markPaidInFull(id);
        order = withWalletPart(
            *book.byIdAndKey(id, order.value(QStringLiteral("order_key")).toString()),
            *parts.wallet);
    }
    return orderPlaced(order);
}

// Whether the request may read the orders of this customer (0: a guest's order).
bool mayReadOrdersOf(qint64 customerId, const ShopRequest &request, const WalletParts &parts)
{
    if (!parts.shop.strictOrders() || customerId <= 0)
        return true;
    const std::optional<Customer> customer = authorizedCustomer(request, *parts.customers);
    return customer && customer->id == customerId;
}

// One order by its tracking code, or the customer's orders; nothing for an empty filter.
Reply orderQuery(const ShopRequest &request, OrderBook &book, const WalletParts &parts)
{
    const QJsonObject filter =
        request.jsonArgument().object().value(QStringLiteral("filter")).toObject();
    QJsonValue orders = QJsonArray();
    const QString code = textValue(filter.value(QStringLiteral("order_id")));
    const auto customer = wholeValue(filter.value(QStringLiteral("customer_id")));
    if (!code.isEmpty()) {
        if (auto order = book.byTrackingCode(code)) {
            if (!mayReadOrdersOf(order->value(QStringLiteral("customer_id")).toInteger(), request,
                                 parts))
                return notAllowed();
            orders = withWalletPart(*order, *parts.wallet);
        }
    } else if (customer) {
        if (!mayReadOrdersOf(*customer, request, parts))
            return notAllowed();
        QJsonArray records;
        for (const QJsonValue &order : book.byCustomer(*customer))
            records.append(withWalletPart(order.toObject(), *parts.wallet));
        orders = records;
    }
    return json({{QStringLiteral("out"), QJsonObject{{QStringLiteral("orders"), orders}}}});
}

} // namespace

void addOrderHandlers(Router &router, Shop &shop)
{
    auto checkout = std::make_shared<Checkout>();
    try {
        checkout->rules =
            std::make_unique<const CheckoutRules>(CheckoutRules::load(shop.options().dataDir));
        checkout->book = std::make_unique<OrderBook>(shop.database());
    } catch (const std::exception &error) {
        checkout->error = error.what();
    }

    WalletParts wallet{shop, std::make_shared<Customers>(shop.database()),
                       std::make_shared<Wallet>(shop.database())};

    // The quote of the order request in the body, with the stock of this moment.
    const auto quoted = [&shop](const ShopRequest &request, const Catalogue &catalogue,
                                const CheckoutRules &rules, OrderQuote::CouponFrom from) {
        return OrderQuote::make(request.jsonArgument().object(), catalogue, rules,
                                shop.database().unitsTaken(), from);
    };
    using From = OrderQuote::CouponFrom;

    router.add("GET_pay_methods",
               withCheckout(shop, checkout,
                            [quoted, &shop](const ShopRequest &request, const Catalogue &catalogue,
                                            const CheckoutRules &rules, OrderBook &) {
                                const OrderQuote quote =
                                    quoted(request, catalogue, rules, From::CouponLines);
                                std::vector<const CheckoutRules::PaymentMethod *> offered =
                                    rules.methodsFor(*quote.zone);
                                // A top-up is paid online, whatever the province.
                                if (isTopUp(request.jsonArgument().object(),
                                            topUpRules(shop.settingsDocument()))) {
                                    offered = rules.methodsFor(rules.zoneFor(QString()));
                                    std::erase_if(offered, [](const auto *method) {
                                        return !method->isOnline();
                                    });
                                }
                                return paymentMethods(offered);
                            }));
    router.add("GET_shipping_methods",
               withCheckout(shop, checkout,
                            [quoted](const ShopRequest &request, const Catalogue &catalogue,
                                     const CheckoutRules &rules, OrderBook &) {
                                return shippingRates(
                                    quoted(request, catalogue, rules, From::CouponLines));
                            }));
    router.add("velmora_coupon",
               withCheckout(shop, checkout,
                            [quoted](const ShopRequest &request, const Catalogue &catalogue,
                                     const CheckoutRules &rules, OrderBook &) {
                                return couponResult(
                                    quoted(request, catalogue, rules, From::CouponCode));
                            }));
    router.add("POST_order",
               withCheckout(shop, checkout,
                            [wallet](const ShopRequest &request, const Catalogue &catalogue,
                                     const CheckoutRules &rules, OrderBook &book) {
                                return submitOrder(request, catalogue, rules, book, wallet);
                            }));
    router.add("GET_order", withCheckout(shop, checkout,
                                         [wallet](const ShopRequest &request, const Catalogue &,
                                                  const CheckoutRules &, OrderBook &book) {
                                             return orderQuery(request, book, wallet);
                                         }));
    router.add("GET_orderpay", withCheckout(shop, checkout,
                                            [wallet](const ShopRequest &request, const Catalogue &,
                                                     const CheckoutRules &rules, OrderBook &book) {
                                                return paymentPage(request, rules, book,
                                                                   *wallet.wallet);
                                            }));
}

} // namespace demoshop
