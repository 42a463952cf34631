#pragma once

#include "ShopRequest.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// Transitional: the callback shape of the first account screens, over ShopRequest. Being
// replaced by ShopRequest at every caller.
class RequestReply final
{
public:
    using Done = std::function<void(const std::optional<QString> &text)>;
    using Failed = std::function<void()>;
    enum class BodyLog { Whole, LengthOnly };

    static void get(QObject *receiver, const QString &url, Done done, Failed failed);
    static void post(QObject *receiver, const QString &url, const QString &body, Done done,
                     Failed failed, BodyLog bodyLog = BodyLog::Whole);
};
