/*
 * Tests how the multi-site settings pick a sub-shop from the main domain's settings document, and
 * what that choice does to stored shop data. SetUp turns on the multi-subdomain module, makes the
 * demo shop's build settings current and stores kMainDomain under main_domain_settings, so each
 * test starts from the same list of sub-shops. Every MultiSiteSetting, LInkMaker, AppSetting and
 * PrefSetting made in a test reads that shared stored state, which is why fresh objects are made
 * freely. customerOfTheFirstShop fills the basket, favourites, login and settings, so the
 * switching tests can see which of them survive a choice. The last test checks
 * ShopChange::shopAddress on its own against a table of inputs.
 */
#include <core/Favourites.h>
#include <core/AppSetting.h>
#include <core/LInkMaker.h>
#include <core/MultiSiteSetting.h>
#include <core/PrefSetting.h>
#include <core/ShopChange.h>
#include <core/UserSetting.h>

#include "support/DemoShop.h"

#include <platform/BuildSettings.h>

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The list mixes usable entries with malformed ones: a plain string, an entry without subdomain,
// an ftp address, and an address padded with spaces whose icon is a number. The first test expects
// only the first and last of these to remain. The colour key is filled in with arg, so its text
// matches what colorKeyText gives.
const QString kMainDomain = QStringLiteral(R"({
    "shop_setting": [{"key": "%1", "value": "1E3A8A"},
                     {"key": "URL_SPLASH_PIC", "value": "http://main.example/splash.png"}],
    "subdomains": [
        {"subdomain": "http://one.example/", "name": "یک", "icon": "http://one.example/i.png"},
        "not an entry",
        {"name": "بی‌نشانی"},
        {"subdomain": "ftp://files.example", "name": "پرونده"},
        {"subdomain": " https://two.example ", "name": "دو", "icon": 5}
    ]})")
                                .arg(colorKeyText(ColorKey::GeneralActionBarBg));

class MultiSiteSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QJsonObject settings = testsupport::DemoShop::buildSettings("http://main.example");
        settings.insert("MODULES", QJsonObject{{"velmora_multi_subdomain", true}});
        platform::BuildSettings::setCurrent(settings);
        // SetUp writes this again before every test, so a test that removes the key does not
        // change what the others start with.
        PrefSetting().WriteKey("main_domain_settings", kMainDomain);
    }

    // A customer of the first shop: a basket, favourites, a login and that shop's settings.
    static void customerOfTheFirstShop()
    {
        // After this the basket holds one entry, which the same-choice test counts.
        AppSetting().ChangeBasket(2, 101, 0);
        Favourites::Fav(101);
        PrefSetting prefs;
        // A setting_data other than N/A, so the later checks can tell it apart from the N/A it
        // reads after a switch.
        prefs.WriteKey("setting_data", QStringLiteral(R"({"shop_setting": []})"));
        prefs.WriteKey("has_login", QStringLiteral("YES"));
        // Both customer_data and usermeta are written, so the switching test can show that only
        // customer_data is dropped.
        prefs.WriteDicKey("customer_data", QJsonObject{{"id", 4}});
        prefs.WriteKey("usermeta", QJsonObject{{"mobile", "0912"}});
    }
};

} // namespace

TEST_F(MultiSiteSettingTest, TheSubSitesAreTheEntriesWithAWebAddressInTheirOrder)
{
    // Of the five entries only the two with an http or https address count. The first loses its
    // trailing slash, the last loses its surrounding spaces, and document order is kept.
    const QJsonArray subSites = MultiSiteSetting().getSubDomains();
    ASSERT_EQ(subSites.size(), 2);
    EXPECT_EQ(subSites[0].toObject().value("subdomain"), "http://one.example");
    EXPECT_EQ(subSites[0].toObject().value("name"), "یک");
    EXPECT_EQ(subSites[1].toObject().value("subdomain"), "https://two.example");
}

TEST_F(MultiSiteSettingTest, MainDomainValuesAndColoursComeFromItsDocument)
{
    const MultiSiteSetting main;
    EXPECT_EQ(main.getValueMainDomain("URL_SPLASH_PIC"), "http://main.example/splash.png");
    // A key missing from the document reads as the text NULL, not as an empty string.
    EXPECT_EQ(main.getValueMainDomain(colorKeyText(ColorKey::GeneralActionBarText)), "NULL");
    EXPECT_EQ(main.getColor(ColorKey::GeneralActionBarBg), QColor("#1E3A8A"));
    // The missing value gives the text #NULL, and getColor is expected to return black for it.
    EXPECT_EQ(main.getColor(ColorKey::GeneralActionBarText), QColor(Qt::black)); // "#NULL"
    // The settings address is the main address from the build settings with ?GET_setting appended.
    EXPECT_EQ(main.getMainDomainSettingURL(), "http://main.example/?GET_setting");
    // The same object is asked again after the key is removed, so it reads preferences on each
    // call rather than keeping the document.
    PrefSetting().RemoveKey("main_domain_settings");
    EXPECT_TRUE(main.getSubDomains().isEmpty());
    EXPECT_EQ(main.getValueMainDomain("URL_SPLASH_PIC"), "NULL");
}

