/*
 * Checks VCSplash, the start screen that fetches the shop's settings document when the application
 * becomes active, keeps a stored copy, posts AppSetting::SettingUpdatedNotification when the
 * document changes, and presents the main screen chosen by NAVIGATION_BUTTON, or a notice with a
 * retry button when nothing stored lets it go on. The fixture builds the splash from the Main
 * storyboard in its own window and counts the notification's posts; activate() posts the
 * became-active event, asserts the spinner started and waits for it to stop, which the tests take
 * as the reply having been handled. Demo-shop faults shape each reply; documentWith builds the
 * documents, and two local classes register a chooser screen and run a TLS server with an
 * untrusted certificate.
 */
#include <core/AppSetting.h>
#include <core/Look.h>
#include <core/PrefSetting.h>

#include <start/VCSplash.h>

#include "support/DemoShop.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/NotificationCenter.h>
#include <platform/Snackbar.h>
#include <platform/Spinner.h>
#include <platform/Storyboard.h>
#include <platform/Window.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// Builds a compact {"shop_setting": [...]} document: the name first, the splash picture only when
// non-empty, NAVIGATION_BUTTON only when not Undefined. Example: documentWith("1") gives
// {"shop_setting":[{"key":"CFBundleName","value":"فروشگاه"},{"key":"NAVIGATION_BUTTON","value":"1"}]}.
QString documentWith(const QJsonValue &navigationButton, const QString &name = "فروشگاه",
                     const QString &splashPicture = QString())
{
    QJsonArray settings{QJsonObject{{"key", "CFBundleName"}, {"value", name}}};
    if (!splashPicture.isEmpty())
        settings.append(QJsonObject{{"key", "URL_SPLASH_PIC"}, {"value", splashPicture}});
    if (!navigationButton.isUndefined())
        settings.append(QJsonObject{{"key", "NAVIGATION_BUTTON"}, {"value", navigationButton}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"shop_setting", settings}}).toJson(QJsonDocument::Compact));
}

class VCSplashTest : public testsupport::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        window = std::make_unique<platform::Window>();
        splash =
            static_cast<VCSplash *>(platform::Storyboard::named("Main").instantiate("VCSplash"));
        window->setRootViewController(splash);
        window->show();
        // Reset in each SetUp so every test starts counting posts from zero.
        updates.count = 0;
        platform::NotificationCenter::defaultCenter().addObserver(
            &updates.observer, AppSetting::SettingUpdatedNotification,
            [this](const platform::Notification &) { ++updates.count; });
    }
    void TearDown() override
    {
        // The window, with the splash it holds, goes before the shop fixture tears down; pump(10)
        // lets events queued by the teardown run first.
        window.reset();
        testsupport::pump(10);
        ShopTest::TearDown();
    }

    // Activates the application and waits for the settings reply to be handled.
    void activate()
    {
        platform::Application::postBecameActive();
        // Asserted right after the post, so the request must have started while the event was
        // handled; a fatal failure here returns only from activate, not from the test.
        ASSERT_TRUE(splash->loading()->isAnimating()); // the request is on its way
        ASSERT_TRUE(waitUntil([&] { return !splash->loading()->isAnimating(); }));
    }

    [[nodiscard]] QString presentedMain() const
    {
        auto *main = splash->presentedViewController();
        return main ? main->storyboardIdentifier() : QString();
    }

    // Two lines, a headline and advice; the default text showsUnreachable expects.
    static inline const QString NoConnectionText =
        QStringLiteral("ارتباط با فروشگاه برقرار نشد\n"
                       "اتصال اینترنت را بررسی کنید و دوباره تلاش کنید.");

    // The splash says why it cannot go on (by default: that the shop could not be reached)
    // and offers its retry button.
    [[nodiscard]] bool showsUnreachable(const QString &why = NoConnectionText) const
    {
        auto *notice = splash->findChild<QWidget *>("loadState");
        auto *retry = splash->findChild<QPushButton *>("btnRetry");
        // Holds only when the notice is visible, retry is visible with its label, and the notice
        // text equals the given one exactly.
        return notice && notice->isVisible() && retry->isVisible() &&
               retry->text() == "تلاش دوباره" && noticeText() == why;
    }
    [[nodiscard]] QString noticeText() const
    {
        auto *text = splash->findChild<QLabel *>("loadStateText");
        return text ? text->text() : QString();
    }
    [[nodiscard]] bool noticeShown() const
    {
        auto *notice = splash->findChild<QWidget *>("loadState");
        return notice && notice->isVisible();
    }

    void useBuildSettings(const QJsonObject &extra)
    {
        // Extra keys overwrite the demo build's settings one by one; setCurrent makes the result
        // the build's settings for later starts.
        QJsonObject settings = testsupport::DemoShop::buildSettings(shop().baseUrl());
        for (auto it = extra.begin(); it != extra.end(); ++it)
            settings.insert(it.key(), it.value());
        platform::BuildSettings::setCurrent(settings);
    }

    std::unique_ptr<platform::Window> window;
    VCSplash *splash = nullptr;
    // The observer object is the key the notification subscription is registered under; count
    // holds the posts seen.
    struct
    {
        QObject observer;
        int count = 0;
    } updates;
};

