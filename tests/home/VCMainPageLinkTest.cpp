// The notification deep link: followed at once on the main navigation, then cleared.

#include "MainPageFixture.h"

#include <core/AppDelegate.h>
#include <core/PrefSetting.h>

#include <platform/Log.h>
#include <platform/PushClient.h>

using mainpagetest::demoDocument;
using mainpagetest::linesOf;
using mainpagetest::setSetting;
using mainpagetest::VCMainPageTest;
using testsupport::waitUntil;

// One row of the deep-link table: the stored "next_view" target and "next_view_value", the
// storyboard identifier expected to open, and the property on the opened screen that should hold
// the handed value. An empty opens marks a target expected to open nothing.
struct DeepLink
{
    const char *target;
    QJsonValue value;
    const char *opens; // "" for nothing
    const char *property;
    QVariant handed;
};
// Prints only the target, so a failing row is identified by it in the test output.
void PrintTo(const DeepLink &link, std::ostream *os)
{
    *os << link.target;
}
class DeepLinks : public VCMainPageTest, public ::testing::WithParamInterface<DeepLink>
{
};

TEST_P(DeepLinks, OpenTheirTargetOnActivationAndAreThenCleared)
{
    const DeepLink link = GetParam();
    start(demoDocument());
    // The link is written to preferences before the activation is posted, so the page finds both
    // keys when it handles becoming active; the value keeps its JSON type from the table.
    PrefSetting().WriteKey("next_view", QString::fromLatin1(link.target));
    PrefSetting().WriteKey("next_view_value", link.value);
    platform::Application::postBecameActive();
    // Followed once the activation has been handled.
    ASSERT_TRUE(waitUntil([] { return PrefSetting().ReadKey("next_view") == QJsonValue(""); }));

    // The goElsewhere row has an empty opens, so an unknown target is expected to leave no screen
    // opened while still being cleared below.
    if (QByteArray(link.opens).isEmpty()) {
        EXPECT_EQ(openedScreen(), nullptr);
    } else {
        ASSERT_NE(openedScreen(), nullptr);
        EXPECT_EQ(openedScreen()->storyboardIdentifier(), link.opens);
        // The expected types follow the table: the numeric product value 345 is expected as the
        // string "345", and the string post value "12" as the number 12.
        EXPECT_EQ(openedScreen()->property(link.property), link.handed);
    }
    // Both keys are expected to be reset to an empty string rather than removed, so a later
    // activation finds nothing to follow.
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
    EXPECT_EQ(PrefSetting().ReadKey("next_view_value"), QJsonValue(""));
    // The splash's loading indicator is expected to stop animating after the link is handled,
    // whether or not a screen opened.
    EXPECT_TRUE(waitUntil([&] { return !splash->loading()->isAnimating(); }));
}

// The last argument names each instance after its target, for example goCat.
INSTANTIATE_TEST_SUITE_P(
    Table, DeepLinks,
    ::testing::Values(
        DeepLink{"goProduct", 345, "VCShowProduct", "pid", QVariant(QStringLiteral("345"))},
        DeepLink{"goURL", QStringLiteral("https://example.test/a b"), "VCWebView", "str_url",
                 QVariant(QStringLiteral("https://example.test/a b"))},
        DeepLink{"goCat", QStringLiteral("mobile"), "VCProductsByCat", "str_title",
                 QVariant(QStringLiteral("mobile"))},
        DeepLink{"goPost", QStringLiteral("12"), "VCPostShow", "post_id", QVariant(12)},
        DeepLink{"goCatPost", 3, "VCBlogPostList", "cat_id", QVariant(3)},
        DeepLink{"goElsewhere", QStringLiteral("x"), "", "", QVariant()}),
    [](const auto &testInfo) { return std::string(testInfo.param.target); });

// A goCat link carries only a slug: the opened category screen gets "laptop" as its slug and an
// empty sort.
TEST_F(VCMainPageTest, ACategoryDeepLinkUsesTheSlugAsTitleWithAnEmptySort)
{
    start(demoDocument());
    PrefSetting().WriteKey("next_view", "goCat");
    PrefSetting().WriteKey("next_view_value", "laptop");
    platform::Application::postBecameActive();
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != nullptr; }));
    EXPECT_EQ(openedScreen()->property("slug").toString(), "laptop");
    EXPECT_EQ(openedScreen()->property("sort").toString(), "");
    EXPECT_TRUE(waitUntil([&] { return !splash->loading()->isAnimating(); }));
}

// Once another screen covers the main page, a newly served document no longer rebuilds it, yet a
// stored link is still followed and pushed over the covering screen.
TEST_F(VCMainPageTest, ACoveredPageIsNoLongerRebuiltButStillFollowsALink)
{
    start(demoDocument());
    QJsonObject changed = demoDocument();
    setSetting(changed, "shop_name", "دیگر");
    {
        platform::LogRecorder log;
        // While the page is on top, serving a changed document logs exactly one "Successfully"
        // line; this baseline gives meaning to the empty log checked after the page is covered.
        serveAgain(changed);
        EXPECT_EQ(linesOf(log, [](const QString &l) { return l.startsWith("Successfully"); }),
                  QStringList{"Successfully received the test notification!"});
    }

    page()->goSearch(); // another screen covers the page
    platform::ViewController *search = openedScreen();
    ASSERT_NE(search, nullptr);
    platform::LogRecorder log;
    setSetting(changed, "shop_name", "سوم");
    PrefSetting().WriteKey("next_view", "goCat");
    PrefSetting().WriteKey("next_view_value", "laptop");
    // No activation is posted here: serving the document again is what leads to the stored link
    // being followed.
    serveAgain(changed);
    EXPECT_TRUE(
        linesOf(log, [](const QString &l) { return l.startsWith("Successfully"); }).isEmpty());
    // The link opens over the screen that covers the page.
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != search; }));
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCProductsByCat");
    // The stack is expected to be the main page, the search screen at index 1, and the category
    // screen on top.
    EXPECT_EQ(navigation()->viewControllers().size(), 3);
    EXPECT_EQ(navigation()->viewControllers().at(1), search);
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
}

// An opened notification with action 2 and value 345 is followed without any activation, giving
// the same screen and pid as the goProduct row, and both preference keys end empty.
TEST_F(VCMainPageTest, AnOpenedNotificationsLinkOpensAtOnceWithoutAnActivation)
{
    start(demoDocument());
    platform::PushNotification note;
    note.additionalData = QJsonObject{{"action", 2}, {"value", 345}};
    AppDelegate::handleOpenedNotification(note);
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != nullptr; }));
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCShowProduct");
    EXPECT_EQ(openedScreen()->property("pid"), QVariant(QStringLiteral("345")));
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
    EXPECT_EQ(PrefSetting().ReadKey("next_view_value"), QJsonValue(""));
}

TEST_F(VCMainPageTest, ALinkStoredBeforeThePageExistsOpensWhenThePageAppears)
{
    // The notification that started the app: the activation came before the main page.
    PrefSetting().WriteKey("next_view", "goPost");
    // Both keys are written before start, so the page follows the link when it first appears
    // rather than on an activation.
    PrefSetting().WriteKey("next_view_value", 12);
    start(demoDocument());
    ASSERT_TRUE(waitUntil([&] { return openedScreen() != nullptr; }));
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCPostShow");
    EXPECT_EQ(openedScreen()->property("post_id"), QVariant(12));
    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
}
