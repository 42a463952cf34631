// The shop's blog: its categories, the latest posts of the whole blog or of one category, and
// one post by id. Posts and categories live in <data>/posts.json.
//
//   /?cats                                          {"cats": [category, ...]}
//   /?gpost&in={"Count": N, "LastCount": S}          {"posts": [post, ...]}
//   /?gpostcat&in={"Count": N, "LastCount": S, "Cat": C}
//   /?apost&in={"post_id": "ID"}                     {"post": [post]} (empty for an unknown id)
//
// Lists are newest first; "LastCount" posts are skipped and at most "Count" follow. A category
// lists its own posts and those of the categories below it, as WordPress does. A post record
// carries "ID", "Post_title", "Post_pic" (an address, the empty text or null), "Post_content"
// (HTML) and "Post_date"; a category "term_id", "name", "slug", "parent" and "count" (its own
// posts).
#include "Families.h"

#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <set>

namespace demoshop {

namespace {

constexpr qint64 DefaultCount = 10;
constexpr qint64 MaxCount = 1000;

struct Blog
{
    QJsonArray categories;
    QJsonArray posts; // newest first
};

// The blog of the data folder, or the reason it cannot be read.
std::optional<Blog> readBlog(const Shop &shop, std::string *why)
{
    const auto text = shop.readDataFile("posts.json");
    if (!text) {
        *why = "posts.json is missing";
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(*text), &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || !root.value("posts").isArray() ||
        !root.value("categories").isArray()) {
        *why = "posts.json is not a blog document";
        return std::nullopt;
    }
    Blog blog{root.value("categories").toArray(), {}};
    QList<QJsonObject> posts;
    for (const QJsonValue &post : root.value("posts").toArray())
        posts.append(post.toObject());
    std::stable_sort(posts.begin(), posts.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QString dateA = a.value("date").toString();
        const QString dateB = b.value("date").toString();
        if (dateA != dateB)
            return dateA > dateB;
        return a.value("ID").toInteger() > b.value("ID").toInteger();
    });
    for (const QJsonObject &post : posts)
        blog.posts.append(post);
    return blog;
}

// A whole number as PHP's intval reads a JSON value: numbers lose their fraction, texts give
// their leading digits (with a sign), anything else 0.
qint64 wholeNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return qint64(value.toDouble());
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d{1,18})"));
    const QRegularExpressionMatch match = leading.match(value.toString());
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

QJsonObject postRecord(const QJsonObject &post)
{
    return QJsonObject{{"ID", post.value("ID")},
                       {"Post_title", post.value("Post_title")},
                       {"Post_pic", post.value("Post_pic")},
                       {"Post_content", post.value("Post_content")},
                       {"Post_date", post.value("date")}};
}

// The category and every category below it.
std::set<qint64> withDescendants(const QJsonArray &categories, qint64 root)
{
    std::set<qint64> ids{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const QJsonValue &category : categories) {
            const qint64 id = category["term_id"].toInteger();
            if (ids.count(category["parent"].toInteger()) && ids.insert(id).second)
                grew = true;
        }
    }
    return ids;
}

bool postIsIn(const QJsonObject &post, const std::set<qint64> &categories)
{
    const QJsonArray own = post.value("categories").toArray();
    return std::any_of(own.begin(), own.end(),
                       [&](const QJsonValue &id) { return categories.count(id.toInteger()); });
}

// "Count" posts after the first "LastCount" of those that pass the filter.
Reply postList(const Blog &blog, const QJsonObject &in,
               const std::function<bool(const QJsonObject &)> &keep)
{
    qint64 count = in.contains("Count") ? wholeNumber(in.value("Count")) : DefaultCount;
    if (count <= 0)
        count = DefaultCount;
    count = std::min(count, MaxCount);
    const qint64 skip = std::max<qint64>(0, wholeNumber(in.value("LastCount")));

    QJsonArray records;
    qint64 seen = 0;
    for (const QJsonValue &value : blog.posts) {
        const QJsonObject post = value.toObject();
        if (!keep(post))
            continue;
        if (seen++ < skip)
            continue;
        if (records.size() >= count)
            break;
        records.append(postRecord(post));
    }
    return Reply::json(QJsonDocument(QJsonObject{{"posts", records}}));
}

using BlogHandler = std::function<Reply(const Blog &, const ShopRequest &)>;

// Reads the blog for every request, so that the data file can be edited while the shop runs.
Router::Handler withBlog(Shop &shop, BlogHandler handler)
{
    return [&shop, handler = std::move(handler)](const ShopRequest &request) {
        std::string why;
        const auto blog = readBlog(shop, &why);
        if (!blog)
            return Reply::error(500, "no blog: " + why);
        return handler(*blog, request);
    };
}

// The "in" argument as an object, or nothing.
std::optional<QJsonObject> inArgument(const ShopRequest &request)
{
    const QJsonDocument in = request.jsonArgument();
    if (!in.isObject())
        return std::nullopt;
    return in.object();
}

} // namespace

void addBlogHandlers(Router &router, Shop &shop)
{
    router.add("cats", withBlog(shop, [](const Blog &blog, const ShopRequest &) {
                   QJsonArray cats;
                   for (const QJsonValue &value : blog.categories) {
                       QJsonObject category = value.toObject();
                       const qint64 id = category.value("term_id").toInteger();
                       category.insert("count",
                                       qint64(std::count_if(blog.posts.begin(), blog.posts.end(),
                                                            [id](const QJsonValue &post) {
                                                                return postIsIn(post.toObject(),
                                                                                {id});
                                                            })));
                       cats.append(category);
                   }
                   return Reply::json(QJsonDocument(QJsonObject{{"cats", cats}}));
               }));

    router.add("gpost", withBlog(shop, [](const Blog &blog, const ShopRequest &request) {
                   const auto in = inArgument(request);
                   if (!in)
                       return Reply::error(400, "gpost needs in={\"Count\", \"LastCount\"}");
                   return postList(blog, *in, [](const QJsonObject &) { return true; });
               }));

    router.add("gpostcat", withBlog(shop, [](const Blog &blog, const ShopRequest &request) {
                   const auto in = inArgument(request);
                   if (!in || !in->contains("Cat"))
                       return Reply::error(
                           400, "gpostcat needs in={\"Count\", \"LastCount\", \"Cat\"}");
                   const std::set<qint64> categories =
                       withDescendants(blog.categories, wholeNumber(in->value("Cat")));
                   return postList(blog, *in, [&categories](const QJsonObject &post) {
                       return postIsIn(post, categories);
                   });
               }));

    router.add("apost", withBlog(shop, [](const Blog &blog, const ShopRequest &request) {
                   const auto in = inArgument(request);
                   if (!in || !in->contains("post_id"))
                       return Reply::error(400, "apost needs in={\"post_id\"}");
                   const qint64 id = wholeNumber(in->value("post_id"));
                   QJsonArray found;
                   for (const QJsonValue &post : blog.posts) {
                       if (post["ID"].toInteger() == id)
                           found.append(postRecord(post.toObject()));
                   }
                   return Reply::json(QJsonDocument(QJsonObject{{"post", found}}));
               }));
}

} // namespace demoshop
