// The customers' wallets, on the wallet plug-in's WordPress REST paths:
//
//   GET /wp-json/wp/v2/current_balance/<id>   the balance as a JSON string ("12500.00"), or
//                                             bare (12500.00) with Options::bareBalance
//   GET /wp-json/wp/v2/wallet/<id>            the transactions, newest first: [{"type"
//                                             ("credit" or "debit"), "amount", "balance",
//                                             "date", "details"}]
//
// In strict mode (Options::strictWallet) a read answers only the customer whose user name
// and password (or Google account id) come as HTTP Basic authorization; anyone else gets 401
// and the plug-in's error object. Money goes in through a paid top-up order and out through
// an order paid from the wallet (OrderHandlers).
#include "Families.h"

#include "demoshop/Customers.h"
#include "demoshop/OrderQuote.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"
#include "demoshop/Wallet.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace demoshop {

namespace {

Reply restError(int status, const char *code, const QString &message)
{
    return Reply::json(
        QJsonDocument(QJsonObject{
            {QStringLiteral("code"), QString::fromLatin1(code)},
            {QStringLiteral("message"), message},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("status"), status}}}}),
        status);
}

// The customer of the path ("/wp-json/wp/v2/wallet/12" → 12); none for anything else.
std::optional<qint64> customerOfPath(const std::string &path, const std::string &prefix)
{
    const auto id = wholeValue(QString::fromStdString(path.substr(prefix.size())));
    if (!id || *id < 1)
        return std::nullopt;
    return id;
}

// The customer whose credentials the request's Basic authorization carries.
std::optional<Customer> authorized(const ShopRequest &request, Customers &customers)
{
    const std::string header = request.header("Authorization");
    constexpr std::string_view Scheme = "Basic ";
    if (header.size() <= Scheme.size() || header.compare(0, Scheme.size(), Scheme) != 0)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(header.substr(Scheme.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const qsizetype colon = decoded.decoded.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    const std::string user = decoded.decoded.left(colon).toStdString();
    const std::string password = decoded.decoded.mid(colon + 1).toStdString();
    std::optional<Customer> customer = customers.byLogin(user);
    if (!customer || !customers.acceptsCredential(*customer, password))
        return std::nullopt;
    return customer;
}

using WalletRead = std::function<Reply(qint64 customerId, Wallet &wallet)>;

Router::Handler walletRead(Shop &shop, const std::shared_ptr<Customers> &customers,
                           const std::shared_ptr<Wallet> &wallet, std::string prefix,
                           WalletRead read)
{
    return [&shop, customers, wallet, prefix = std::move(prefix),
            read = std::move(read)](const ShopRequest &request) {
        const auto id = customerOfPath(request.path, prefix);
        if (!id)
            return restError(404, "rest_no_route", QStringLiteral("No route was found"));
        if (shop.strictWallet()) {
            const std::optional<Customer> customer = authorized(request, *customers);
            if (!customer || customer->id != *id) {
                return restError(401, "rest_forbidden",
                                 QStringLiteral("Sorry, you are not allowed to do that."));
            }
        }
        return read(*id, *wallet);
    };
}

} // namespace

void addWalletHandlers(Router &router, Shop &shop)
{
    auto customers = std::make_shared<Customers>(shop.database());
    auto wallet = std::make_shared<Wallet>(shop.database());

    router.addPrefix(
        "/wp-json/wp/v2/current_balance/",
        walletRead(shop, customers, wallet, "/wp-json/wp/v2/current_balance/",
                   [&shop](qint64 id, Wallet &w) {
                       const std::string amount = walletAmount(w.balance(id)).toStdString();
                       return Reply::json(shop.options().bareBalance ? amount
                                                                     : "\"" + amount + "\"");
                   }));
    router.addPrefix(
        "/wp-json/wp/v2/wallet/",
        walletRead(shop, customers, wallet, "/wp-json/wp/v2/wallet/", [](qint64 id, Wallet &w) {
            return Reply::json(QJsonDocument(w.transactions(id)));
        }));
}

} // namespace demoshop
