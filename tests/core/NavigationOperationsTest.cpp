/*
 * Tests AppSetting's navigation helpers, which make a screen by identifier from the Main
 * storyboard, give it its values and push it on a navigation controller. It also tests
 * resetAppToSplash, which replaces the main navigation shown over the window's root. SetUp empties
 * the storyboard and makes a navigation controller with one root screen. Each test registers only
 * the screens it needs, so an unregistered identifier can be shown to log a line and change
 * nothing. TearDown destroys the controller and window, pumps events, then registers the
 * application's screens again for later tests. FakeDestination receives the web and post screens'
 * typed inputs and records the order in which the post values are written.
 */
#include <account/VCWalletCharge.h>
#include <app/ScreenRegistry.h>
#include <catalog/VCCats.h>
#include <catalog/VCShowProduct.h>
#include <checkout/VCBasket.h>
#include <core/AppSetting.h>
#include <core/Navigator.h>
#include <home/VCBlogPostList.h>

#include <platform/Log.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The web page and the post page (a library of their own): a stand-in that takes their typed
// values and notes the order in which the post values arrive.
class FakeDestination final : public platform::ViewController,
                              public WebPageInput,
                              public PostPageInput
{
    Q_OBJECT
    Q_PROPERTY(QJsonObject post READ post)
    Q_PROPERTY(int post_id READ post_id)
    Q_PROPERTY(QString str_url MEMBER str_url)
public:
    [[nodiscard]] QJsonObject post() const { return m_post; }
    // Each post write appends the same word to writes, so the goPostByPostID test can check the
    // order of post and id.
    void setPost(const QJsonObject &post) override
    {
        m_post = post;
        writes.append("post");
    }
    // A reset is logged as post too, so writes does not tell a cleared post from a set one; the
    // emptied m_post does.
    void resetPost() override
    {
        m_post = QJsonObject();
        writes.append("post");
    }
    [[nodiscard]] int post_id() const { return m_postId; }
    void setPost_id(int id) override
    {
        m_postId = id;
        writes.append("post_id");
    }
    // str_url is a plain member also exposed with Q_PROPERTY MEMBER, so property("str_url") reads
    // what this setter stored.
    void setStr_url(const QString &address) override { str_url = address; }

    QString str_url;
    QStringList writes;
    // Starting with a non-empty post lets the test see that goPostByPostID empties it.
    QJsonObject m_post{{"id", 1}, {"title", "پست قبلی"}}; // a post handed over earlier
    int m_postId = 0;
};

// Every identifier the helpers open, VCPostShow once although two helpers use it. The
// unregistered-screen test expects each of them to be named in the log.
const QStringList kDestinations = {"VCBlogPostList", "VCPostShow", "VCWebView",
                                   "VCShowProduct",  "VCCats",     "VCBasket",
                                   "VCWalletCharge"};

// Stores a shop_setting list with NAVIGATION_BUTTON set to value, or an empty list when value is
// null. resetAppToSplash reads this setting to pick which main navigation to make.
void useNavigationButton(const char *value)
{
    QJsonArray settings;
    if (value)
        settings.append(QJsonObject{{"key", "NAVIGATION_BUTTON"}, {"value", value}});
    AppSetting().UpdateSetting(QString::fromUtf8(
        QJsonDocument(QJsonObject{{"shop_setting", settings}}).toJson(QJsonDocument::Compact)));
}

class NavigationOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The storyboard holds only what each test registers; the application's screens are
        // registered again afterwards for the tests that follow.
        board().clear();
        // The controller starts with one plain root screen, so stack sizes are counted from one.
        nav = std::make_unique<platform::NavigationController>(new platform::ViewController);
    }
    void TearDown() override
    {
        // Controller and window are destroyed first, then events are pumped before the storyboard
        // is cleared and filled again.
        nav.reset();
        window.reset();
        testsupport::pump(10);
        board().clear();
        app::registerScreens();
    }

    static platform::Storyboard &board() { return platform::Storyboard::named("Main"); }

    // The real screens, and the stand-in for the two web screens.
    void registerDestinations()
    {
        board().registerScreen("VCBlogPostList", [] { return new VCBlogPostList; });
        board().registerScreen("VCShowProduct", [] { return new VCShowProduct; });
        board().registerScreen("VCCats", [] { return new VCCats; });
        board().registerScreen("VCBasket", [] { return new VCBasket; });
        board().registerScreen("VCWalletCharge", [] { return new VCWalletCharge; });
        // VCPostShow and VCWebView both make a FakeDestination, so the values they receive can be
        // read back.
        for (const char *identifier : {"VCPostShow", "VCWebView"})
            board().registerScreen(identifier, [] { return new FakeDestination; });
    }
    void registerMainNavigations()
    {
        // Both identifiers make a navigation controller with its own root; these are the two kinds
        // resetAppToSplash chooses between.
        for (const char *identifier : {"ui_nav_main", "ui_nav_main_tab"}) {
            board().registerScreen(identifier, [] {
                return new platform::NavigationController(new platform::ViewController);
            });
        }
    }

    [[nodiscard]] FakeDestination *top() const
    {
        // Gives null when the top screen is not a FakeDestination.
        return qobject_cast<FakeDestination *>(nav->topViewController());
    }

    std::unique_ptr<platform::NavigationController> nav;
    std::unique_ptr<platform::Window> window;
};

} // namespace

