#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Reader of the settings document's "wallet" block (the top-up product and the top-up limits)
// and builder of the top-up's two request bodies. Stateless: every call reads the stored
// settings document again. Amounts are 64-bit; texts of digits read with saturation
// ("99999999999999999999" reads as the largest amount).
class WalletSetting final
{
public:
    // The block's value of the key; undefined when the document, the block or the key is
    // missing.
    [[nodiscard]] QJsonValue getValue(const QString &key) const;
    // "min_topup_amount" and "max_topup_amount" (missing: 0).
    [[nodiscard]] qint64 minChargeAmount() const;
    [[nodiscard]] qint64 maxChargeAmount() const;

    // One order item for a top-up of the price: {"product_id", "quantity" "1", "variation_id"
    // "", "price", "name"}; a key whose block value is missing is left out.
    [[nodiscard]] QJsonArray getItemsWallet(qint64 price) const;
    // "in=" and the JSON of {"items", "username", "password", "discount_module" "",
    // "customer_id"}, escaped for the shop's form decoding.
    [[nodiscard]] QString getPaymentParms(const QJsonArray &items) const;
    // The top-up order: {"items", "username", "password", "discount_module" (the module
    // switch), "customer_id", "payment_method", "payment_method_title", "set_paid" "false"}.
    [[nodiscard]] QJsonObject getSubmitRequest(const QJsonArray &items, const QString &methodId,
                                               const QString &methodTitle) const;
    // "in=" and the JSON of the top-up order, escaped for the shop's form decoding.
    [[nodiscard]] QString getSubmitParms(const QJsonArray &items, const QString &methodId,
                                         const QString &methodTitle) const;
    // "in=" and the JSON of a request, escaped for the shop's form decoding.
    [[nodiscard]] static QString body(const QJsonObject &request);

    // The amount of a balance reply: a decimal text, bare or as a JSON string ("12500.00");
    // none for anything else (an error object, an HTML page). The whole units, saturated.
    [[nodiscard]] static std::optional<qint64> balanceAmount(const std::optional<QString> &reply);
    // The balance reply without its quotes, for AppSetting::priceFormator; empty when it is no
    // balance.
    [[nodiscard]] static QString balanceText(const std::optional<QString> &reply);
};