demoshop::Fault dropped()
{
    // Fields in order: delay in milliseconds, status, the flag that drops the connection, body;
    // here no answer at all.
    return demoshop::Fault{0, 0, true, std::nullopt};
}

demoshop::Fault replacedBy(int status, const QString &body)
{
    // No delay and the connection kept: the reply's status and body are replaced.
    return demoshop::Fault{0, status, false, body.toStdString()};
}

// A plain screen standing in for the sub-site chooser, reached by "goSubDomain", while the
// object lives (unless the real chooser is registered).
class SubSiteChooserStandIn final
{
public:
    SubSiteChooserStandIn()
    {
        platform::Storyboard &board = platform::Storyboard::named("Main");
        // The screen is registered only if none exists, and m_standIn records that, so the
        // destructor removes only what this object added; the segue is added when missing and is
        // kept afterwards.
        if (!board.hasScreen("VCSelectSubDomain")) {
            board.registerScreen("VCSelectSubDomain", [] { return new platform::ViewController; });
            m_standIn = true;
        }
        if (!board.segue("VCSplash", "goSubDomain"))
            board.registerSegue("VCSplash", "goSubDomain", "VCSelectSubDomain",
                                platform::Storyboard::SegueKind::Modal);
    }
    ~SubSiteChooserStandIn()
    {
        if (m_standIn)
            platform::Storyboard::named("Main").registerScreen("VCSelectSubDomain", {});
    }
    SubSiteChooserStandIn(const SubSiteChooserStandIn &) = delete;
    SubSiteChooserStandIn &operator=(const SubSiteChooserStandIn &) = delete;

private:
    bool m_standIn = false;
};

// One row of the navigation table: the NAVIGATION_BUTTON value, or nullptr when it is missing, and
// the screen identifier expected, where "" means nothing is presented.
struct Navigation
{
    const char *setting; // nullptr: the setting is missing
    const char *presented;
};
// Names each parameterised case in gtest's output by its setting.
void PrintTo(const Navigation &n, std::ostream *os)
{
    *os << (n.setting ? n.setting : "missing");
}
class SplashNavigation : public VCSplashTest, public ::testing::WithParamInterface<Navigation>
{
};

} // namespace

TEST_P(SplashNavigation, TheSettingsReplyLeadsWhereNavigationButtonSays)
{
    // Missing and "0" lead to ui_nav_main, "1" to ui_nav_main_tab, and "2" presents nothing; the
    // spinner stops in every case.
    const Navigation n = GetParam();
    shop().server().setSettingsDocument(
        documentWith(n.setting ? QJsonValue(n.setting) : QJsonValue(QJsonValue::Undefined))
            .toStdString());
    activate();
    testsupport::pump(20);
    EXPECT_EQ(presentedMain(), QString(n.presented));
    EXPECT_FALSE(splash->loading()->isAnimating());
}

INSTANTIATE_TEST_SUITE_P(Table, SplashNavigation,
                         ::testing::Values(Navigation{nullptr, "ui_nav_main"},
                                           Navigation{"0", "ui_nav_main"},
                                           Navigation{"1", "ui_nav_main_tab"},
                                           Navigation{"2", ""}));

TEST_F(VCSplashTest, AShortReplyKeepsTheStoredDocumentAndTheSegueFollowsIt)
{
    // The stored document says "1"; the reply "[]" is too short to be a document, so the stored
    // copy stays, nothing is posted, and its "1" picks the tab screen.
    PrefSetting().WriteKey("setting_data", documentWith("1"));
    shop().server().setSettingsDocument("[]");
    activate();
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue(documentWith("1")));
    EXPECT_EQ(updates.count, 0);
    EXPECT_EQ(presentedMain(), "ui_nav_main_tab");
}

