/*
 * Sends one GET or POST through its own GetData object, with a new CheckoutRequest carrying the
 * callbacks as that object's delegate. Replies reach the callbacks only while the receiver still
 * exists, because the QPointer turns null when the receiver is destroyed.
 */
#include "CheckoutRequest.h"

#include <memory>

CheckoutRequest::CheckoutRequest(QObject *receiver, Arrived arrived, Failed failed)
    : m_receiver(receiver)
    , m_arrived(std::move(arrived))
    , m_failed(std::move(failed))
{
}

void CheckoutRequest::get(QObject *receiver, const QString &url, Arrived arrived, Failed failed,
                          const std::optional<GetData::Credentials> &credentials)
{
    const std::shared_ptr<GetData> request = GetData::create();
    // The constructor is private, so get and post are the only way to make this delegate.
    request->setGdata_delegate(std::shared_ptr<GetDataDelegate>(
        new CheckoutRequest(receiver, std::move(arrived), std::move(failed))));
    if (credentials)
        request->get(url, *credentials);
    else
        request->get(url);
}

void CheckoutRequest::post(QObject *receiver, const QString &url, const QString &body,
                           Arrived arrived, Failed failed)
{
    const std::shared_ptr<GetData> request = GetData::create();
    request->setGdata_delegate(std::shared_ptr<GetDataDelegate>(
        new CheckoutRequest(receiver, std::move(arrived), std::move(failed))));
    request->getByPost(url, body);
}

void CheckoutRequest::onCompleteData(const QByteArray &data,
                                     const std::optional<QString> &str_data)
{
    // Only the decoded text goes on; the raw bytes here, and the code in onError, are dropped.
    Q_UNUSED(data)
    if (m_receiver && m_arrived)
        m_arrived(str_data);
}

void CheckoutRequest::onError(int code)
{
    Q_UNUSED(code)
    if (m_receiver && m_failed)
        m_failed();
}
