/*
 * Keeps the state of an order during submission and turns it into request bodies. setRates and the
 * choose methods record the shop's offers and the customer's picks, and takeCouponAnswer records
 * the coupon. The wallet setters decide walletPart. complete folds all of these into m_request
 * before each rates or order body. orderBody also stamps the attempt key and saves the sent
 * request and total, which leaveAttemptOpen later hands to OrderAttempt.
 */
#include "OrderDraft.h"

#include <core/OrderAttempt.h>
#include "OrderRecord.h"
#include "OrderRequest.h"

#include <core/Json.h>
#include <core/UserSetting.h>

#include <algorithm>

// ---- Payment methods ----

void OrderDraft::setPaymentMethods(const QJsonValue &methods)
{
    // Only object entries are kept, and the previous choice is cleared because its id may not be
    // in the new list.
    m_paymentMethods = {};
    for (const QJsonValue &method : json::array(methods)) {
        if (method.isObject())
            m_paymentMethods.append(method);
    }
    m_paymentId.clear();
}

QJsonValue OrderDraft::choosePaymentMethod(int row)
{
    const QJsonValue method = json::at(m_paymentMethods, row);
    // A row without an object returns a null value and leaves m_paymentId and m_paymentTitle as
    // they were.
    if (!method.isObject())
        return {};
    m_paymentId = json::text(method, QStringLiteral("id"));
    m_paymentTitle = json::text(method, QStringLiteral("title"));
    return method;
}

// ---- Shipping rates and the shop's amounts ----

void OrderDraft::setRates(const QJsonValue &reply)
{
    m_rates = json::array(json::member(reply, QStringLiteral("rates")));
    // A new answer clears the chosen rate and its cost, so total falls back to the payment amount
    // alone until chooseRate runs again.
    m_rateId.clear();
    m_rateTitle.clear();
    m_shippingCost = 0;
    m_kol = json::integer64(reply, QStringLiteral("kol"));
    m_discount = json::integer64(reply, QStringLiteral("discount"));
    m_tax = json::integer64(reply, QStringLiteral("tax"));
    m_payment = json::integer64(reply, QStringLiteral("payment"));
}

bool OrderDraft::chooseRate(int row)
{
    const QJsonValue rate = json::at(m_rates, row);
    if (!rate.isObject())
        return false;
    m_rateId = json::text(rate, QStringLiteral("id"));
    m_rateTitle = json::text(rate, QStringLiteral("label"));
    m_shippingCost = json::integer64(rate, QStringLiteral("cost"));
    return true;
}

// ---- Coupon ----

OrderDraft::CouponAnswer OrderDraft::takeCouponAnswer(const QJsonValue &reply)
{
    // Every answer first drops the old coupon and zeroes m_discount, so a refused or unusable
    // answer also removes the discount row from summary.
    m_coupon.reset();
    m_discount = 0;
    if (!json::boolean(reply, QStringLiteral("success")))
        return CouponAnswer::Refused;
    // Accepted only with the code and an amount it takes off.
    const QJsonObject coupon = json::object(json::member(reply, QStringLiteral("data")));
    const qint64 amount = json::integer64(coupon, QStringLiteral("amount"));
    if (amount <= 0 || json::text(coupon, QStringLiteral("code")).isEmpty())
        return CouponAnswer::Unusable;
    m_coupon = coupon;
    m_discount = amount;
    return CouponAnswer::Accepted;
}

// ---- Wallet and totals ----

qint64 OrderDraft::walletPart() const
{
    // With no balance set the wallet pays 0. The upper bound is never below zero, which keeps
    // std::clamp's low and high in order. With a total of 500: a balance of 300 gives 300, a
    // balance of 800 gives 500, and a balance of -20 gives 0.
    if (!m_payFromWallet || !m_walletBalance)
        return 0;
    return std::clamp(total(), qint64(0), std::max(qint64(0), *m_walletBalance));
}

