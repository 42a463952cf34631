// The customers' wallets, on the wallet plug-in's WordPress REST paths:
//
//   GET /wp-json/wp/v2/current_balance/<id>   the balance as a JSON string ("12500.00"), or
//                                             bare (12500.00) with Options::bareBalance
//   GET /wp-json/wp/v2/wallet/<id>            the transactions, newest first: [{"type"
//                                             ("credit" or "debit"), "amount", "balance",
//                                             "date", "details"}]
//
// In strict mode (Options::strictWallet or Options::strict) a read answers only the customer
// whose user name and password (or Google account id) come as HTTP Basic authorization; anyone
// else gets 401 and the plug-in's error object. Money goes in through a paid top-up order and out
// through an order paid from the wallet (OrderHandlers).
#include "Families.h"

#include "demoshop/Authorization.h"
#include "demoshop/Customers.h"
#include "demoshop/OrderQuote.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"
#include "demoshop/Wallet.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace demoshop {

namespace {

// The customer of the path ("/wp-json/wp/v2/wallet/12" → 12); none for anything else.
std::optional<qint64> customerOfPath(const std::string &path, const std::string &prefix)
{
    const auto id = wholeValue(QString::fromStdString(path.substr(prefix.size())));
    if (!id || *id < 1)
        return std::nullopt;
    return id;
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
            const std::optional<Customer> customer = authorizedCustomer(request, *customers);
            if (!customer || customer->id != *id)
                return notAllowed();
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
