#include "RequestReply.h"

#include <memory>

namespace {

std::shared_ptr<GetData> requestFor(QObject *receiver, RequestReply::Done done,
                                    RequestReply::Failed failed)
{
    auto request = GetData::create();
    request->setGdata_delegate(
        std::make_shared<RequestReply>(receiver, std::move(done), std::move(failed)));
    return request;
}

} // namespace

RequestReply::RequestReply(QObject *receiver, Done done, Failed failed)
    : m_receiver(receiver)
    , m_done(std::move(done))
    , m_failed(std::move(failed))
{
}

void RequestReply::get(QObject *receiver, const QString &url, Done done, Failed failed)
{
    requestFor(receiver, std::move(done), std::move(failed))->get(url);
}

void RequestReply::post(QObject *receiver, const QString &url, const QString &body, Done done,
                        Failed failed, GetData::BodyLog bodyLog)
{
    requestFor(receiver, std::move(done), std::move(failed))->getByPost(url, body, bodyLog);
}

void RequestReply::onCompleteData(const QByteArray &data, const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    if (m_receiver && m_done)
        m_done(str_data);
}

void RequestReply::onError(int code)
{
    Q_UNUSED(code)
    if (m_receiver && m_failed)
        m_failed();
}
