#include <core/AppSetting.h>
#include <core/PrefSetting.h>

#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/UserDefaults.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>

#include <gtest/gtest.h>

namespace {

const QString kDocument = QString::fromUtf8(R"({
  "shop_setting": [
    {"key": "NAVIGATION_BUTTON", "value": "1"},
    {"key": "%1", "value": "1a2b3c"},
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
})")
                              .arg(colorKeyText(ColorKey::GeneralActionBarBg));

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

TEST(AppSetting, UpdateSettingStoresANewDocumentAndPostsOnce)
{
    SettingUpdates updates;
    platform::LogRecorder log;
    AppSetting apps;

    EXPECT_EQ(apps.UpdateSetting(kDocument), StoredDocument::Result::Stored);
    EXPECT_TRUE(apps.hasDocument());
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(log.entries().back().text, "Feach Settings Updated !!");
    EXPECT_EQ(apps.getValueText("NAVIGATION_BUTTON"), "1");
}

TEST(AppSetting, AnUnchangedDocumentIsNeitherWrittenAgainNorPosted)
{
    SettingUpdates updates;
    platform::LogRecorder log;
    AppSetting apps;
    apps.UpdateSetting(kDocument);
    const quint64 revision = platform::UserDefaults::standard().revision("setting_data");

    EXPECT_EQ(apps.UpdateSetting(kDocument), StoredDocument::Result::Unchanged);
    EXPECT_EQ(platform::UserDefaults::standard().revision("setting_data"), revision);
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(log.entries().back().text, "Feach Settings No Update !!");
}

TEST(AppSetting, AReplyThatIsNotASettingsDocumentKeepsTheStoredOne)
{
    const QString document = kDocument;
    const QString replies[] = {
        "",
        "[]",
        "{}",
        "<html><body><h1>503 Service Unavailable</h1></body></html>",
        document.left(document.size() / 2),                                       // cut off
        R"({"code":"rest_no_route","message":"No route","data":{"status":404}})", // wrong shape
        R"({"shop_setting":"none"})",
        R"([{"key":"NAVIGATION_BUTTON","value":"0"}])",
        "42",
    };
    AppSetting apps;
    apps.UpdateSetting(kDocument);
    SettingUpdates updates;
    for (const QString &reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        platform::LogRecorder log;
        EXPECT_EQ(apps.UpdateSetting(reply), StoredDocument::Result::Rejected);
        EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue(document));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.entries()[0].text.startsWith("The settings reply was not stored ("));
    }
    EXPECT_EQ(updates.count, 0);
    EXPECT_EQ(apps.getValueText("NAVIGATION_BUTTON"), "1");
}

TEST(AppSetting, WithoutAStoredDocumentThereIsNoDocument)
{
    AppSetting apps;
    EXPECT_FALSE(apps.hasDocument());
    apps.UpdateSetting("<html>down</html>");
    EXPECT_FALSE(apps.hasDocument());
    EXPECT_EQ(PrefSetting().ReadKey("setting_data"), QJsonValue("N/A"));
    PrefSetting().WriteKey("setting_data", "<html>down</html>"); // written by an older version
    EXPECT_FALSE(apps.hasDocument());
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
    EXPECT_EQ(apps.getColor(ColorKey::GeneralActionBarBg), QColor(0x1a, 0x2b, 0x3c));
    EXPECT_EQ(apps.getColor(ColorKey::MenuBg), QColor(0, 0, 0));
}

TEST(AppSetting, AColourIsReadWhetherTheShopWroteItWithAHashOrSpacesOrNot)
{
    // Colour fields of a shop's panel are filled by hand or by a picker that writes "#".
    const QStringList written{"1a2b3c", "1A2B3C", "#1a2b3c", " #1A2B3C ", "1a2b3c\n"};
    for (const QString &value : written) {
        const QString document =
            QStringLiteral(R"({"shop_setting": [{"key": "%1", "value": %2}]})")
                .arg(colorKeyText(ColorKey::GeneralActionBarBg),
                     QString::fromUtf8(
                         QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                         .mid(1)
                         .chopped(1));
        AppSetting().UpdateSetting(document);
        EXPECT_EQ(AppSetting().getColor(ColorKey::GeneralActionBarBg), QColor(0x1a, 0x2b, 0x3c))
            << value.toStdString();
    }
}
