/*
 * Checks the LInkMaker address and form-body builders character for character. It also checks what
 * their output means once decoded, once masked in the log, and when a base address is chosen.
 * ShopScope fixes the build settings for one test and puts the previous ones back. The
 * parameterised table pairs each builder with its exact expected output, and formArgument decodes
 * an "in=" argument the way a form decoder does, so awkward input can be compared with what
 * arrives. Further tests cover legacy escaping, the payment api_key, log masking, base-address
 * choice and picture addresses.
 */
#include <core/Helper.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>
#include <core/PrefSetting.h>

#include <platform/BuildSettings.h>
#include <platform/Log.h>

#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Build settings with a fixed shop address, for the length of a test.
class ShopScope final
{
public:
    explicit ShopScope(const QString &address, bool preview = false,
                       const QJsonObject &modules = {})
    {
        // Only the shop address, the preview flag and the modules are given here.
        platform::BuildSettings::setCurrent(
            {{"SHOP_URL", address}, {"TEST_MODE", preview}, {"MODULES", modules}});
    }
    // Restores the saved settings, so one test's shop cannot leak into the next.
    ~ShopScope() { platform::BuildSettings::setCurrent(m_saved); }
    // A copy would restore the saved settings a second time.
    ShopScope(const ShopScope &) = delete;
    ShopScope &operator=(const ShopScope &) = delete;

private:
    // A member initialiser runs before the constructor body, so this captures the settings before
    // setCurrent overwrites them.
    QJsonObject m_saved = platform::BuildSettings::current().all();
};

struct Link
{
    const char *builder;
    std::function<QString(const LInkMaker &)> build;
    const char *expected;
    // Most rows use this plain base; rows that test escaping of the base set their own.
    const char *base = "http://shop.example";
};

void PrintTo(const Link &link, std::ostream *os)
{
    *os << link.builder;
}

class LInkMakerAddresses : public ::testing::TestWithParam<Link>
{
};