TEST_F(VCSplashTest, EveryActivationFetchesAgainAndPostsOnlyOnAChange)
{
    shop().server().setSettingsDocument(documentWith("0", "الف").toStdString());
    activate();
    EXPECT_EQ(updates.count, 1);
    // The same document again posts nothing; only a changed name makes the second post.
    activate();
    EXPECT_EQ(updates.count, 1);
    shop().server().setSettingsDocument(documentWith("0", "ب").toStdString());
    activate();
    EXPECT_EQ(updates.count, 2);
    EXPECT_EQ(AppSetting().getValueText("CFBundleName"), "ب");
}

TEST_F(VCSplashTest, AnActivationWhileTheMainPageIsShownBuildsNoSecondOne)
{
    shop().server().setSettingsDocument(documentWith("0").toStdString());
    activate();
    auto *first = splash->presentedViewController();
    ASSERT_NE(first, nullptr);
    platform::LogRecorder log;
    // A second activation while the main page is shown keeps the same presented screen with
    // nothing on top, and no "Attempt to present" line shows a screen was made and then refused.
    activate();
    testsupport::pump(20);
    EXPECT_EQ(splash->presentedViewController(), first);
    EXPECT_EQ(first->presentedViewController(), nullptr);
    // Nothing was made only to be refused.
    for (const platform::LogLine &line : log.entries())
        EXPECT_FALSE(line.text.startsWith("Attempt to present")) << line.text.toStdString();
}

TEST_F(VCSplashTest, AReplyOfAnEarlierPreparationIsIgnored)
{
    // The first preparation's reply is slow and carries an older document.
    shop().server().setFault(
        "GET_setting", demoshop::Fault{500, 0, false, documentWith("2", "قدیم").toStdString()});
    platform::Application::postBecameActive();
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("GET_setting") == 1; }));
    shop().server().clearFaults();
    shop().server().setSettingsDocument(documentWith("0", "جدید").toStdString());
    platform::LogRecorder log;
    activate();
    // The slow reply arrives, and is dropped for the newer one.
    EXPECT_TRUE(waitUntil([&] {
        return std::any_of(log.entries().begin(), log.entries().end(),
                           [](const platform::LogLine &l) {
                               return l.text.contains("was dropped: a newer request replaced it");
                           });
    }));
    // The newer document's name and its "0" screen win; the slow reply changes neither.
    EXPECT_EQ(AppSetting().getValueText("CFBundleName"), "جدید");
    EXPECT_EQ(presentedMain(), "ui_nav_main");
}

TEST_F(VCSplashTest, TheStoredDocumentOutlivesRepliesThatAreNoSettingsDocument)
{
    const QString stored = documentWith("1", "فروشگاه من");
    PrefSetting().WriteKey("setting_data", stored);
    const QString fresh = documentWith("0", "تازه");
    const struct
    {
        const char *what;
        demoshop::Fault fault;
    } replies[] = {
        {"an HTML error page",
         replacedBy(503, "<!DOCTYPE html><html><head><title>503 Service Unavailable</title>"
                         "</head><body><h1>Service Unavailable</h1></body></html>")},
        {"a truncated reply", replacedBy(0, fresh.left(fresh.size() / 2))},
        {"a reply of another shape",
         replacedBy(404,
                    R"({"code":"rest_no_route","message":"No route","data":{"status":404}})")},
    };
    // Each bad reply keeps the stored copy, posts nothing, follows the stored "1" to the tab
    // screen and shows no notice.
    for (const auto &reply : replies) {
        SCOPED_TRACE(reply.what);
        shop().server().setFault("GET_setting", reply.fault);
        activate();
        EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue(stored));
        EXPECT_EQ(updates.count, 0);
        EXPECT_EQ(presentedMain(), "ui_nav_main_tab"); // the stored document's choice
        EXPECT_FALSE(noticeShown());
    }
}