TEST_F(NavigationOperations, EachOperationPushesItsScreenWithItsValue)
{
    registerDestinations();
    const AppSetting apps;
    const struct
    {
        std::function<void()> go;
        const char *identifier;
        const char *property; // nullptr: the screen takes no value
        QVariant value;
    } cases[] = {
        {[&] { apps.goPostListByCat(12, nav.get()); }, "VCBlogPostList", "cat_id", 12},
        {[&] {
             apps.goPostByPost(QJsonObject{{"id", 5}}, nav.get());
         },
         "VCPostShow", "post", QVariant::fromValue(QJsonObject{{"id", 5}})},
        {[&] { apps.goWebView("https://shop.test/?p=پست", nav.get()); }, "VCWebView", "str_url",
         QString("https://shop.test/?p=پست")},
        {[&] { apps.goProduct(QString("42"), nav.get()); }, "VCShowProduct", "pid", QString("42")},
        {[&] { apps.goProduct(42, nav.get()); }, "VCShowProduct", "pid", 42},
        {[&] { apps.goBasket(nav.get()); }, "VCBasket", nullptr, {}},
        {[&] { apps.goCharge(nav.get()); }, "VCWalletCharge", nullptr, {}},
    };
    for (const auto &c : cases) {
        // The size is taken before each call, so each case checks that it pushed exactly one
        // screen on top of those left by earlier cases.
        const auto before = nav->viewControllers().size();
        c.go();
        ASSERT_EQ(nav->viewControllers().size(), before + 1) << c.identifier;
        platform::ViewController *opened = nav->topViewController();
        EXPECT_EQ(opened->storyboardIdentifier(), c.identifier);
        if (c.property) {
            // The value is read through Qt's property system, so each screen must expose its input
            // as a property with this name.
            EXPECT_EQ(opened->property(c.property), c.value) << c.identifier;
        }
    }
}

TEST_F(NavigationOperations, AnUnregisteredScreenIsLoggedAndNothingHappens)
{
    platform::LogRecorder log;
    const AppSetting apps;
    apps.goPostListByCat(1, nav.get());
    apps.goPostByPost({}, nav.get());
    apps.goPostByPostID(1, nav.get());
    apps.goWebView("https://shop.test", nav.get());
    apps.goProduct(1, nav.get());
    apps.goCatListByParentID(1, "x", nav.get());
    apps.goBasket(nav.get());
    apps.goCharge(nav.get());
    // Nothing was pushed: only the root screen remains.
    EXPECT_EQ(nav->viewControllers().size(), 1);
    QStringList named;
    for (const platform::LogLine &line : log.entries()) {
        for (const QString &identifier : kDestinations) {
            // An identifier counts when a line names it in single quotes. Collecting names once
            // means the two calls that open VCPostShow count as one, giving eight calls against
            // seven identifiers.
            if (line.text.contains("'" + identifier + "'") && !named.contains(identifier))
                named.append(identifier);
        }
    }
    EXPECT_EQ(named.size(), kDestinations.size()) << named.join(", ").toStdString();
}

