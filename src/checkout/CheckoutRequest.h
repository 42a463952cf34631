#pragma once

#include <core/GetData.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// One request of a checkout screen, on a request object of its own. Its result goes to the
// callbacks given with it, and only while the receiver (the screen) lives. A reply is known by
// the request that asked for it, never by the address asked last, so two requests in flight
// (a coupon try while the shipping rates load) can never take each other's replies; a screen
// that wants only its newest reply of a kind counts its requests and drops older ones.
class CheckoutRequest final : public GetDataDelegate
{
public:
    using Arrived = std::function<void(const std::optional<QString> &text)>;
    // After the request object's own connection notice.
    using Failed = std::function<void()>;

    // With credentials, they go as HTTP Basic authorization (the wallet's REST paths).
    static void get(QObject *receiver, const QString &url, Arrived arrived, Failed failed,
                    const std::optional<GetData::Credentials> &credentials = std::nullopt);
    // The body is logged as its length only: checkout bodies hold orders, addresses and
    // passwords.
    static void post(QObject *receiver, const QString &url, const QString &body, Arrived arrived,
                     Failed failed);

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

private:
    CheckoutRequest(QObject *receiver, Arrived arrived, Failed failed);

    QPointer<QObject> m_receiver;
    Arrived m_arrived;
    Failed m_failed;
};
