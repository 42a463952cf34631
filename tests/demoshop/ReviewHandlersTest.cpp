/*
 * Exercises the demo shop's review endpoints over HTTP. call puts the endpoint name as a query key
 * on the site root, escapes the compact JSON argument into "in", and parses the reply body as a
 * JSON object. The fixture's list and send wrap the reading endpoint "gcomments_woo" and the
 * writing endpoint "scomments_woo", each on a fresh client. The tests cover the ordering and
 * paging of published reviews, the holding of new reviews, the refusal of duplicates and invalid
 * input, and the rows kept in a database file across two server starts.
 */
#include "DemoShopFixture.h"

#include <core/LInkMaker.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

struct Answer
{
    int status = 0;
    QJsonObject body;
};

// When the request fails outright, the expectation reports the target and an empty Answer (status
// 0, empty body) is returned, so later checks fail rather than dereference a missing reply.
Answer call(httplib::Client &client, const std::string &endpoint, const QJsonObject &in)
{
    const std::string target =
        "/?" + endpoint + "&in=" +
        LInkMaker::escape(QString::fromUtf8(QJsonDocument(in).toJson(QJsonDocument::Compact)),
                          LInkMaker::Escaping::QueryValue)
            .toStdString();
    auto reply = client.Get(target.c_str());
    EXPECT_TRUE(reply) << target;
    if (!reply)
        return {};
    return {reply->status,
            QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object()};
}

// Builds an argument in the shape scomments_woo takes. The product id defaults to the string
// "119", and callers also pass other strings or a number to cover both forms.
QJsonObject review(const QString &email, const QString &name, const QString &content,
                   const QJsonValue &product = "119")
{
    return {{"comment_author_email", email},
            {"comment_author", name},
            {"comment_content", content},
            {"comment_post_id", product},
            {"comment_parent", "0"}};
}

class ReviewHandlers : public DemoShopFixture
{
protected:
    // Count and LastCount are sent as strings. A reply without a "comments" array yields an empty
    // array.
    QJsonArray list(const QJsonValue &product, int count = 100, int skip = 0)
    {
        httplib::Client c = client();
        const Answer answer = call(c, "gcomments_woo",
                                   {{"Count", QString::number(count)},
                                    {"LastCount", QString::number(skip)},
                                    {"Post_id", product}});
        EXPECT_EQ(answer.status, 200);
        return answer.body["comments"].toArray();
    }

    Answer send(const QJsonObject &in)
    {
        httplib::Client c = client();
        return call(c, "scomments_woo", in);
    }
};

} // namespace

TEST_F(ReviewHandlers, PublishedReviewsComeNewestFirstAndPageByCountAndLastCount)
{
    const QJsonArray all = list("119");
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0]["Comment_author"], QJsonValue("Sara"));
    EXPECT_EQ(all[0]["Comment_date"], QJsonValue("2025-01-07 21:16:03"));
    EXPECT_EQ(all[2]["Comment_author"], QJsonValue("مریم احمدی"));
    EXPECT_FALSE(all[0]["Comment_content"].toString().isEmpty());
    EXPECT_FALSE(all[0].toObject().contains("Comment_author_email")) << "e-mails stay private";

    // The product id is given as a number here. Count 1 with LastCount 1 skips the newest review
    // and returns only the next one, the second of the three above.
    const QJsonArray second = list(119, 1, 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0]["Comment_author"], QJsonValue("رضا"));

    EXPECT_TRUE(list("114").isEmpty());
}

TEST_F(ReviewHandlers, ASentReviewWaitsForModerationAndIsKeptOnce)
{
    const QJsonObject in = review("guest@example.com", "مهمان", "کیفیت ساخت خوبی دارد & سبک است");
    const Answer sent = send(in);
    EXPECT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body["status"], QJsonValue("hold"));
    EXPECT_GT(sent.body["comment_id"].toInt(), 0);
    // A held review is not listed, so the published count stays at 3.
    EXPECT_EQ(list("119").size(), 3) << "not published before moderation";

    // Resending the identical argument is refused with 409 and a non-empty error message.
    const Answer again = send(in);
    EXPECT_EQ(again.status, 409);
    EXPECT_FALSE(again.body["error"].toString().isEmpty());
}

TEST_F(ReviewHandlers, TheShopRefusesReviewsItCannotKeep)
{
    // Malformed fields are expected to give 400, and an unknown or hidden product to give 404. The
    // empty object gives 404 because it carries no product id.
    const struct
    {
        const char *what;
        QJsonObject in;
        int status;
    } cases[] = {
        {"all three fields empty", review("", "", ""), 400},
        {"no name", review("a@example.com", " ", "خوب است"), 400},
        {"not an e-mail", review("not-an-address", "علی", "خوب است"), 400},
        {"an unknown product", review("a@example.com", "علی", "خوب است", "999999"), 404},
        {"a product hidden from customers", review("a@example.com", "علی", "خوب است", 990), 404},
        {"an empty argument names no product", QJsonObject(), 404},
    };
    for (const auto &c : cases) {
        const Answer answer = send(c.in);
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_FALSE(answer.body["error"].toString().isEmpty()) << c.what;
    }
    // None of the refused reviews changes the published count.
    EXPECT_EQ(list("119").size(), 3);
}

TEST(ReviewHandlersWithAKeptDatabase, HeldReviewsAreStoredUnapprovedAndTheSeedIsAddedOnce)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("shop.sqlite").toStdString();
    const demoshop::Options options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, path, ""};
    {
        demoshop::Server shop(options);
        const int port = shop.start();
        ASSERT_GT(port, 0);
        httplib::Client client("127.0.0.1", port);
        // The target from call is already escaped, so httplib's own URL encoding is turned off to
        // avoid encoding it twice.
        client.set_url_encode(false);
        EXPECT_EQ(call(client, "scomments_woo", review("k@example.com", "کیان", "عالی")).status,
                  200);
    }
    demoshop::Server again(options); // the seed is not added a second time
    ASSERT_GT(again.start(), 0);

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Returns the first column of the first row, or -1 when the query yields no row.
    auto count = [db](const char *sql) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        const int n =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return n;
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM reviews WHERE approved = 0 AND author = 'کیان'"), 1);
    // Six approved rows after two starts confirms that the seed reviews were inserted only once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM reviews WHERE approved = 1"), 6);
    sqlite3_close(db);
}
