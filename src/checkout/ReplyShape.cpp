/*
 * Turns a reply whose named member is unusable into a WrongKind failure: it logs the status, size
 * and member, shows the usual failure notice, then returns the failure.
 */
#include "ReplyShape.h"

#include <platform/Log.h>

ShopFailure ReplyShape::wrong(const ShopReply &reply, const QString &member)
{
    platform::Log::write(QStringLiteral("The reply (status %1, %2 bytes) has no usable \"%3\"")
                             .arg(reply.status)
                             .arg(reply.bytes.size())
                             .arg(member));
    const ShopFailure failure{ShopFailure::Reason::WrongKind, reply.status};
    ShopRequest::showFailure(failure);
    return failure;
}
