// Product reviews, kept in the database.
//
//   /?gcomments_woo&in={"Count":"100","LastCount":"0","Post_id":"119"}
//       {"comments": [{"Comment_ID", "Comment_post_ID", "Comment_author", "Comment_date",
//                      "Comment_content", "Comment_parent"}, ...]}: the published reviews of
//       the product, newest first, Count of them after the first LastCount.
//   /?scomments_woo&in={"comment_author_email", "comment_author", "comment_content",
//                       "comment_post_id", "comment_parent"}
//       {"status": "hold", "comment_id": N, "message": ...}: the review is kept and waits for
//       moderation, as a shop holds reviews of visitors; it is not listed until approved.
//       A review the shop refuses answers {"error": message} with a 4xx status: no name,
//       e-mail or text, an e-mail that is not one, an unknown product or parent review, a
//       product closed to reviews, or the same review sent twice.
//
// The shop starts with the published reviews of data/reviews.json.
#include "Families.h"

#include "demoshop/Catalogue.h"
#include "demoshop/Database.h"
#include "demoshop/OrderQuote.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"
#include "demoshop/Statement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>

namespace demoshop {

namespace {

// Keeps product reviews in an SQLite table and answers two endpoints from it. seedReviews creates
// the table and fills it from the data folder's review list, but only while the table is empty.
// listReviews pages through one product's approved reviews. sendReview checks a visitor's review
// and stores it unapproved. addReviewHandlers seeds first and then registers both handlers, whose
// lambdas hold the Shop by reference, so the Shop must outlive the router. Every database step
// runs under db.lock(). The approved column defaults to 1, while sendReview writes 0 explicitly.
constexpr const char *ReviewsTable = R"sql(
CREATE TABLE IF NOT EXISTS reviews (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id  INTEGER NOT NULL,
    parent      INTEGER NOT NULL DEFAULT 0,
    author      TEXT NOT NULL DEFAULT '',
    email       TEXT NOT NULL DEFAULT '',
    content     TEXT NOT NULL DEFAULT '',
    approved    INTEGER NOT NULL DEFAULT 1,
    created_at  TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE INDEX IF NOT EXISTS reviews_by_product ON reviews(product_id);
)sql";

// Upper bound on Count in listReviews: a request for "500" is cut to 100.
constexpr int MaxCount = 100;
// Limit on the trimmed review text, counted by QString::size, which counts UTF-16 code units.
constexpr int MaxContentLength = 5000;

// A number given as a number or as the text of a whole number; -1 for anything else.
qint64 wholeOrMinusOne(const QJsonValue &value)
{
    // Callers rely on -1 being invalid: product ids must be above 0, a negative parent is refused,
    // and Count and LastCount fall back to their defaults.
    return wholeValue(value).value_or(-1);
}

void seedReviews(Shop &shop)
{
    Database &db = shop.database();
    // The lock covers table creation, the emptiness check and every insert, so no request can
    // interleave with the seeding.
    auto guard = db.lock();
    // Both statements of ReviewsTable use IF NOT EXISTS, so running them again on a kept database
    // file does nothing.
    db.exec(ReviewsTable);
    {
        // The inner scope ends this statement before any insert statement is prepared.
        Statement count(db.handle(), "SELECT COUNT(*) FROM reviews");
        // When step() yields no row, seeding also goes ahead.
        if (count.step() && count.integer(0) > 0)
            return; // a kept database has its own reviews
    }
    const std::optional<std::string> text = shop.readDataFile("reviews.json");
    // A missing data file leaves the table empty rather than failing.
    if (!text)
        return;
    // Malformed JSON or a missing "reviews" member gives an empty array, so nothing is inserted.
    const QJsonArray reviews = QJsonDocument::fromJson(QByteArray::fromStdString(*text))
                                   .object()
                                   .value(QStringLiteral("reviews"))
                                   .toArray();
    for (const QJsonValue &review : reviews) {
        Statement insert(db.handle(),
                         "INSERT INTO reviews (product_id, author, email, content, approved, "
                         "created_at) VALUES (?, ?, ?, ?, 1, ?)");
        // A missing or non-whole product_id stores -1, which listReviews never queries because it
        // refuses ids of 0 or less.
        insert.bind(1, wholeOrMinusOne(review[QStringLiteral("product_id")]));
        insert.bind(2, review[QStringLiteral("author")].toString());
        insert.bind(3, review[QStringLiteral("email")].toString());
        insert.bind(4, review[QStringLiteral("content")].toString());
        // The file's date text is stored as given. A missing date binds an empty string over the
        // column default, and it sorts last under DESC.
        insert.bind(5, review[QStringLiteral("date")].toString());
        (void)insert.done();
    }
}

Reply refusal(int status, const QString &message)
{
    return Reply::error(status, message.toStdString());
}

Reply listReviews(const ShopRequest &request, Shop &shop)
{
    const QJsonObject in = request.jsonArgument().object();
    // Post_id may be a number or text such as "119"; anything else becomes -1 and is refused with
    // 400.
    const qint64 product = wholeOrMinusOne(in.value(QStringLiteral("Post_id")));
    if (product <= 0)
        return refusal(400, QStringLiteral("شناسه محصول مشخص نیست"));
    qint64 count = wholeOrMinusOne(in.value(QStringLiteral("Count")));
    // A missing, zero or invalid Count becomes 10; other values are capped, so "25" stays 25 and
    // "250" becomes 100.
    count = count <= 0 ? 10 : std::min<qint64>(count, MaxCount);
    // Example: LastCount "20" with Count 10 returns the 21st to 30th newest reviews. A missing or
    // negative LastCount starts at 0.
    const qint64 skip =
        std::max<qint64>(0, wholeOrMinusOne(in.value(QStringLiteral("LastCount"))));

    QJsonArray comments;
    Database &db = shop.database();
    auto guard = db.lock();
    // Ties on created_at are broken by id, newest first, so pages do not shift. Only approved = 1
    // rows are returned, so held reviews stay hidden.
    Statement select(db.handle(), "SELECT id, author, created_at, content, parent FROM reviews "
                                  "WHERE product_id = ? AND approved = 1 "
                                  "ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?");
    select.bind(1, product);
    select.bind(2, count);
    select.bind(3, skip);
    while (select.step()) {
        // All ids go out as strings. Comment_post_ID echoes the requested id rather than reading
        // the column.
        comments.append(QJsonObject{
            {QStringLiteral("Comment_ID"), QString::number(select.integer(0))},
            {QStringLiteral("Comment_post_ID"), QString::number(product)},
            {QStringLiteral("Comment_author"), select.text(1)},
            {QStringLiteral("Comment_date"), select.text(2)},
            {QStringLiteral("Comment_content"), select.text(3)},
            {QStringLiteral("Comment_parent"), QString::number(select.integer(4))},
        });
    }
    // An unknown product, or a page past the end, gives an empty comments list, not an error.
    return Reply::json(QJsonDocument(QJsonObject{{QStringLiteral("comments"), comments}}));
}

Reply sendReview(const ShopRequest &request, Shop &shop)
{
    const QJsonDocument argument = request.jsonArgument();
    // An array or unparsable argument is refused before any field is read.
    if (!argument.isObject())
        return refusal(400, QStringLiteral("درخواست نامعتبر است"));
    const QJsonObject in = argument.object();
    const QString email = in.value(QStringLiteral("comment_author_email")).toString().trimmed();
    const QString author = in.value(QStringLiteral("comment_author")).toString().trimmed();
    const QString content = in.value(QStringLiteral("comment_content")).toString().trimmed();
    const qint64 productId = wholeOrMinusOne(in.value(QStringLiteral("comment_post_id")));
    qint64 parent = wholeOrMinusOne(in.value(QStringLiteral("comment_parent")));
    // Only an absent key means a top-level review. A present parent that is not a whole number
    // stays -1 and is refused further down.
    if (in.value(QStringLiteral("comment_parent")).isUndefined())
        parent = 0;

    const Catalogue *catalogue = shop.catalogue();
    // Without a catalogue, every review is refused as an unknown product.
    const Catalogue::Product *product =
        catalogue && productId > 0 ? catalogue->product(int(productId)) : nullptr;
    // The checks run in a fixed order: product, then reviews allowed, then fields. An unknown
    // product therefore answers 404 even when every field is empty.
    if (!product || product->hidden)
        return refusal(404, QStringLiteral("محصول پیدا نشد"));
    if (!product->reviewsAllowed)
        return refusal(403, QStringLiteral("ثبت نظر برای این محصول بسته است"));
    if (author.isEmpty() || email.isEmpty() || content.isEmpty())
        return refusal(400, QStringLiteral("نام، ایمیل و متن نظر را وارد کنید"));
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!address.match(email).hasMatch())
        return refusal(400, QStringLiteral("ایمیل وارد شده معتبر نیست"));
    if (content.size() > MaxContentLength)
        return refusal(400, QStringLiteral("متن نظر بیش از اندازه بلند است"));
    // Every check so far runs before the lock is taken.
    if (parent < 0)
        return refusal(
            400,
            QStringLiteral("نظری که به آن پاسخ داده‌اید پیدا نشد"));

