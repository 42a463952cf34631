#include "BlogPosts.h"

#include <core/Json.h>
#include <core/LInkMaker.h>

#include <platform/Log.h>

namespace blogposts {

void request(QObject *receiver, RequestLane &lane, int catId, int count,
             std::function<void(const QJsonArray &posts)> done, ShopRequest::Failed failed)
{
    const LInkMaker links;
    const QString address = catId == 0 || catId == -1 ? links.getBlogPost(count, 0)
                                                      : links.getBlogPostByCat(count, 0, catId);
    ShopRequest::get(receiver, address)
        .expect(ReplyKind::object({QStringLiteral("posts")}))
        .newestOnly(lane)
        .send(
            [catId, done = std::move(done), failed](const ShopReply &reply) {
                const QJsonValue list = json::member(reply.json, QStringLiteral("posts"));
                if (!list.isArray()) {
                    platform::Log::write(
                        QStringLiteral("The posts of blog category %1 are not a list").arg(catId));
                    if (failed)
                        failed(ShopFailure{ShopFailure::Reason::WrongKind, reply.status});
                    return;
                }
                QJsonArray posts;
                for (const QJsonValue &post : list.toArray()) {
                    if (post.isObject()) // a record of another shape would show nothing
                        posts.append(post);
                }
                done(posts);
            },
            failed);
}

} // namespace blogposts