TEST_F(MultiSiteSettingTest, TheFirstChoiceStartsTheShopClean)
{
    customerOfTheFirstShop();
    // Before any choice the current address reads N/A.
    EXPECT_EQ(MultiSiteSetting().getCurrentURL(), "N/A");
    // Going from no choice to a first one counts as a change, so the first shop's basket, settings
    // and login are cleared.
    MultiSiteSetting().setSubDomain("http://one.example", "یک");
    EXPECT_EQ(MultiSiteSetting().getCurrentURL(), "http://one.example");
    EXPECT_EQ(MultiSiteSetting().getCurrentTitle(), "یک");
    // Links are now built on the chosen sub-shop, while the main base URL still comes from the
    // build settings.
    EXPECT_EQ(LInkMaker().getBaseUrl(), "http://one.example");
    EXPECT_EQ(LInkMaker().getMainBaseURL(), "http://main.example");
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    // Cleared settings read back as the text N/A.
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue("N/A"));
    EXPECT_FALSE(UserSetting().hasLogin());
}

TEST_F(MultiSiteSettingTest, TheSameChoiceKeepsTheBasketTheSettingsAndTheLogin)
{
    // Choosing, then filling the customer's data, then choosing the same shop again shows that
    // repeating a choice clears nothing.
    MultiSiteSetting().setSubDomain("http://one.example", "یک");
    customerOfTheFirstShop();
    MultiSiteSetting().setSubDomain("http://one.example", "یک");
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    EXPECT_TRUE(Favourites::isFaved(101));
    EXPECT_NE(PrefSetting().ReadKey("setting_data"), QJsonValue("N/A"));
    EXPECT_TRUE(UserSetting().hasLogin());
}

TEST_F(MultiSiteSettingTest, AnotherChoiceLeavesNothingOfThePreviousShopButTheCustomersOwnData)
{
    MultiSiteSetting().setSubDomain("http://one.example", "یک");
    customerOfTheFirstShop();
    // A different address counts as a switch, so everything tied to the first shop is cleared.
    MultiSiteSetting().setSubDomain("https://two.example", "دو");
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    // Its product numbers name other products, or none, in the other shop.
    EXPECT_TRUE(Favourites::ids().isEmpty());
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue("N/A"));
    EXPECT_FALSE(UserSetting().hasLogin());
    // customer_data is removed, while usermeta, the customer's own details, is kept as written.
    EXPECT_FALSE(PrefSetting().ReadDicKey("customer_data").has_value());
    EXPECT_EQ(PrefSetting().ReadKey("usermeta"), QJsonValue(QJsonObject{{"mobile", "0912"}}));
    EXPECT_EQ(LInkMaker().getBaseUrl(), "https://two.example");
}

TEST_F(MultiSiteSettingTest, APreviewBuildKeepsItsOwnAddressWhateverTheChoice)
{
    // The current settings are copied and TEST_MODE is added, so the demo settings and module flag
    // from SetUp stay in place.
    QJsonObject settings = platform::BuildSettings::current().all();
    settings.insert("TEST_MODE", true);
    platform::BuildSettings::setCurrent(settings);
    // A stored base_url together with m_multisite makes LInkMaker keep the preview address, even
    // though the choice itself is still recorded.
    PrefSetting().WriteKey("base_url", QStringLiteral("http://preview.example"));
    PrefSetting().WriteBoolKey("m_multisite", true);
    MultiSiteSetting().setSubDomain("http://one.example", "یک");
    EXPECT_EQ(MultiSiteSetting().getCurrentURL(), "http://one.example");
    EXPECT_EQ(LInkMaker().getBaseUrl(), "http://preview.example");
}

TEST(ShopChange, OnlyAWebAddressWithAHostIsAShopAddress)
{
    const struct
    {
        const char *text;
        const char *address;
    } cases[] = {
        {"http://shop.example", "http://shop.example"},
        {" https://shop.example/// ", "https://shop.example"},
        {"http://127.0.0.1:8124", "http://127.0.0.1:8124"},
        {"https://shop.example/fa", "https://shop.example/fa"},
        {"", ""},
        {"shop.example", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"http://", ""},
        {"http://exa mple.com", ""},
    };
    // Per the table, shopAddress trims spaces and trailing slashes and keeps a port or path. It
    // gives an empty string for a scheme other than http or https, and for a missing or invalid
    // host.
    for (const auto &c : cases)
        EXPECT_EQ(ShopChange::shopAddress(QString::fromUtf8(c.text)), QString::fromUtf8(c.address))
            << c.text;
}
