#pragma once

#include <core/ShopRequest.h>

#include <QString>

// A reply of the kind the request declared whose member is not what the screen reads (a
// "products" that is no list, "orders" that is no list): a failure like a reply of another
// kind.
class ReplyShape final
{
public:
    ReplyShape() = delete;

    // Logs it, shows the failure notice as every failed request does, and gives the failure
    // for the screen's load state.
    [[nodiscard]] static ShopFailure wrong(const ShopReply &reply, const QString &member);
};
