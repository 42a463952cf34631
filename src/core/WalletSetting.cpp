/*
 * Reads the "wallet" block of the shared settings document and builds the two top-up request
 * bodies. getValue is the only path into the block; the limits and the top-up item are all read
 * through it. withWalletCustomer adds the items and the stored user's credentials to a request
 * object, and body wraps a request's JSON as an escaped "in=" form field. balanceText and
 * balanceAmount read a balance reply.
 */
#include "WalletSetting.h"

#include "Json.h"
#include "LInkMaker.h"
#include "ModulesManager.h"
#include "ParseData.h"
#include "ShopSettings.h"
#include "UserSetting.h"

#include <QJsonObject>

namespace {

// The object is taken by value so callers can pass a braced literal; the keys inserted here
// replace any same-named keys the argument already has.
QJsonObject withWalletCustomer(QJsonObject object, const QJsonArray &items)
{
    const UserSetting user;
    object.insert(QStringLiteral("items"), items);
    object.insert(QStringLiteral("username"), user.getUsername());
    object.insert(QStringLiteral("password"), user.getPassword());
    object.insert(QStringLiteral("customer_id"), user.getUserID());
    return object;
}

} // namespace

QJsonValue WalletSetting::getValue(const QString &key) const
{
    return json::member(json::member(ShopSettings::document(), QStringLiteral("wallet")), key);
}

qint64 WalletSetting::minChargeAmount() const
{
    return json::toInt64(getValue(QStringLiteral("min_topup_amount")));
}

qint64 WalletSetting::maxChargeAmount() const
{
    return json::toInt64(getValue(QStringLiteral("max_topup_amount")));
}

QJsonArray WalletSetting::getItemsWallet(qint64 price) const
{
    // "quantity" goes as the text "1" and "variation_id" as empty text, while "price" goes as a
    // number.
    QJsonObject item{{QStringLiteral("quantity"), QStringLiteral("1")},
                     {QStringLiteral("variation_id"), QString()},
                     {QStringLiteral("price"), price}};
    // Each pair maps an item key to the wallet block's key, so "name" takes the block's
    // "product_title". A key missing from the block is left out rather than sent as null.
    for (const auto &[key, blockKey] :
         {std::pair{QStringLiteral("product_id"), QStringLiteral("product_id")},
          std::pair{QStringLiteral("name"), QStringLiteral("product_title")}}) {
        const QJsonValue value = getValue(blockKey);
        if (!value.isUndefined())
            item.insert(key, value);
    }
    return QJsonArray{item};
}

QString WalletSetting::getPaymentParms(const QJsonArray &items) const
{
    // Here "discount_module" is empty text, whereas getSubmitRequest sends the module switch.
    return body(withWalletCustomer({{QStringLiteral("discount_module"), QString()}}, items));
}

QString WalletSetting::body(const QJsonObject &request)
{
    // When dic2Json gives no text, the body becomes "in=" followed by the escaped "{}".
    return QStringLiteral("in=") +
           LInkMaker::escape(ParseData().dic2Json(request).value_or(QStringLiteral("{}")),
                             LInkMaker::Escaping::FormBody);
}

QJsonObject WalletSetting::getSubmitRequest(const QJsonArray &items, const QString &methodId,
                                            const QString &methodTitle) const
{
    return withWalletCustomer(
        {{QStringLiteral("discount_module"), ModulesManager::discountEnabled()},
         {QStringLiteral("payment_method"), methodId},
         {QStringLiteral("payment_method_title"), methodTitle},
         {QStringLiteral("set_paid"), QStringLiteral("false")}},
        items);
}

QString WalletSetting::getSubmitParms(const QJsonArray &items, const QString &methodId,
                                      const QString &methodTitle) const
{
    return body(getSubmitRequest(items, methodId, methodTitle));
}

QString WalletSetting::balanceText(const std::optional<QString> &reply)
{
    const std::optional<json::NumberReply> number = json::numberReply(reply.value_or(QString()));
    return number ? number->digits : QString();
}

std::optional<qint64> WalletSetting::balanceAmount(const std::optional<QString> &reply)
{
    const QString text = balanceText(reply);
    // An empty digits text counts as no balance, so textToInt64 is never handed an empty string.
    if (text.isEmpty())
        return std::nullopt;
    return json::textToInt64(text);
}