TEST_F(VCSplashTest, WithoutAConnectionTheStartGoesOnWithTheStoredDocument)
{
    PrefSetting().WriteKey("setting_data", documentWith("0", "دیروز"));
    // With a stored copy, no connection gives one snackbar and the main page from the stored copy,
    // never the notice.
    shop().server().setFault("GET_setting", dropped());
    platform::SnackbarRecorder snackbars;
    activate();
    ASSERT_EQ(snackbars.entries().size(), 1u);
    EXPECT_EQ(snackbars.entries()[0].text, "خطای اتصال");
    EXPECT_EQ(presentedMain(), "ui_nav_main");
    EXPECT_FALSE(noticeShown());

    // Once the shop answers again its new document arrives and the main page is told.
    shop().server().clearFaults();
    shop().server().setSettingsDocument(documentWith("0", "امروز").toStdString());
    activate();
    // One post, since the name differs from the stored copy's.
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(AppSetting().getValueText("CFBundleName"), "امروز");
}

TEST_F(VCSplashTest, WithNothingStoredAStartThatCannotGoOnSaysSoAndRetries)
{
    // First start: the shop answers an error page, then does not answer at all.
    shop().server().setFault("GET_setting", replacedBy(503, "<html>Service Unavailable</html>"));
    activate();
    // With nothing stored, the notice text for a 503 reply is failureText's ServerError text for
    // 503, and no main screen is presented.
    EXPECT_TRUE(showsUnreachable(VCSplash::failureText({ShopFailure::Reason::ServerError, 503})));
    EXPECT_EQ(splash->presentedViewController(), nullptr);
    shop().server().setFault("GET_setting", dropped());
    int asked = shop().requestCount("GET_setting");
    activate(); // the next activation tries again
    // A higher request count shows that the next activation fetched again instead of keeping the
    // failure.
    EXPECT_GT(shop().requestCount("GET_setting"), asked);
    EXPECT_TRUE(showsUnreachable());
    // setting_data still reads "N/A": no reply so far was stored.
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue("N/A"));

    // The customer taps the retry button once the shop is back.
    shop().server().clearFaults();
    shop().server().setSettingsDocument(documentWith("0").toStdString());
    asked = shop().requestCount("GET_setting");
    auto *retry = splash->findChild<QPushButton *>("btnRetry");
    realinput::click(retry, retry->rect().center());
    // The notice hides at the tap, before the reply; one more request then leads to the main page.
    EXPECT_FALSE(noticeShown());
    ASSERT_TRUE(waitUntil([&] { return !presentedMain().isEmpty(); }));
    EXPECT_EQ(presentedMain(), "ui_nav_main");
    EXPECT_EQ(shop().requestCount("GET_setting"), asked + 1);
    EXPECT_FALSE(noticeShown());
}

TEST_F(VCSplashTest, WithSubSitesTheMainDomainDocumentLeadsToTheChooser)
{
    // The chooser screen exists for this test's scope only.
    const SubSiteChooserStandIn chooser;
    useBuildSettings({{"MODULES", QJsonObject{{"velmora_multi_subdomain", true}}}});
    // A selected sub-site address is stored, yet the fetch below still goes to the main domain.
    PrefSetting().WriteKey("multi_site_selected_domain", QStringLiteral("http://127.0.0.1:1"));

    // Nothing stored and no answer: the splash stays and says so.
    shop().server().setFault("GET_setting", dropped());
    activate();
    EXPECT_TRUE(showsUnreachable());
    shop().server().clearFaults();

    // The main domain's document of the previous run names the splash picture; the new one is
    // stored as the main-domain document, never as the shop's settings.
    PrefSetting().WriteKey("main_domain_settings",
                           documentWith("0", "اصلی", shop().baseUrl() + "/media/splash.png"));
    const QString mainDomain = documentWith("0", "اصلی تازه");
    shop().server().setSettingsDocument(mainDomain.toStdString());
    activate();
    // The main domain's document is stored under main_domain_settings only; setting_data stays
    // "N/A", nothing is posted, and the chooser is presented.
    EXPECT_EQ(splash->str_update_setting_link(), shop().baseUrl() + "/?GET_setting");
    EXPECT_EQ(PrefSetting().ReadKey("main_domain_settings"), QJsonValue(mainDomain));
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue("N/A"));
    EXPECT_EQ(updates.count, 0);
    EXPECT_EQ(presentedMain(), "VCSelectSubDomain");
    // The picture named by the previous run's document replaces the placeholder.
    EXPECT_TRUE(waitUntil([&] { return !splash->img_splash()->isShowingPlaceholder(); }));
}