TEST_F(NavigationOperations, WithoutANavigationControllerTheMadeScreenIsDropped)
{
    QPointer<platform::ViewController> made;
    // The factory stores what it makes in a QPointer, which becomes null once the screen is
    // deleted.
    board().registerScreen("VCBasket", [&made] { return made = new FakeDestination; });
    platform::LogRecorder log;
    AppSetting().goBasket(nullptr);
    testsupport::pump(10);
    // With no controller to push on, the made screen is deleted once events are pumped, and
    // exactly one line is logged.
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(NavigationOperations, GoPostByPostIDClearsAnEarlierPostBeforeTheId)
{
    registerDestinations();
    AppSetting().goPostByPostID(77, nav.get());
    ASSERT_NE(top(), nullptr);
    // The post handed over earlier (see m_post) is emptied first and only then is the id set, so
    // writes reads post before post_id.
    EXPECT_TRUE(top()->post().isEmpty());
    EXPECT_EQ(top()->post_id(), 77);
    EXPECT_EQ(top()->writes, QStringList({"post", "post_id"}));
}

TEST_F(NavigationOperations, GoCatListByParentIDOpensTheSubCategoriesUnderTheTitle)
{
    registerDestinations();
    AppSetting().goCatListByParentID(31, "پوشاک", nav.get());
    platform::ViewController *cats = nav->topViewController();
    EXPECT_EQ(cats->storyboardIdentifier(), "VCCats");
    // The id and name arrive as the parent and parent_name properties with open_sub_cat set, and
    // the name also becomes the screen's and the bar's title.
    EXPECT_EQ(cats->property("parent").toInt(), 31);
    EXPECT_EQ(cats->property("parent_name").toString(), "پوشاک");
    EXPECT_TRUE(cats->property("open_sub_cat").toBool());
    EXPECT_EQ(cats->title(), "پوشاک");
    EXPECT_EQ(nav->navigationBar()->title(), "پوشاک");
}

// The window's root (the start-up screen) presents the main navigation; a screen pushed on it
// (the login screen) asks for a fresh main navigation.
struct Reset
{
    const char *setting; // nullptr: missing
    const char *shown;   // "": the old main navigation stays
};
// Gives gtest a readable name for each parameter: the setting value, or missing.
void PrintTo(const Reset &r, std::ostream *os)
{
    *os << (r.setting ? r.setting : "missing");
}
class ResetAppToSplash : public NavigationOperations, public ::testing::WithParamInterface<Reset>
{
};

TEST_P(ResetAppToSplash, ShowsTheMainNavigationOverTheRootWithoutStacking)
{
    registerMainNavigations();
    useNavigationButton(GetParam().setting);
    window = std::make_unique<platform::Window>();
    auto *root = new platform::ViewController;
    window->setRootViewController(root);
    window->show();
    // Held in QPointers, so the checks can tell whether the old navigation and the login screen
    // were deleted.
    QPointer<platform::ViewController> oldMain = board().instantiate("ui_nav_main");
    root->presentViewController(oldMain);
    QPointer<platform::ViewController> login = new platform::ViewController;
    qobject_cast<platform::NavigationController *>(oldMain.data())->pushViewController(login);
    ASSERT_EQ(login->navigationController(), oldMain);

    // Called with the pushed login screen, not with the root; the result must still end up
    // presented by the window's root.
    AppSetting().resetAppToSplash(login);
    testsupport::pump(10);

    EXPECT_EQ(window->rootViewController(), root);
    const QString shown = GetParam().shown;
    // Value 2 makes no main navigation: the old one stays presented and the login screen stays
    // alive.
    if (shown.isEmpty()) {
        EXPECT_EQ(root->presentedViewController(), oldMain);
        EXPECT_FALSE(login.isNull());
        return;
    }
    // Otherwise a new navigation of the chosen identifier replaces the old one on the root,
    // visible and presenting nothing, and the old one and its login screen are deleted.
    QPointer<platform::ViewController> fresh = root->presentedViewController();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, oldMain);
    EXPECT_EQ(fresh->storyboardIdentifier(), shown);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->presentedViewController(), nullptr);
    EXPECT_TRUE(oldMain.isNull());
    EXPECT_TRUE(login.isNull());

    // Again, from the new main navigation's own screen: still one main navigation.
    AppSetting().resetAppToSplash(
        qobject_cast<platform::NavigationController *>(fresh.data())->topViewController());
    testsupport::pump(10);
    // A second reset from the fresh navigation's own top screen must replace it too, not present
    // another one over it.
    ASSERT_NE(root->presentedViewController(), nullptr);
    EXPECT_EQ(root->presentedViewController()->presentedViewController(), nullptr);
    EXPECT_TRUE(fresh.isNull());
}

// 0 and a missing setting both give ui_nav_main, 1 gives ui_nav_main_tab, and 2 keeps the old
// navigation.
INSTANTIATE_TEST_SUITE_P(Table, ResetAppToSplash,
                         ::testing::Values(Reset{"0", "ui_nav_main"},
                                           Reset{nullptr, "ui_nav_main"},
                                           Reset{"1", "ui_nav_main_tab"}, Reset{"2", ""}));

TEST_F(NavigationOperations, AScreenOutsideAWindowGetsTheMainNavigationPresentedOverIt)
{
    registerMainNavigations();
    useNavigationButton("1");
    // A screen with no window: the new navigation is presented over the screen itself.
    platform::ViewController screen;
    AppSetting().resetAppToSplash(&screen);
    ASSERT_NE(screen.presentedViewController(), nullptr);
    EXPECT_EQ(screen.presentedViewController()->storyboardIdentifier(), "ui_nav_main_tab");
    // A null screen is accepted and presents nothing.
    AppSetting().resetAppToSplash(nullptr); // nothing to present over
}

#include "NavigationOperationsTest.moc"