    Database &db = shop.database();
    // One lock covers the parent check, the duplicate check, the insert and the read of the new
    // row id. Two identical sends in this process therefore cannot both pass.
    auto guard = db.lock();
    if (parent > 0) {
        // The parent must belong to the same product. Its approval is not checked, so a held
        // review can be a parent.
        Statement find(db.handle(), "SELECT 1 FROM reviews WHERE id = ? AND product_id = ?");
        find.bind(1, parent);
        find.bind(2, productId);
        if (!find.step())
            return refusal(
                400, QStringLiteral(
                         "نظری که به آن پاسخ داده‌اید پیدا نشد"));
    }
    {
        // A duplicate has the same product, the same e-mail ignoring case (SQLite lower() folds
        // only ASCII) and exactly the same trimmed text, whether held or approved.
        Statement twice(db.handle(), "SELECT 1 FROM reviews WHERE product_id = ? AND "
                                     "lower(email) = lower(?) AND content = ?");
        twice.bind(1, productId);
        twice.bind(2, email);
        twice.bind(3, content);
        if (twice.step())
            return refusal(
                409, QStringLiteral("این نظر را پیش‌تر فرستاده‌اید"));
    }
    Statement insert(db.handle(),
                     "INSERT INTO reviews (product_id, parent, author, email, content, approved) "
                     "VALUES (?, ?, ?, ?, ?, 0)");
    insert.bind(1, productId);
    insert.bind(2, parent);
    insert.bind(3, author);
    insert.bind(4, email);
    insert.bind(5, content);
    // A failed insert answers 500 with SQLite's own message.
    if (!insert.done())
        return Reply::error(500, sqlite3_errmsg(db.handle()));
    return Reply::json(QJsonDocument(QJsonObject{
        {QStringLiteral("status"), QStringLiteral("hold")},
        {QStringLiteral("comment_id"), qint64(sqlite3_last_insert_rowid(db.handle()))},
        {QStringLiteral("message"), QStringLiteral("نظر شما پس از بازبینی منتشر میشود")},
    }));
}

} // namespace

void addReviewHandlers(Router &router, Shop &shop)
{
    // Seeding runs at registration, before any request can reach the handlers.
    seedReviews(shop);
    router.add("gcomments_woo",
               [&shop](const ShopRequest &request) { return listReviews(request, shop); });
    router.add("scomments_woo",
               [&shop](const ShopRequest &request) { return sendReview(request, shop); });
}

} // namespace demoshop