TEST_F(VCSplashTest, APreviewBuildFetchesFromThePreviewAddressAsSoonAsItIsShown)
{
    // The build's own shop address leads nowhere; the preview address is the demo shop.
    useBuildSettings({{"TEST_MODE", true}, {"SHOP_URL", "http://127.0.0.1:1"}});
    PrefSetting().WriteKey("base_url", shop().baseUrl());
    shop().server().setSettingsDocument(documentWith("1").toStdString());

    platform::Window previewWindow;
    auto *preview =
        static_cast<VCSplash *>(platform::Storyboard::named("Main").instantiate("VCSplash"));
    previewWindow.setRootViewController(preview);
    // The preview fetches on show alone: one request, and its "1" leads to the tab screen.
    previewWindow.show(); // no activation follows in a preview build
    ASSERT_TRUE(waitUntil([&] { return preview->presentedViewController() != nullptr; }));
    EXPECT_EQ(preview->presentedViewController()->storyboardIdentifier(), "ui_nav_main_tab");
    EXPECT_EQ(preview->str_update_setting_link(), shop().baseUrl() + "/?GET_setting");
    EXPECT_EQ(shop().requestCount("GET_setting"), 1);
}

TEST_F(VCSplashTest, TheSplashPictureComesFromTheDocumentOfThePreviousRun)
{
    // Nothing from a previous run is stored, so the placeholder stays; the second activation uses
    // the document the first one stored.
    activate(); // first start: "NULL", the placeholder stays
    EXPECT_TRUE(splash->img_splash()->isShowingPlaceholder());
    EXPECT_EQ(splash->str_update_setting_link(), shop().baseUrl() + "/?GET_setting");
    activate(); // the demo shop's document names a splash picture
    EXPECT_TRUE(waitUntil([&] { return !splash->img_splash()->isShowingPlaceholder(); }));
    // The spinner takes the action-bar colour from the stored settings.
    EXPECT_EQ(splash->loading()->color(), AppSetting().getColor(ColorKey::GeneralActionBarBg));
}

TEST_F(VCSplashTest, AFirstStartTakesTheShopsFaceFromItsReplyBeforeTheMainPage)
{
    QFont plain = QApplication::font();
    plain.setFamily(QStringLiteral("Sans Serif"));
    // The application font is set to something else first, so WebYekan can only come from the
    // reply, and both checks run once the main page is shown.
    QApplication::setFont(plain);
    activate(); // first start: the demo shop's document names "WebYekan"
    ASSERT_FALSE(presentedMain().isEmpty());
    EXPECT_EQ(Look::getSelectedFont().toStdString(), "WebYekan");
    EXPECT_EQ(QApplication::font().family().toStdString(), "WebYekan");
}

TEST_F(VCSplashTest, WithTheShopTimesModuleOnEveryActivationFetchesTheScheduleToo)
{
    QJsonObject modules{{"velmora_shoptime", true}};
    QJsonObject settings = testsupport::DemoShop::buildSettings(shop().baseUrl());
    settings.insert("MODULES", modules);
    platform::BuildSettings::setCurrent(settings);
    activate();
    activate();
    // Each activation requests the schedule: two activations, two requests, and shop_time is
    // stored.
    EXPECT_TRUE(waitUntil([&] { return shop().requestCount("/dravik/time_category") == 2; }));
    EXPECT_TRUE(waitUntil([] { return PrefSetting().ReadKey("shop_time") != QJsonValue("N/A"); }));
}

TEST_F(VCSplashTest, AModuleDocumentThatFailsKeepsItsStoredCopyAndSaysNothingOfAWorkingShop)
{
    // The shop answers its settings; only its schedule path answers an error page, or a page
    // that is no schedule. The customer is told nothing about a fetch they never asked for.
    QJsonObject settings = testsupport::DemoShop::buildSettings(shop().baseUrl());
    settings.insert("MODULES", QJsonObject{{"velmora_shoptime", true}});
    platform::BuildSettings::setCurrent(settings);
    // The stored schedule both failing replies must leave untouched.
    const QString stored = QStringLiteral(R"({"out": []})");
    PrefSetting().WriteKey("shop_time", stored);
    for (const demoshop::Fault &fault : {replacedBy(500, "<html>Internal Server Error</html>"),
                                         replacedBy(404, "<html>Not Found</html>")}) {
        // Only the schedule path fails; the settings request still succeeds, so the main page is
        // shown without a snackbar.
        shop().server().setFault("/dravik/time_category", fault);
        platform::SnackbarRecorder snackbars;
        const int asked = shop().requestCount("/dravik/time_category");
        activate();
        ASSERT_TRUE(
            waitUntil([&] { return shop().requestCount("/dravik/time_category") > asked; }));
        testsupport::pump(200);
        EXPECT_EQ(presentedMain(), "ui_nav_main");
        EXPECT_TRUE(snackbars.entries().empty()) << snackbars.entries()[0].text.toStdString();
        EXPECT_EQ(PrefSetting().ReadKey("shop_time"), QJsonValue(stored));
    }
}

