// Links of opened notifications on a real window system (a virtual X server), with the real
// screens. A second start of the app (another process) hands its notification to the running
// app, which comes to the front and opens the link at once over whatever screen is shown,
// whether it had the focus or not; the notification that starts the app opens its link once the
// main page is there, though the window system never activates the new window. A link is
// followed once, and only in the run that received it. Only a real window system gives and
// takes the focus, so each test runs itself again under xvfb-run.
#include "home/MainPageFixture.h"
#include "platform/web/FreshProcess.h"
#include "support/RealInput.h"

#include <app/WebScreenRegistry.h>
#include <catalog/VCShowProduct.h>
#include <checkout/VCBasket.h>
#include <core/AppDelegate.h>
#include <core/PrefSetting.h>
#include <home/web/VCPostShow.h>
#include <home/web/VCWebView.h>

#include <platform/BuildSettings.h>
#include <platform/PushClient.h>
#include <platform/WebView.h>

#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <QUuid>

using testsupport::waitUntil;

namespace {

// A notification's link and how the customer knows its screen.
struct Link
{
    const char *name;
    int action;
    QJsonValue value;
    std::function<bool(platform::ViewController *)> opened;
};

// Where the customer is when the notification is opened.
struct Situation
{
    const char *name;
    bool basketOver;      // the basket covers the main page
    bool backFromBasket;  // the basket covered the main page and was left again
    bool otherAppFocused; // another application has the focus
};

constexpr int kScreenWaitMs = 30000;

class NotificationLinks : public mainpagetest::MainPageTest
{
protected:
    // The app against the demo shop only in the run on the virtual X server.
    void SetUp() override
    {
        if (!webtest::inFreshProcess())
            return;
        app::registerWebScreens(); // before the stand-ins, which leave real screens alone
        MainPageTest::SetUp();
        QJsonObject settings = platform::BuildSettings::current().all();
        settings.insert(QStringLiteral("PUSH_APP_ID"), m_appId);
        platform::BuildSettings::setCurrent(settings);
        shop().server().setSettingsDocument(
            mainpagetest::documentText(mainpagetest::demoDocument()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        if (!webtest::inFreshProcess())
            return;
        platform::Application::stop();
        platform::PushClient::stop();
        MainPageTest::TearDown();
    }

    // The app starts as main() starts it: the launch steps, the notification that started it
    // (if any), then the window's activation is watched. True once the main page is there.
    bool launch(const QByteArray &payload = {})
    {
        AppDelegate().didFinishLaunchingWithOptions({});
        if (!payload.isEmpty())
            platform::PushClient::openNotification(payload);
        platform::Application::start();
        return waitUntil([&] { return page() && page()->isAppeared(); });
    }

    // The app is ended and started again in a window of its own.
    bool startAgain()
    {
        platform::Application::stop();
        platform::PushClient::stop();
        window = std::make_unique<platform::Window>();
        splash = static_cast<VCSplash *>(
            platform::Storyboard::named(QStringLiteral("Main")).instantiate("VCSplash"));
        window->setRootViewController(splash);
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) && launch();
    }

    [[nodiscard]] static QByteArray payload(const Link &link)
    {
        const QJsonObject data{{"action", link.action}, {"value", link.value}};
        const QJsonObject note{
            {"title", "پیشنهاد امروز"}, {"body", "همین حالا ببینید"}, {"additionalData", data}};
        return QJsonDocument(note).toJson(QJsonDocument::Compact);
    }

    // A second start of the app with the notification, in a process of its own, as
    // `storefront --notification JSON` makes it. True when the running app took it.
    bool handOff(const Link &link)
    {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STOREFRONT_DATA_DIR"), testsupport::testDataDir());
        second.setProcessEnvironment(env);
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(TEST_CHILDREN_DIR "/push_handoff"),
                     {m_appId, QString::fromUtf8(payload(link))});
        // The running app serves the hand-off in its event loop meanwhile.
        waitUntil([&] { return second.state() == QProcess::NotRunning; }, kScreenWaitMs);
        return second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }

    [[nodiscard]] QString aboutPage() { return shop().baseUrl() + "/?page_id=2"; }

    // Gives the focus to the app's window, or to another application's.
    bool focus(bool otherApp)
    {
        QWidget *target = otherApp ? &m_otherApp : window.get();
        if (otherApp) {
            m_otherApp.resize(200, 200);
            m_otherApp.show();
        }
        target->windowHandle()->requestActivate();
        return QTest::qWaitForWindowActive(target);
    }

    [[nodiscard]] static bool linkCleared()
    {
        return PrefSetting().ReadKey(AppDelegate::NextViewKey) == QJsonValue("") &&
               PrefSetting().ReadKey(AppDelegate::NextViewValueKey) == QJsonValue("");
    }

    // The screens of the main navigation, bottom first ("VCMainPage VCBasket ...").
    [[nodiscard]] std::string screens() const
    {
        QStringList names;
        for (platform::ViewController *screen : navigation()->viewControllers())
            names.append(QString::fromLatin1(screen->metaObject()->className()));
        return names.join(QLatin1Char(' ')).toStdString();
    }

