/*
 * Keeps the device's list of submitted orders in one preference array. append reads the whole
 * array, adds one entry and writes it back. entriesOf and contains read the array afresh on each
 * call, so they see every append at once.
 */
#include "SavedOrders.h"

#include <core/Json.h>
#include <core/PrefSetting.h>
#include <core/UserSetting.h>

#include <QJsonObject>

#include <algorithm>

void SavedOrders::append(qint64 orderId, const QString &trackingCode) const
{
    const UserSetting user;
    PrefSetting prefs;
    // The whole array is read and written back with one more entry. Earlier entries keep their
    // order, and the new one goes last.
    QJsonArray entries = prefs.ReadArrKey(PreferenceKey);
    // The order number is stored as text. The customer is 0 when nobody is logged in.
    entries.append(QJsonObject{
        {QStringLiteral("order_id"), QString::number(orderId)},
        {QStringLiteral("order_key"), trackingCode},
        {QStringLiteral("customer_id"), user.hasLogin() ? user.getUserID() : 0},
    });
    prefs.WriteArrKey(PreferenceKey, entries);
}

QJsonArray SavedOrders::entriesOf(qint64 customerId) const
{
    QJsonArray mine;
    // Non-object values are skipped. For example, a customer id of 0 yields only the guest
    // entries, in stored order.
    for (const QJsonValue &entry : PrefSetting().ReadArrKey(PreferenceKey)) {
        if (entry.isObject() &&
            json::integer64(entry, QStringLiteral("customer_id")) == customerId)
            mine.append(entry);
    }
    return mine;
}

bool SavedOrders::contains(qint64 orderId) const
{
    const QJsonArray entries = PrefSetting().ReadArrKey(PreferenceKey);
    // Matches on the order number alone, so entries of every customer count.
    return std::any_of(entries.begin(), entries.end(), [orderId](const QJsonValue &entry) {
        return json::integer64(entry, QStringLiteral("order_id")) == orderId;
    });
}
