#pragma once

#include "GetData.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// Carries the result of one request back to the object that sent it, while that object lives.
// Every request gets a carrier of its own, so a reply is always handled as a reply to the
// request that asked for it, whatever was sent before or after it.
class RequestReply final : public GetDataDelegate
{
public:
    // The reply's text (none when it is not UTF-8).
    using Done = std::function<void(const std::optional<QString> &text)>;
    // No reply: the request object has already shown its snackbar.
    using Failed = std::function<void()>;

    static void get(QObject *receiver, const QString &url, Done done, Failed failed);
    static void post(QObject *receiver, const QString &url, const QString &body, Done done,
                     Failed failed, GetData::BodyLog bodyLog = GetData::BodyLog::Whole);

    RequestReply(QObject *receiver, Done done, Failed failed);

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

private:
    QPointer<QObject> m_receiver;
    Done m_done;
    Failed m_failed;
};