// The "in" argument of a query or form body, decoded the way the shop's PHP side decodes it.
QJsonValue formArgument(const QString &queryOrBody)
{
    // A form body that starts with in= is used whole. Otherwise the query after "?" is taken, and
    // when there is no "?", indexOf gives -1, so the whole text is used.
    const QString query = queryOrBody.startsWith(QLatin1String("in="))
                              ? queryOrBody
                              : queryOrBody.mid(queryOrBody.indexOf(u'?') + 1);
    for (const QString &piece : query.split(u'&')) {
        if (!piece.startsWith(QLatin1String("in=")))
            continue;
        QByteArray value = piece.mid(3).toUtf8();
        // Form decoding turns + into a space before percent-decoding, which is why the builders
        // must send a literal plus as %2B.
        value.replace('+', ' ');
        return ParseData().toDic(QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    // Undefined when there is no in= argument, so the field checks then compare against empty
    // strings.
    return {};
}

// Awkward characters that a customer may type into any field.
const QString kAwkward = QStringLiteral("a&b+c=d%26 \"q\" #1;/? علی\nخط");

} // namespace

TEST_P(LInkMakerAddresses, BuildsTheAddressCharacterByCharacter)
{
    // The scope sets this row's base before the builder runs and restores the settings when the
    // row ends.
    const ShopScope shop(QString::fromUtf8(GetParam().base));
    EXPECT_EQ(GetParam().build(LInkMaker()), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LInkMakerAddresses,
    ::testing::Values(
        // Plain addresses on the base, not escaped.
        Link{"getProductLink", [](const LInkMaker &l) { return l.getProductLink(42); },
             "http://shop.example/?p=42"},
        Link{"getRegisterURL", [](const LInkMaker &l) { return l.getRegisterURL(); },
             "http://shop.example/?POST_customer"},
        Link{"getUserEditURL", [](const LInkMaker &l) { return l.getUserEditURL(); },
             "http://shop.example/?PUT_customer"},
        Link{"getLoginWithGoogleURL", [](const LInkMaker &l) { return l.getLoginWithGoogleURL(); },
             "http://shop.example/?velmora_google_sign_in"},
        Link{"getOrderURL", [](const LInkMaker &l) { return l.getOrderURL(); },
             "http://shop.example/?GET_order"},
        Link{"getPeymentMethods", [](const LInkMaker &l) { return l.getPeymentMethods(); },
             "http://shop.example/?GET_pay_methods"},
        Link{"getShippingMethodsURL", [](const LInkMaker &l) { return l.getShippingMethodsURL(); },
             "http://shop.example/?GET_shipping_methods"},
        Link{"getCouponURL", [](const LInkMaker &l) { return l.getCouponURL(); },
             "http://shop.example/?velmora_coupon"},
        Link{"getSubmitOrderURL", [](const LInkMaker &l) { return l.getSubmitOrderURL(); },
             "http://shop.example/?POST_order"},
        Link{"getBlogCats", [](const LInkMaker &l) { return l.getBlogCats(); },
             "http://shop.example/?cats"},

        // Catalogue: the whole address escaped (the search word alone after the base).
        Link{
            "getProductBySearch",
            [](const LInkMaker &l) { return l.getProductBySearch(QStringLiteral("کفش & c++/x")); },
            "http://shop.example/فروشگاه/?velmora_product_search&search_word="
            "%DA%A9%D9%81%D8%B4%20%26%20c%2B%2B/x",
            "http://shop.example/فروشگاه"},
        Link{"getCats with a base that needs escaping",
             [](const LInkMaker &l) { return l.getCats(); },
             "http://shop.example/%D9%81%D8%B1%D9%88%D8%B4%DA%AF%D8%A7%D9%87/?woocats",
             "http://shop.example/فروشگاه"},
        Link{"getProductAll",
             [](const LInkMaker &l) { return l.getProductAll(10, 2, "orderby=price&order=asc"); },
             "http://shop.example/?velmora_product_all&count=10&page=2&orderby=price&order=asc"},
        Link{"getProductByCat with a sort",
             [](const LInkMaker &l) {
                 // The slug's space is escaped, and the sort is appended raw after it.
                 return l.getProductByCat(10, 1, "men shoes", QStringLiteral("orderby=date"));
             },
             "http://shop.example/?velmora_product_cat&count=10&page=1&cat=men%20shoes"
             "&orderby=date"},
        Link{"getProductByCat with a slug that would add to the query",
             [](const LInkMaker &l) {
                 // Escaping & and + in the slug keeps it from adding its own orderby argument to
                 // the query.
                 return l.getProductByCat(10, 1, "a&orderby=x+y", QJsonValue::Undefined);
             },
             "http://shop.example/?velmora_product_cat&count=10&page=1&cat=a%26orderby=x%2By"},
        Link{"getProductByCat with a null sort",
             [](const LInkMaker &l) { return l.getProductByCat(10, 1, "men", QJsonValue::Null); },
             "http://shop.example/?velmora_product_cat&count=10&page=1&cat=men"},
        Link{"getProductByCat with no sort",
             [](const LInkMaker &l) {
                 // A null sort and an undefined sort both leave the sort out.
                 return l.getProductByCat(10, 1, "men", QJsonValue(QJsonValue::Undefined));
             },
             "http://shop.example/?velmora_product_cat&count=10&page=1&cat=men"},
        Link{"getProductsByID", [](const LInkMaker &l) { return l.getProductsByID("[12,15]"); },
             "http://shop.example?velmora_related&ids=%5B12,15%5D"},

        // "in=" arguments in a query: compact JSON, members in key order, escaped; "&" and "+"
        // of a value escaped too.
        Link{"sendComments",
             [](const LInkMaker &l) {
                 // Keys come out in alphabetical order and every value as a string. The newline
                 // and the quotes are JSON-escaped first, so they appear as %5Cn and %5C%22. & and
                 // + in the content become %26 and %2B, while @, : and , stay as they are.
                 return l.sendComments("a@b.ir", QStringLiteral("علی \"رضا\""), "good\nA & B + C",
                                       "42", "0");
             },
             "http://shop.example/?scomments_woo&in=%7B"
             "%22comment_author%22:%22%D8%B9%D9%84%DB%8C%20%5C%22%D8%B1%D8%B6%D8%A7%5C%22%22,"
             "%22comment_author_email%22:%22a@b.ir%22,"
             "%22comment_content%22:%22good%5CnA%20%26%20B%20%2B%20C%22,"
             "%22comment_parent%22:%220%22,%22comment_post_id%22:%2242%22%7D"},
        Link{"getComments", [](const LInkMaker &l) { return l.getComments(10, 20, 42); },
             "http://shop.example/?gcomments_woo&in="
             "%7B%22Count%22:%2210%22,%22LastCount%22:%2220%22,%22Post_id%22:%2242%22%7D"},
        Link{"getLogin", [](const LInkMaker &l) { return l.getLogin("ali", "p&ss+w/rd=1"); },
             "http://shop.example/?GET_login&in="
             "%7B%22password%22:%22p%26ss%2Bw/rd=1%22,%22user_name%22:%22ali%22%7D"},
        Link{"getForgetPass gives the plain address for a plain user name",
             [](const LInkMaker &l) { return l.getForgetPass("ali@shop.ir"); },
             "http://shop.example/?tovu_forget&in=%7B%22user_name%22:%22ali@shop.ir%22%7D"},
        Link{"getForgetPass with a quote in the user name",
             [](const LInkMaker &l) { return l.getForgetPass("a\"b"); },
             "http://shop.example/?tovu_forget&in=%7B%22user_name%22:%22a%5C%22b%22%7D"},
        Link{"getChangePass",
             [](const LInkMaker &l) { return l.getChangePass("ali", "o", "n+w"); },
             "http://shop.example/?tovu_changepass&in="
             "%7B%22new_pass%22:%22n%2Bw%22,%22old_pass%22:%22o%22,%22user_name%22:%22ali%22%7D"},
        Link{"getBlogPostByPostID", [](const LInkMaker &l) { return l.getBlogPostByPostID(5); },
             "http://shop.example/?apost&in=%7B%22post_id%22:%225%22%7D"},
        Link{"getBlogPost", [](const LInkMaker &l) { return l.getBlogPost(10, 0); },
             "http://shop.example/?gpost&in=%7B%22Count%22:10,%22LastCount%22:0%7D"},
        Link{
            "getBlogPostByCat", [](const LInkMaker &l) { return l.getBlogPostByCat(10, 0, 3); },
            "http://shop.example/?gpostcat&in=%7B%22Cat%22:3,%22Count%22:10,%22LastCount%22:0%7D"},

        // POST bodies: the JSON sent as it is, but for "%", "&" and "+" ...
        Link{"getRegisterPostParms",
             [](const LInkMaker &l) {
                 // The JSON and its Persian text go raw. Only the password's %, & and + become
                 // %25, %26 and %2B, and user_name repeats the email.
                 return l.getRegisterPostParms("a@b.ir", "p%&+", QStringLiteral("علی"), "R",
                                               "0912", "st 1", "123", QStringLiteral("تهران"),
                                               "c");
             },
             "in={\"address\":\"st 1\",\"city\":\"c\",\"email\":\"a@b.ir\","
             "\"first_name\":\"علی\",\"last_name\":\"R\",\"password\":\"p%25%26%2B\","
             "\"phone\":\"0912\",\"postcode\":\"123\",\"state\":\"تهران\","
             "\"user_name\":\"a@b.ir\"}"},
        Link{"getUserEditParms with a numeric id",
             [](const LInkMaker &l) {
                 // A numeric id is written as a JSON number, without quotes.
                 return l.getUserEditParms(7, "p", "n", "f", "t", "a", "c", "o", "ci");
             },
             "in={\"address\":\"a\",\"city\":\"ci\",\"first_name\":\"n\",\"id\":7,"
             "\"last_name\":\"f\",\"password\":\"p\",\"phone\":\"t\",\"postcode\":\"c\","
             "\"state\":\"o\"}"},
        // ... or escaped as a whole.
        Link{"getLoginWithGoogleParms",
             [](const LInkMaker &l) { return l.getLoginWithGoogleParms("eyJ.ab-_"); },
             "in=%7B%22id_token%22:%22eyJ.ab-_%22%7D"},
        Link{"getOrdersParms with two empty texts",
             [](const LInkMaker &l) { return l.getOrdersParms("", ""); },
             "in=%7B%22filter%22:%7B%7D%7D"},
        Link{"getOrdersParms",
             [](const LInkMaker &l) { return l.getOrdersParms("7", "wc_order_1"); },
             "in=%7B%22filter%22:%7B%22customer_id%22:%227%22,%22order_id%22:%22wc_order_1%22%7D%"
             "7D"},

        // The payment page: no api_key without a user name, whatever the password.
        Link{"getOrderPeyement without a user name",
             [](const LInkMaker &l) { return l.getOrderPeyement(5, "wc_order_k", "", "x"); },
             "http://shop.example/?GET_orderpay&order_id=5&order_key=wc_order_k"},
        // Base64 of "ali$p?>?" is "YWxpJHA/Pj8=": its "/" and "=" are escaped.
        Link{"getOrderPeyement",
             [](const LInkMaker &l) { return l.getOrderPeyement(5, "wc_order_k", "ali", "p?>?"); },
             "http://shop.example/?GET_orderpay&order_id=5&order_key=wc_order_k"
             "&api_key=YWxpJHA%2FPj8%3D"}));

TEST(LInkMaker, LegacyEscapingKeepsOnlyLettersDigitsAndTheUriMarks)
{
    // Letters, digits and the URI marks, reserved ones included, pass through. Everything else, %
    // included, becomes %XX of its UTF-8 bytes, so the Persian letter takes two escapes.
    EXPECT_EQ(LInkMaker::escape(u"AZaz09-_.!~*'();/?:@&=+$,"), "AZaz09-_.!~*'();/?:@&=+$,");
    EXPECT_EQ(LInkMaker::escape(QStringLiteral(" \"#%<>[]\\^`{|}\n\tپ")),
              "%20%22%23%25%3C%3E%5B%5D%5C%5E%60%7B%7C%7D%0A%09%D9%BE");
}

TEST(LInkMaker, ArgumentsReachTheShopExactlyAsTypedAfterFormDecoding)
{
    const ShopScope shop("http://shop.example");
    const LInkMaker l;
    // Each field must come back exactly as typed after form decoding. That fails if any of &, +,
    // =, %, the quotes, the newline or the Persian text was escaped too little or twice.
    const QJsonValue login = formArgument(l.getLogin(kAwkward, kAwkward));
    EXPECT_EQ(login["user_name"].toString(), kAwkward);
    EXPECT_EQ(login["password"].toString(), kAwkward);

    const QJsonValue forget = formArgument(l.getForgetPass(kAwkward));
    EXPECT_EQ(forget["user_name"].toString(), kAwkward);

    const QJsonValue change = formArgument(l.getChangePass(kAwkward, kAwkward, kAwkward));
    EXPECT_EQ(change["new_pass"].toString(), kAwkward);

    const QJsonValue comment =
        formArgument(l.sendComments(kAwkward, kAwkward, kAwkward, "1", "0"));
    EXPECT_EQ(comment["comment_content"].toString(), kAwkward);

    const QJsonValue reg = formArgument(
        l.getRegisterPostParms(kAwkward, kAwkward, "n", "f", "t", kAwkward, "p", "o", "c"));
    EXPECT_EQ(reg["password"].toString(), kAwkward);
    EXPECT_EQ(reg["address"].toString(), kAwkward);

    // The id is a text here, unlike the numeric id in the table.
    const QJsonValue edit =
        formArgument(l.getUserEditParms("7", kAwkward, kAwkward, "f", "t", "a", "c", "o", "ci"));
    EXPECT_EQ(edit["password"].toString(), kAwkward);

    const QJsonValue google = formArgument(l.getLoginWithGoogleParms(kAwkward));
    EXPECT_EQ(google["id_token"].toString(), kAwkward);

    // The order id sits one level down, inside the filter object.
    const QJsonValue orders = formArgument(l.getOrdersParms(kAwkward, kAwkward));
    EXPECT_EQ(orders["filter"]["order_id"].toString(), kAwkward);
}

TEST(LInkMaker, ApiKeyOfThePaymentPageDecodesToTheBase64OfUserAndPassword)
{
    const ShopScope shop("http://shop.example");
    const QString address = LInkMaker().getOrderPeyement(9, "wc_order_x", "ali", "p?>?+");
    // Everything after &api_key= is the key, since it is the last argument.
    const QString apiKey = address.section(QStringLiteral("&api_key="), 1);
    QByteArray decoded = QByteArray::fromPercentEncoding(apiKey.toUtf8());
    // The decoded key equals the base64 of the user, a dollar sign and the password. Base64 is
    // ASCII, so reading it as Latin-1 is exact.
    EXPECT_EQ(QString::fromLatin1(decoded), Helper::encodeStringTo64("ali$p?>?+"));
    // No raw + may remain, since form decoding would turn one into a space.
    EXPECT_FALSE(apiKey.contains(u'+'));
}

TEST(LInkMaker, EveryBuilderThatCarriesASecretIsMaskedInTheLog)
{
    const ShopScope shop("http://shop.example");
    const LInkMaker l;
    const QString secret = QStringLiteral("S3cr+t&x y=z%");
    const QString token = QStringLiteral("eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln");
    // One output from each builder that carries a password, a token or an api_key.
    const QStringList lines{
        l.getLogin("ali", secret),
        l.getChangePass("ali", secret, secret),
        l.getRegisterPostParms("a@b.ir", secret, "n", "f", "t", "a", "p", "o", "c"),
        l.getUserEditParms(7, secret, "n", "f", "t", "a", "p", "o", "c"),
        l.getLoginWithGoogleParms(token),
        l.getOrderPeyement(5, "wc_order_k", "ali", secret),
    };
    // The api_key is this base64 text, so its first eight characters stand for the key in the
    // check below.
    const QString apiKey = Helper::encodeStringTo64(QStringLiteral("ali$") + secret);
    for (const QString &line : lines) {
        const QString masked = platform::Log::mask(line);
        // The secret's first four characters need no escaping, so they would appear unchanged in
        // any output that was not masked.
        for (const QString &hidden :
             {QStringLiteral("S3cr"), QStringLiteral("eyJhbGci"), apiKey.left(8)})
            EXPECT_FALSE(masked.contains(hidden)) << qPrintable(masked);
        EXPECT_TRUE(masked.contains(QStringLiteral("***"))) << qPrintable(masked);
    }
}

// A quote inside a password travels as %5C%22 in an escaped address: it belongs to the value.
TEST(LInkMaker, APasswordWithAQuoteIsMaskedWholeInAnEscapedAddress)
{
    const ShopScope shop("http://shop.example");
    const QString masked = platform::Log::mask(LInkMaker().getLogin("ali", "ab\"tail"));
    EXPECT_FALSE(masked.contains(QStringLiteral("tail"))) << qPrintable(masked);
}

TEST(LInkMaker, TheBaseAddressIsThePreviewShopElseTheChosenSubSiteElseTheBuildsOwn)
{
    // Turns on the sub-site module for the rows that use it.
    const QJsonObject subSites{{"velmora_multi_subdomain", true}};
    struct Case
    {
        const char *what;
        bool preview;
        QJsonObject modules;
        const char *previewShop;   // "base_url", or nullptr when none is stored
        const char *chosenSubSite; // "multi_site_selected_domain", or nullptr
        const char *base;
    };
    // A normal build ignores both stored values. A sub-site build uses the chosen sub-site, else
    // "N/A". A preview build uses the stored preview shop even with sub-sites on, else "N/A".
    const Case cases[] = {
        {"a normal build",
         false,
         {},
         "http://preview.example",
         "http://sub.example",
         "http://shop.example"},
        {"a chosen sub-site", false, subSites, nullptr, "http://sub.example",
         "http://sub.example"},
        {"sub-sites before any choice", false, subSites, nullptr, nullptr, "N/A"},
        {"a preview build, sub-sites on", true, subSites, "http://preview.example",
         "http://sub.example", "http://preview.example"},
        {"a preview build before a shop was chosen", true, {}, nullptr, nullptr, "N/A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ShopScope shop("http://shop.example", c.preview, c.modules);
        PrefSetting pref;
        // Both keys are removed first so that values written for an earlier row do not carry into
        // this one.
        pref.RemoveKey("base_url");
        pref.RemoveKey("multi_site_selected_domain");
        if (c.previewShop)
            pref.WriteKey("base_url", QString::fromUtf8(c.previewShop));
        if (c.chosenSubSite)
            pref.WriteKey("multi_site_selected_domain", QString::fromUtf8(c.chosenSubSite));
        const LInkMaker l;
        EXPECT_EQ(l.getBaseUrl(), QString::fromUtf8(c.base));
        EXPECT_EQ(l.getSetting(), QString::fromUtf8(c.base) + "/?GET_setting");
        EXPECT_EQ(l.getCats(), QString::fromUtf8(c.base) + "/?woocats");
        EXPECT_EQ(l.getMainBaseURL(), "http://shop.example"); // whatever the build and choice
    }
}

TEST(LInkMaker, PictureAddressesAreEscapedOnceAndKeepTheEscapesTheyCarry)
{
    // Sequences already escaped, such as %DA%AF, are kept. A % not followed by two hex digits
    // becomes %25, and spaces and non-ASCII letters are escaped once.
    const std::pair<QString, QString> cases[] = {
        {"http://s/media/splash.png", "http://s/media/splash.png"},
        {"http://s/media/گوشی 1.png", "http://s/media/%DA%AF%D9%88%D8%B4%DB%8C%201.png"},
        {"http://s/media/%DA%AF 1.png", "http://s/media/%DA%AF%201.png"},
        {"http://s/media/100%.png", "http://s/media/100%25.png"},
        {"http://s/media/a%zz.png", "http://s/media/a%25zz.png"},
    };
    for (const auto &[address, expected] : cases)
        EXPECT_EQ(LInkMaker::pictureUrl(address).toEncoded(), expected.toUtf8())
            << qPrintable(address);
    // An empty address gives an empty QUrl.
    EXPECT_TRUE(LInkMaker::pictureUrl(u"").isEmpty());
}
