#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Readings of an order record as the shop sends it ({"id", "order_key", "status",
// "date_created", "shipping", amounts, "payment_details", "items", ...}).
class OrderRecord final
{
public:
    OrderRecord() = delete;

    // The order key with every "wc_order_" removed: what the customer sees as the tracking
    // code, what saved entries keep and what the lookup sends.
    [[nodiscard]] static QString trackingCode(const QString &orderKey);

    // The status as the order detail writes it ("completed": "تکمیل شده"); any other status
    // as it comes.
    [[nodiscard]] static QString detailStatusText(const QString &status);
    // The status as the order history writes it ("completed": "انجام شده").
    [[nodiscard]] static QString historyStatusText(const QString &status);

    // Paid outside the shop's payment page: bank transfer, cheque, cash on delivery.
    [[nodiscard]] static bool isOfflineMethod(const QString &methodId);
    // The record's "payment_details" "method_id".
    [[nodiscard]] static QString methodId(const QJsonValue &record);

    // The creation time, "date_created" read as seconds since 1970, as a Persian date; the
    // empty text for a missing or unreadable time.
    [[nodiscard]] static QString persianDate(const QJsonValue &record);

    // The order of a lookup's result: the record itself, or the first of a list; an empty
    // object when the result holds no order (missing, empty, or of another kind).
    [[nodiscard]] static QJsonObject foundOrder(const QJsonValue &orders);
};