TEST_F(VCSplashTest, WithTheShopTimesModuleOffTheScheduleIsNotFetched)
{
    activate();
    testsupport::pump(100);
    // With the module off, no schedule request is made.
    EXPECT_EQ(shop().requestCount("/dravik/time_category"), 0);
}

// ---- What a first start that cannot go on says ----

TEST_F(VCSplashTest, AFirstStartThatCannotGoOnSaysWhatHappened)
{
    // Each case: the fault on the settings request and the exact notice text, headline and advice
    // on two lines; the HTML page and the "[]" reply expect the same text.
    const struct
    {
        const char *what;
        demoshop::Fault fault;
        const char *says;
    } cases[] = {
        {"a server error", replacedBy(500, "<html><body>Internal Server Error</body></html>"),
         "فروشگاه با خطا پاسخ داد (کد 500)\n"
         "مشکل از سوی فروشگاه است؛ کمی بعد دوباره تلاش کنید."},
        {"an HTML page instead of the settings",
         replacedBy(200, "<!DOCTYPE html><html><body>Maintenance</body></html>"),
         "پاسخ فروشگاه خوانا نبود\n"
         "فروشگاه به جای تنظیمات پاسخ دیگری فرستاد؛ کمی بعد دوباره تلاش کنید."},
        {"a settings reply too short to be one", replacedBy(200, "[]"),
         "پاسخ فروشگاه خوانا نبود\n"
         "فروشگاه به جای تنظیمات پاسخ دیگری فرستاد؛ کمی بعد دوباره تلاش کنید."},
        {"no connection", dropped(),
         "ارتباط با فروشگاه برقرار نشد\n"
         "اتصال اینترنت را بررسی کنید و دوباره تلاش کنید."},
    };
    // The same splash is reused; each activation replaces the notice text of the one before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        shop().server().setFault("GET_setting", c.fault);
        activate();
        EXPECT_TRUE(showsUnreachable(QString::fromUtf8(c.says))) << noticeText().toStdString();
        EXPECT_EQ(splash->presentedViewController(), nullptr);
    }
}

namespace {

// A shop address whose TLS certificate nobody trusts (self-signed): every connection is
// refused by the client during the handshake.
class UntrustedTlsShop final
{
public:
    UntrustedTlsShop()
    {
        const auto read = [](const char *name) {
            // The certificate and key are read from the fixtures folder of the source tree; a
            // missing file fails the test but leaves an empty certificate or key.
            QFile file(QStringLiteral(STOREFRONT_SOURCE_DIR "/tests/start/fixtures/") +
                       QString::fromLatin1(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            return file.readAll();
        };
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(read("untrusted-shop.crt")));
        tls.setPrivateKey(QSslKey(read("untrusted-shop.key"), QSsl::Rsa));
        m_server.setSslConfiguration(tls);
        // Listens on localhost on a port the system picks; baseUrl reads that port back.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    }
    [[nodiscard]] QString baseUrl() const
    {
        return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort());
    }

private:
    QSslServer m_server;
};

} // namespace

TEST_F(VCSplashTest, AShopCertificateThatIsNotTrustedIsSaidAsSuch)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const UntrustedTlsShop tlsShop;
    // The shop address points at the untrusted server, so the settings request fails during the
    // handshake.
    useBuildSettings({{"SHOP_URL", tlsShop.baseUrl()}});
    platform::SnackbarRecorder snackbars;
    activate();
    EXPECT_TRUE(showsUnreachable(
        "گواهی امنیتی فروشگاه معتبر نیست\n"
        "ارتباط امن برقرار نشد؛ تاریخ و ساعت دستگاه را بررسی کنید یا با فروشگاه تماس بگیرید."))
        << noticeText().toStdString();
    ASSERT_EQ(snackbars.entries().size(), 1u);
    // The snackbar shows only the notice's headline.
    EXPECT_EQ(snackbars.entries()[0].text, "گواهی امنیتی فروشگاه معتبر نیست");
}
