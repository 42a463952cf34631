/*
 * Loads the checkout rules from three files, in this order: payment_methods.json,
 * shipping_zones.json, then coupons.json. Zones name payment methods by id, so methods must be
 * known first. Each entry is checked as it is read, and the first problem throws
 * CheckoutRulesError naming the file and the 1-based entry. load stores the province zones in file
 * order and then appends the one catch-all zone last, which zoneFor depends on. The coupon helpers
 * are static and work on a coupon and a subtotal alone.
 */
#include "CheckoutRules.h"

#include "demoshop/Shop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace demoshop {

namespace {

// This is the highest cost a shipping rate may have.
constexpr qint64 MaxRate = 1000000000;

[[noreturn]] void failRules(const QString &where, const QString &problem)
{
    throw CheckoutRulesError((where + QStringLiteral(": ") + problem).toStdString());
}

QJsonObject readDocument(const std::string &dataDir, const char *file)
{
    const QString where = QString::fromLatin1(file);
    const auto text = readFile(dataDir + "/" + file);
    if (!text)
        failRules(where, QStringLiteral("cannot be read"));
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(*text), &error);
    // A syntax error also yields no object, so its parser message appears in the brackets.
    if (!document.isObject())
        failRules(where, QStringLiteral("not a JSON object (%1)").arg(error.errorString()));
    return document.object();
}

QJsonArray listOf(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        failRules(where, QStringLiteral("\"%1\" must be a list").arg(key));
    return value.toArray();
}

QString textOf(const QJsonObject &object, const QString &key, const QString &where,
               bool required = true)
{
    const QJsonValue value = object.value(key);
    // A required text must be non-empty. An optional one may be absent, null or any text, empty
    // included. Anything else, such as a number or a required empty text, falls through to
    // failRules, which never returns.
    if (value.isString() && (!required || !value.toString().isEmpty()))
        return value.toString();
    if (!required && (value.isUndefined() || value.isNull()))
        return {};
    failRules(where, QStringLiteral("\"%1\" must be a text").arg(key));
}

// A whole amount of at least 0 (money is whole units of the currency).
qint64 amountOf(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return 0;
    // A member that is not a number reads as -1 and fails the check. Fractions fail the round
    // trip, so 5 gives 5 and 5.5 is refused. There is no upper bound here, so each caller caps its
    // own values.
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number != double(qint64(number)))
        failRules(where, QStringLiteral("\"%1\" must be a whole amount of at least 0").arg(key));
    return qint64(number);
}

QString entry(const char *file, qsizetype index)
{
    // The index is shown from 1, so the first element reads "coupons.json, entry 1".
    return QStringLiteral("%1, entry %2").arg(QString::fromLatin1(file)).arg(index + 1);
}

// One entry of payment_methods.json; its id must not be one of the methods read before it.
CheckoutRules::PaymentMethod paymentMethodOf(const QJsonObject &object, const QString &where,
                                             const CheckoutRules &rules)
{
    static const QStringList statuses = {QStringLiteral("pending"), QStringLiteral("on-hold"),
                                         QStringLiteral("processing")};
    // Members are set in declaration order, so the "status" text lands in orderStatus.
    CheckoutRules::PaymentMethod method{
        textOf(object, QStringLiteral("id"), where),
        textOf(object, QStringLiteral("title"), where),
        textOf(object, QStringLiteral("description"), where, false),
        textOf(object, QStringLiteral("icon"), where, false),
        textOf(object, QStringLiteral("status"), where)};
    if (!statuses.contains(method.orderStatus))
        failRules(where, QStringLiteral("\"status\" must be one of ") + statuses.join(u", "));
    // rules still holds only the methods read so far, so the second entry with a given id is the
    // one refused.
    if (rules.method(method.id))
        failRules(where, QStringLiteral("id \"%1\" is taken").arg(method.id));
    return method;
}

// A zone of "states": "*" serves every province that no other zone names.
bool coversEveryOtherProvince(const QJsonObject &zone)
{
    // Only the plain text "*" counts. A list holding "*" is an ordinary list of province ids.
    return zone.value(QStringLiteral("states")) == QJsonValue(QStringLiteral("*"));
}