QList<std::pair<QString, qint64>> OrderDraft::summary() const
{
    QList<std::pair<QString, qint64>> rows{{QStringLiteral("قیمت کل:"), m_kol}};
    if (m_tax != 0)
        rows.append({QStringLiteral("مالیات:"), m_tax});
    if (m_discount != 0)
        rows.append({QStringLiteral("تخفیف:"), m_discount});
    if (m_shippingCost != 0)
        rows.append({QStringLiteral("حمل و نقل:"), m_shippingCost});
    rows.append({QStringLiteral("مجموع:"), total()});
    // The wallet row and the remaining row appear only when the wallet pays something. With a
    // total of 500 and 300 from the wallet, the last row is 200.
    if (const qint64 fromWallet = walletPart(); fromWallet > 0) {
        rows.append({QStringLiteral("از کیف پول:"), fromWallet});
        rows.append({QStringLiteral("قابل پرداخت:"), total() - fromWallet});
    }
    return rows;
}

bool OrderDraft::paysOnline() const
{
    // Nothing is left to pay online when the wallet pays it all.
    const qint64 fromWallet = walletPart();
    // A zero total gives a zero wallet part, so it does not count as paid by the wallet, and the
    // result rests on the chosen method alone.
    return !(fromWallet > 0 && fromWallet >= total()) && !m_paymentId.isEmpty() &&
           !OrderRecord::isOfflineMethod(m_paymentId);
}

// ---- Request bodies ----

QString OrderDraft::methodsBody() const
{
    // complete is not called here, so the body carries whatever the request holds from the last
    // completion or coupon try.
    return OrderRequest::body(m_request);
}

QString OrderDraft::couponBody(const QString &code)
{
    const UserSetting user;
    // These keys stay in the request for later bodies, but complete removes the coupon code, so
    // the code goes out with this try alone.
    m_request.insert(QStringLiteral("user_login"), user.getUsername());
    m_request.insert(QStringLiteral("user_password"), user.getPassword());
    m_request.insert(QStringLiteral("coupon_code"), code);
    return OrderRequest::body(m_request);
}

void OrderDraft::complete()
{
    // Each choice is removed before it is added again, so repeated calls never carry an earlier
    // coupon, method, wallet flag or shipping line.
    m_request.remove(QStringLiteral("coupon_code"));
    m_request.remove(QStringLiteral("coupon_lines"));
    m_request.remove(OrderAttempt::KeyMember); // the order adds its own
    if (m_coupon) {
        m_request.insert(QStringLiteral("coupon_lines"),
                         QJsonArray{QJsonObject{
                             {QStringLiteral("code"), m_coupon->value(QStringLiteral("code"))},
                             {QStringLiteral("amount"), m_coupon->value(QStringLiteral("amount"))},
                             {QStringLiteral("id"), m_coupon->value(QStringLiteral("id"))}}});
    }
    if (!m_paymentId.isEmpty()) {
        m_request.insert(QStringLiteral("payment_method"), m_paymentId);
        m_request.insert(QStringLiteral("payment_method_title"), m_paymentTitle);
        // set_paid goes out as the string "false", not as a JSON boolean.
        m_request.insert(QStringLiteral("set_paid"), QStringLiteral("false"));
    }
    m_request.remove(QStringLiteral("pay_from_wallet"));
    if (walletPart() > 0)
        m_request.insert(QStringLiteral("pay_from_wallet"), true);
    m_request.remove(QStringLiteral("shipping_lines"));
    if (!m_rates.isEmpty() && !m_rateId.isEmpty()) {
        // The cost goes out as decimal text; for example, 15000 becomes "15000".
        m_request.insert(
            QStringLiteral("shipping_lines"),
            QJsonArray{QJsonObject{{QStringLiteral("total"), QString::number(m_shippingCost)},
                                   {QStringLiteral("method_id"), m_rateId},
                                   {QStringLiteral("method_title"), m_rateTitle}}});
    }
}

QString OrderDraft::ratesBody()
{
    complete();
    return OrderRequest::body(m_request);
}

QString OrderDraft::orderBody()
{
    complete();
    // The key is made from the completed request, which complete has just stripped of any earlier
    // key.
    m_request.insert(OrderAttempt::KeyMember, OrderAttempt().keyFor(m_request));
    m_sent = m_request;
    m_sentTotal = total();
    return OrderRequest::body(m_sent);
}

void OrderDraft::leaveAttemptOpen() const
{
    OrderAttempt().leaveOpen(m_sent, m_sentTotal);
}
