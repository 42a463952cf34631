/*
 * Static readers for the shop's order records. They map status codes to display text, strip an
 * order key down to a tracking code, classify payment methods, and turn the creation time into a
 * Persian date.
 */
#include "OrderRecord.h"

#include <core/DVDateConverter.h>
#include <core/Json.h>

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QString statusText(const QString &status, const QString &completed)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("pending"), QStringLiteral("در انتظار پرداخت")},
        {QStringLiteral("cancelled"), QStringLiteral("کنسل شده")},
        {QStringLiteral("processing"), QStringLiteral("در حال انجام")},
        {QStringLiteral("on-hold"), QStringLiteral("در انتظار بررسی")},
        {QStringLiteral("refunded"), QStringLiteral("مسترد شده")},
    };
    // "completed" is the one status that the detail and history wordings treat differently, so
    // each caller passes its own text. An unknown status is returned as it came.
    if (status == QLatin1String("completed"))
        return completed;
    return texts.value(status, status);
}

} // namespace

QString OrderRecord::trackingCode(const QString &orderKey)
{
    // The key is copied first because remove changes the string it works on; "wc_order_abc" gives
    // "abc".
    return QString(orderKey).remove(QStringLiteral("wc_order_"));
}

QString OrderRecord::detailStatusText(const QString &status)
{
    return statusText(status, QStringLiteral("تکمیل شده"));
}

QString OrderRecord::historyStatusText(const QString &status)
{
    return statusText(status, QStringLiteral("انجام شده"));
}

bool OrderRecord::isOfflineMethod(const QString &methodId)
{
    return methodId == QLatin1String("bacs") || methodId == QLatin1String("cheque") ||
           methodId == QLatin1String("cod");
}

QString OrderRecord::methodId(const QJsonValue &record)
{
    return json::text(json::member(record, QStringLiteral("payment_details")),
                      QStringLiteral("method_id"));
}

QString OrderRecord::persianDate(const QJsonValue &record)
{
    const QJsonValue created = json::member(record, QStringLiteral("date_created"));
    // A missing, null or blank time is turned away before any conversion is attempted.
    if (created.isUndefined() || created.isNull() || json::toText(created).trimmed().isEmpty())
        return {};
    return DVDateConverter().convertFromNSDatetoString(
        QDateTime::fromSecsSinceEpoch(json::toInt64(created)));
}

QJsonObject OrderRecord::foundOrder(const QJsonValue &orders)
{
    // A list yields its first entry, and anything else is taken as the record itself.
    return json::object(orders.isArray() ? json::at(orders, 0) : orders);
}