// One entry of shipping_zones.json; its payment methods must be ones the rules know.
CheckoutRules::Zone zoneOf(const QJsonObject &object, const QString &where,
                           const CheckoutRules &rules)
{
    CheckoutRules::Zone zone;
    zone.name = textOf(object, QStringLiteral("name"), where);
    zone.taxPercent = amountOf(object, QStringLiteral("tax_percent"), where);
    // The tax may be 0 to 100 percent.
    if (zone.taxPercent > 100)
        failRules(where, QStringLiteral("a tax above 100 percent"));
    for (const QJsonValue &id : listOf(object, QStringLiteral("payment_methods"), where)) {
        // A zone may offer only methods already loaded, which is why load reads
        // payment_methods.json first.
        if (!rules.method(id.toString()))
            failRules(where, QStringLiteral("unknown payment method \"%1\"").arg(id.toString()));
        zone.paymentMethods.append(id.toString());
    }
    const QJsonArray rates = listOf(object, QStringLiteral("rates"), where);
    for (const QJsonValue &rate : rates) {
        const QJsonObject r = rate.toObject();
        zone.rates.push_back({textOf(r, QStringLiteral("id"), where),
                              textOf(r, QStringLiteral("label"), where),
                              amountOf(r, QStringLiteral("cost"), where)});
        if (zone.rates.back().cost > MaxRate)
            failRules(where, QStringLiteral("a shipping cost above %1").arg(MaxRate));
    }
    // The catch-all zone returns before "states" is read, so it needs no list there and keeps an
    // empty one.
    if (coversEveryOtherProvince(object))
        return zone;
    for (const QJsonValue &state : listOf(object, QStringLiteral("states"), where)) {
        if (!state.isString() || state.toString().isEmpty())
            failRules(where, QStringLiteral("province ids must be texts"));
        zone.states.append(state.toString());
    }
    return zone;
}

// One entry of coupons.json; its code must not be one of the coupons read before it.
CheckoutRules::Coupon couponOf(const QJsonObject &object, const QString &where,
                               const CheckoutRules &rules)
{
    CheckoutRules::Coupon coupon;
    coupon.id = int(amountOf(object, QStringLiteral("id"), where));
    // Codes are stored trimmed and in lower case, as coupon() normalises the code it is asked for.
    // " SAVE10 " therefore matches "save10".
    coupon.code = textOf(object, QStringLiteral("code"), where).trimmed().toLower();
    const QString type = textOf(object, QStringLiteral("type"), where);
    if (type != QLatin1String("percent") && type != QLatin1String("fixed_cart"))
        failRules(where, QStringLiteral("\"type\" must be \"percent\" or \"fixed_cart\""));
    coupon.percent = type == QLatin1String("percent");
    coupon.amount = amountOf(object, QStringLiteral("amount"), where);
    // Only a percent coupon has a ceiling of 100. A fixed_cart amount is limited only by
    // couponDiscount's clamp to the subtotal.
    if (coupon.percent && coupon.amount > 100)
        failRules(where, QStringLiteral("a percentage above 100"));
    coupon.minimumAmount = amountOf(object, QStringLiteral("minimum_amount"), where);
    // An absent minimum or maximum reads as 0. For maximum_discount, 0 means no cap in
    // couponDiscount.
    coupon.maximumDiscount = amountOf(object, QStringLiteral("maximum_discount"), where);
    coupon.expired = object.value(QStringLiteral("expired")).toBool(false);
    // Duplicate codes are found against the coupons read so far, after normalisation, so "Off" and
    // "off " clash.
    if (coupon.id <= 0 || rules.coupon(coupon.code))
        failRules(where, QStringLiteral("needs an id above 0 and a code of its own"));
    return coupon;
}

} // namespace

