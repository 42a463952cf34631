/*
 * Builds the blog-post address for a category, sends it through ShopRequest expecting an object
 * with a "posts" list, and hands the caller only the record elements of that list.
 */
#include "BlogPosts.h"

#include <core/Json.h>
#include <core/LInkMaker.h>

namespace blogposts {

void request(QObject *receiver, RequestLane &lane, int catId, int count,
             std::function<void(const QJsonArray &posts)> done, ShopRequest::Failed failed)
{
    const LInkMaker links;
    // For example, catId 0 or -1 asks getBlogPost(count, 0), while catId 7 asks
    // getBlogPostByCat(count, 0, 7); the second argument is 0 in both cases.
    const QString address = catId == 0 || catId == -1 ? links.getBlogPost(count, 0)
                                                      : links.getBlogPostByCat(count, 0, catId);
    ShopRequest::get(receiver, address)
        .expect(ReplyKind::object({}, {QStringLiteral("posts")}))
        .newestOnly(lane)
        .send(
            [done = std::move(done)](const ShopReply &reply) {
                QJsonArray posts;
                for (const QJsonValue &post :
                     json::array(json::member(reply.json, QStringLiteral("posts")))) {
                    if (post.isObject()) // a record of another shape would show nothing
                        posts.append(post);
                }
                done(posts);
            },
            failed);
}

} // namespace blogposts
