/*
 * Tests how makeShopRequest turns targets into endpoint names and decodes the "in" argument, and
 * the order in which Router dispatches. On the site root or index.php, the endpoint is the first
 * query key. Elsewhere it is the percent-decoded path. Router tries exact names before prefix
 * routes, picks the longest matching prefix, and answers anything else with a 404 JSON error.
 */
#include <demoshop/Router.h>

#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using demoshop::makeShopRequest;
using demoshop::Reply;
using demoshop::Router;
using demoshop::ShopRequest;

namespace {

// Builds a GET request with no headers and an empty body.
ShopRequest get(const std::string &target)
{
    return makeShopRequest("GET", target, {}, {});
}

} // namespace

TEST(Router, NamesEndpointsByQueryKeyOnTheSiteRootAndByPathElsewhere)
{
    // A trailing "&", a missing leading slash and an absolute URL still yield the query key. A
    // bare "?" leaves "/" as the endpoint.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/?GET_setting", "GET_setting"},
        {"/?velmora_product_all&count=10&page=1&", "velmora_product_all"},
        {"?velmora_related&ids=%5B12,15%5D", "velmora_related"},
        {"/index.php?GET_order", "GET_order"},
        {"http://127.0.0.1:8088/?GET_setting", "GET_setting"},
        {"/dravik/time_category", "/dravik/time_category"},
        {"/dravik/get_icode?uid=3", "/dravik/get_icode"},
        {"/wp-json/wp/v2/wallet/12", "/wp-json/wp/v2/wallet/12"},
        {"/media/a%20b.png", "/media/a b.png"},
        {"/", "/"},
        {"/?", "/"},
    };
    for (const auto &[target, endpoint] : cases)
        EXPECT_EQ(get(target).endpoint, endpoint) << "target: " << target;
}

TEST(Router, DecodesTheInArgumentFromQueryAndBody)
{
    const ShopRequest fromQuery =
        get("/?GET_login&in=%7B%0A%20%20%22user_name%22%20%3A%20%22ali%22%0A%7D");
    EXPECT_EQ(fromQuery.jsonArgument().object().value("user_name").toString(), "ali");

    // The body's "in" wins over the query's "{}", and the form decoding turns "+" into a space, so
    // note reads "a b".
    const ShopRequest fromBody =
        makeShopRequest("POST", "/?POST_order&in=%7B%7D", {}, "in={\"note\":\"a+b\",\"n\":2}");
    EXPECT_EQ(fromBody.jsonArgument().object().value("note").toString(), "a b");
    EXPECT_EQ(fromBody.jsonArgument().object().value("n").toInt(), 2);

    // Both malformed JSON and a missing "in" give a null value.
    EXPECT_TRUE(get("/?GET_login&in=%7Bbroken").jsonArgument().isNull());
    EXPECT_TRUE(get("/?GET_login").jsonArgument().isNull());
}

TEST(Router, LeavesMultipartBodiesUndecoded)
{
    // A multipart body is not parsed into form fields, and the raw body is kept as is.
    const ShopRequest request = makeShopRequest(
        "POST", "/?upload", {{"content-type", "multipart/form-data; boundary=x"}}, "a=1");
    EXPECT_TRUE(request.form.empty());
    EXPECT_EQ(request.body, "a=1");
}

TEST(Router, DispatchesExactNamesThenLongestPrefixAndAnswers404Otherwise)
{
    Router router;
    router.add("GET_setting", [](const ShopRequest &) { return Reply::json("settings"); });
    router.addPrefix("/wp-json/", [](const ShopRequest &) { return Reply::json("rest"); });
    router.addPrefix("/wp-json/wp/v2/wallet/",
                     [](const ShopRequest &) { return Reply::json("wallet"); });

    EXPECT_EQ(router.dispatch(get("/?GET_setting")).body, "settings");
    // Both prefixes match this path, and the longer wallet prefix wins.
    EXPECT_EQ(router.dispatch(get("/wp-json/wp/v2/wallet/12")).body, "wallet");
    EXPECT_EQ(router.dispatch(get("/wp-json/other")).body, "rest");

    // The error names the endpoint without the leading "/?".
    const Reply unknown = router.dispatch(get("/?no_such_thing"));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(unknown.body))
                  .object()
                  .value("error")
                  .toString()
                  .toStdString(),
              "unknown endpoint: no_such_thing");
}