CheckoutRules CheckoutRules::load(const std::string &dataDir)
{
    CheckoutRules rules;

    const char *methodsFile = "payment_methods.json";
    const QJsonArray methods =
        listOf(readDocument(dataDir, methodsFile), QStringLiteral("payment_methods"),
               QString::fromLatin1(methodsFile));
    for (qsizetype i = 0; i < methods.size(); ++i) {
        rules.m_methods.push_back(
            paymentMethodOf(methods.at(i).toObject(), entry(methodsFile, i), rules));
    }

    const char *zonesFile = "shipping_zones.json";
    const QJsonArray zones = listOf(readDocument(dataDir, zonesFile), QStringLiteral("zones"),
                                    QString::fromLatin1(zonesFile));
    // The catch-all zone is held aside and appended after the loop. This keeps it last wherever it
    // appears in the file, and exactly one must exist.
    std::optional<Zone> catchAll;
    for (qsizetype i = 0; i < zones.size(); ++i) {
        const QString where = entry(zonesFile, i);
        const QJsonObject object = zones.at(i).toObject();
        const Zone zone = zoneOf(object, where, rules);
        if (!coversEveryOtherProvince(object)) {
            rules.m_zones.push_back(zone);
        } else if (catchAll) {
            failRules(where, QStringLiteral("a second zone for every other province"));
        } else {
            catchAll = zone;
        }
    }
    if (!catchAll)
        failRules(QString::fromLatin1(zonesFile),
                  QStringLiteral("no zone for every other province"));
    rules.m_zones.push_back(*catchAll);

    const char *couponsFile = "coupons.json";
    const QJsonArray coupons = listOf(readDocument(dataDir, couponsFile),
                                      QStringLiteral("coupons"), QString::fromLatin1(couponsFile));
    for (qsizetype i = 0; i < coupons.size(); ++i) {
        rules.m_coupons.push_back(
            couponOf(coupons.at(i).toObject(), entry(couponsFile, i), rules));
    }
    return rules;
}

const CheckoutRules::Zone &CheckoutRules::zoneFor(const QString &stateId) const
{
    const QString id = stateId.trimmed();
    // The search leaves out the last zone, which load always makes the catch-all. When no province
    // zone names the id, find_if returns end() - 1, which is that zone. Example: with zones
    // [Tehran {"THR"}, catch-all], "THR " finds Tehran and "ESF" gets the catch-all.
    const auto zone = std::find_if(m_zones.begin(), m_zones.end() - 1,
                                   [&id](const Zone &z) { return z.states.contains(id); });
    return *zone; // the catch-all zone when none names the province
}

std::vector<const CheckoutRules::PaymentMethod *> CheckoutRules::methodsFor(const Zone &zone) const
{
    std::vector<const PaymentMethod *> out;
    // Methods come in the zone's order. load checked every id against the known methods, so each
    // lookup finds one.
    for (const QString &id : zone.paymentMethods)
        out.push_back(method(id));
    return out;
}

const CheckoutRules::PaymentMethod *CheckoutRules::method(const QString &id) const
{
    // A linear search by exact id, giving null for an unknown id.
    const auto it = std::find_if(m_methods.begin(), m_methods.end(),
                                 [&id](const PaymentMethod &m) { return m.id == id; });
    return it == m_methods.end() ? nullptr : &*it;
}

const CheckoutRules::Coupon *CheckoutRules::coupon(const QString &code) const
{
    const QString key = code.trimmed().toLower();
    const auto it = std::find_if(m_coupons.begin(), m_coupons.end(),
                                 [&key](const Coupon &c) { return c.code == key; });
    // A blank code never finds a coupon, even when some stored code would compare equal after
    // trimming.
    return key.isEmpty() || it == m_coupons.end() ? nullptr : &*it;
}

std::optional<QString> CheckoutRules::couponRefusal(const Coupon &coupon, qint64 subtotal)
{
    // Expiry is checked before the minimum, so an expired coupon always gets the expiry message.
    // The messages are in Persian and meant for the customer.
    if (coupon.expired)
        return QStringLiteral("مهلت استفاده از این کوپن تمام شده است");
    // The minimum is inclusive: a subtotal exactly equal to it is accepted.
    if (subtotal < coupon.minimumAmount) {
        return QStringLiteral("این کوپن برای خریدهای از %1 تومان به بالاست")
            .arg(coupon.minimumAmount);
    }
    return std::nullopt;
}

qint64 CheckoutRules::couponDiscount(const Coupon &coupon, qint64 subtotal)
{
    qint64 discount = coupon.amount;
    if (coupon.percent)
        discount = qint64(static_cast<__int128>(subtotal) * coupon.amount / 100);
    if (coupon.maximumDiscount > 0)
        discount = std::min(discount, coupon.maximumDiscount);
    // The discount never exceeds the subtotal and is never negative. Example: a fixed 300000 on a
    // 250000 subtotal gives 250000, and a 10% coupon capped at 20000 on 250000 gives 20000 instead
    // of 25000.
    return std::clamp<qint64>(discount, 0, std::max<qint64>(subtotal, 0));
}

} // namespace demoshop
