/*
 * Adapts the older callback shape onto ShopRequest: success passes only the reply text, and
 * failure passes nothing, so the failure's reason and status are lost.
 */
#include "RequestReply.h"

namespace {

void sendWith(ShopRequest request, RequestReply::Done done, RequestReply::Failed failed)
{
    request.send(
        [done = std::move(done)](const ShopReply &reply) {
            // done may be empty; with no expected kind, any reply that passes the status checks
            // arrives here, an empty body too.
            if (done)
                done(reply.text);
        },
        [failed = std::move(failed)](const ShopFailure &) {
            if (failed)
                failed();
        });
}

} // namespace

void RequestReply::get(QObject *receiver, const QString &url, Done done, Failed failed)
{
    sendWith(ShopRequest::get(receiver, url), std::move(done), std::move(failed));
}

void RequestReply::post(QObject *receiver, const QString &url, const QString &body, Done done,
                        Failed failed, BodyLog bodyLog)
{
    Q_UNUSED(bodyLog)
    sendWith(ShopRequest::post(receiver, url, body), std::move(done), std::move(failed));
}
