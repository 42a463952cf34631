#include <core/AppSetting.h>
#include <core/PrefSetting.h>

#include <platform/Log.h>
#include <platform/NotificationCenter.h>

#include <QJsonArray>
#include <QObject>

#include <gtest/gtest.h>

namespace {

const char *kDocument = R"({
  "shop_setting": [
    {"key": "NAVIGATION_BUTTON", "value": "1"},
    {"key": "COLOR_GENERAL_ACTIONBAR_BG", "value": "1a2b3c"},
    {"key": "DEFAULT_UNIT_APP", "value": "تومان"},
    {"key": "TWICE", "value": "first"},
    {"key": "TWICE", "value": "second"},
    {"key": "minimum_purchase_amount", "value": 50000},
    "not an entry",
    {"value": "no key"}
  ],
  "states": [
    {"id": "1", "name": "تهران"},
    {"id": 12, "name": "اصفهان"},
    {"id": "12", "name": "یزد"},
    {"name": "بی‌شناسه"}
  ],
  "slider": null,
  "main_page": [{"type": "2"}],
  "menu": [{"position": "1", "items": [{"title": "خانه"}]}]
})";

struct SettingUpdates
{
    QObject observer;
    int count = 0;
    SettingUpdates()
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            &observer, AppSetting::SettingUpdatedNotification,
            [this](const platform::Notification &) { ++count; });
    }
};

} // namespace

TEST(AppSetting, UpdateSettingStoresLongerTextsAndPostsOnlyOnChange)
{
    SettingUpdates updates;
    platform::LogRecorder log;
    AppSetting apps;

    apps.UpdateSetting("{}");
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue("N/A"));
    EXPECT_EQ(updates.count, 0);

    apps.UpdateSetting(kDocument);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(log.entries().back().text, "Feach Settings Updated !!");

    apps.UpdateSetting(kDocument);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(log.entries().back().text, "Feach Settings No Update !!");

    apps.UpdateSetting("[]");
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue(kDocument));

    // A longer text that is not JSON is stored; readers then answer as for no document.
    apps.UpdateSetting("<html>down</html>");
    EXPECT_EQ(updates.count, 2);
    EXPECT_EQ(apps.getValue("NAVIGATION_BUTTON"), QJsonValue("NULL"));
    EXPECT_TRUE(apps.getStates().isUndefined());
}

TEST(AppSetting, GetValueGivesTheFirstEntryAsStoredOrNULL)
{
    AppSetting apps;
    EXPECT_EQ(apps.getValue("NAVIGATION_BUTTON"), QJsonValue("NULL")); // no document yet
    apps.UpdateSetting(kDocument);
    EXPECT_EQ(apps.getValue("TWICE"), QJsonValue("first"));
    EXPECT_EQ(apps.getValue("minimum_purchase_amount"), QJsonValue(50000));
    EXPECT_EQ(apps.getValue("ABSENT"), QJsonValue("NULL"));
    EXPECT_EQ(apps.getValueText("DEFAULT_UNIT_APP"), "تومان");
}

TEST(AppSetting, ReadersSeeANewDocumentAtOnce)
{
    AppSetting apps;
    apps.UpdateSetting(kDocument);
    EXPECT_EQ(apps.getValueText("NAVIGATION_BUTTON"), "1");
    PrefSetting().WriteKey("setting_data",
                           R"({"shop_setting":[{"key":"NAVIGATION_BUTTON","value":"0"}]})");
    EXPECT_EQ(apps.getValueText("NAVIGATION_BUTTON"), "0");
    PrefSetting().WriteKey("setting_data", "N/A"); // the shop address changed
    EXPECT_EQ(apps.getValue("NAVIGATION_BUTTON"), QJsonValue("NULL"));
}

TEST(AppSetting, ProvincesAreFoundByTextOrNumberIdAndTheLastMatchWins)
{
    AppSetting apps;
    EXPECT_EQ(apps.convertStateID2stateName("12"), "12");
    apps.UpdateSetting(kDocument);
    EXPECT_EQ(apps.convertStateID2stateName("1"), "تهران");
    EXPECT_EQ(apps.convertStateID2stateName("12"), "یزد");
    EXPECT_EQ(apps.convertStateID2stateName("99"), "99");
    EXPECT_EQ(apps.getStatesNames(), (QStringList{"تهران", "اصفهان", "یزد", "بی‌شناسه"}));
}

TEST(AppSetting, ListReadersGiveMembersAsStoredOrNone)
{
    AppSetting apps;
    EXPECT_TRUE(apps.getMenu("1").isUndefined());
    apps.UpdateSetting(kDocument);
    EXPECT_TRUE(apps.getSlider().isNull());
    EXPECT_EQ(apps.getMainPageElements().toArray().size(), 1);
    EXPECT_EQ(apps.getMenu("1").toArray().size(), 1);
    EXPECT_TRUE(apps.getMenu("2").isUndefined());
}

TEST(AppSetting, ColoursComeFromHexDigitsAndAMissingColourIsBlack)
{
    AppSetting apps;
    apps.UpdateSetting(kDocument);
    EXPECT_EQ(apps.getColor("COLOR_GENERAL_ACTIONBAR_BG"), QColor(0x1a, 0x2b, 0x3c));
    EXPECT_EQ(apps.getColor("COLOR_MENU_BG"), QColor(0, 0, 0));
}