    [[nodiscard]] std::vector<Link> links()
    {
        const QString about = aboutPage();
        return {
            {"product 101", 2, 101,
             [](platform::ViewController *screen) {
                 auto *product = qobject_cast<VCShowProduct *>(screen);
                 return product && product->pid().toString() == QLatin1String("101");
             }},
            {"post 202", 4, 202,
             [](platform::ViewController *screen) {
                 auto *post = qobject_cast<VCPostShow *>(screen);
                 return post && post->post_id() == 202;
             }},
            {"about page", 1, about,
             [about](platform::ViewController *screen) {
                 auto *web = qobject_cast<VCWebView *>(screen);
                 return web && web->str_url() == about && !web->webview()->isLoading() &&
                        web->title() == QStringLiteral("درباره ما");
             }},
        };
    }

    QWidget m_otherApp;
    const QString m_appId = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

} // namespace

TEST_F(NotificationLinks, AHandedOverLinkOpensAtOnceOverWhateverScreenIsShown)
{
    if (!webtest::inFreshProcess()) {
        webtest::runOnVirtualDisplay();
        return;
    }
    ASSERT_TRUE(launch());
    // The first web content makes the window's native window anew (drawn with OpenGL), which
    // a window system without a window manager leaves without the focus: that happens first.
    page()->goByLink(aboutPage());
    ASSERT_TRUE(waitUntil([&] { return links().back().opened(openedScreen()); }, kScreenWaitMs));
    const Situation situations[] = {
        {"on the main page, focused", false, false, false},
        {"on the main page, another app focused", false, false, true},
        {"basket over the main page, focused", true, false, false},
        {"basket over the main page, another app focused", true, false, true},
        {"back on the main page from the basket, another app focused", false, true, true},
    };
    for (const Situation &situation : situations) {
        for (const Link &link : links()) {
            SCOPED_TRACE(std::string(situation.name) + ", " + link.name);
            navigation()->popToRootViewController();
            ASSERT_TRUE(waitUntil([&] { return page()->isAppeared(); }));
            if (situation.basketOver || situation.backFromBasket) {
                page()->goBasket();
                ASSERT_TRUE(waitUntil([&] { return qobject_cast<VCBasket *>(openedScreen()); }));
            }
            if (situation.backFromBasket) {
                navigation()->popViewController();
                ASSERT_TRUE(waitUntil([&] { return page()->isAppeared(); }));
            }
            ASSERT_TRUE(focus(situation.otherAppFocused));
            const std::string shown = screens();

            ASSERT_TRUE(handOff(link));

            EXPECT_TRUE(waitUntil([&] { return window->isActiveWindow(); }))
                << "the app comes to the front";
            ASSERT_TRUE(waitUntil([&] { return link.opened(openedScreen()); }, kScreenWaitMs))
                << screens();
            // Opened over the screen shown, and only that.
            const std::string after = screens();
            EXPECT_EQ(after, shown + " " + openedScreen()->metaObject()->className());
            EXPECT_TRUE(linkCleared());

            // Followed once: a later activation opens nothing more.
            ASSERT_TRUE(realinput::leaveAndComeBack(window.get()));
            testsupport::pump(200);
            EXPECT_EQ(screens(), after);
        }
    }
}

TEST_F(NotificationLinks, TheLinkThatStartsTheAppOpensOnceTheMainPageIsThereAndNeverAgain)
{
    if (!webtest::inFreshProcess()) {
        webtest::runOnVirtualDisplay();
        return;
    }
    // A link an earlier run stored and never followed (it ended first).
    PrefSetting().WriteKey(AppDelegate::NextViewKey, "goPost");
    PrefSetting().WriteKey(AppDelegate::NextViewValueKey, 203);
    const Link product = links().front();

    // The app starts with the notification; the window system does not activate its window.
    ASSERT_TRUE(launch(payload(product)));
    ASSERT_TRUE(waitUntil([&] { return product.opened(openedScreen()); }, kScreenWaitMs))
        << screens();
    EXPECT_EQ(screens(), "VCMainPage VCShowProduct");
    EXPECT_TRUE(linkCleared());
    ASSERT_TRUE(realinput::leaveAndComeBack(window.get()));
    testsupport::pump(200);
    EXPECT_EQ(screens(), "VCMainPage VCShowProduct") << "the earlier run's link stays shut";

    // The next start replays nothing, nor does a link that run left stored.
    PrefSetting().WriteKey(AppDelegate::NextViewKey, "goProduct");
    PrefSetting().WriteKey(AppDelegate::NextViewValueKey, 101);
    ASSERT_TRUE(startAgain());
    ASSERT_TRUE(realinput::leaveAndComeBack(window.get()));
    testsupport::pump(200);
    EXPECT_EQ(screens(), "VCMainPage");
    EXPECT_TRUE(linkCleared());
}
