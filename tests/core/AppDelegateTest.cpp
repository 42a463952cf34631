#include <core/AppDelegate.h>
#include <core/PrefSetting.h>

#include "support/DemoShop.h"
#include "support/TestSupport.h"

#include <platform/Log.h>
#include <platform/MapServices.h>
#include <platform/NotificationCenter.h>
#include <platform/PushClient.h>

#include <QJsonDocument>
#include <QUuid>

#include <gtest/gtest.h>

namespace {
struct Opened
{
    const char *additionalData; // JSON, or nullptr for none
    const char *nextView;       // expected "next_view", or nullptr when nothing is written
    QJsonValue value;
    const char *logLine;
};
void PrintTo(const Opened &o, std::ostream *os)
{
    *os << (o.additionalData ? o.additionalData : "<none>");
}
class OpenedNotification : public ::testing::TestWithParam<Opened>
{
};
} // namespace

TEST_P(OpenedNotification, StoresTheDeepLinkForActionsOneToFiveOnly)
{
    const Opened o = GetParam();
    PrefSetting pref;
    pref.WriteKey("next_view", "before");
    pref.WriteKey("next_view_value", "before");
    platform::LogRecorder log;
    QObject observer;
    int stored = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, AppDelegate::DeepLinkStoredNotification,
        [&](const platform::Notification &) { ++stored; });

    platform::PushNotification n{"عنوان", "متن", std::nullopt};
    if (o.additionalData)
        n.additionalData = QJsonDocument::fromJson(o.additionalData).object();
    AppDelegate::handleOpenedNotification(n);

    EXPECT_EQ(stored, o.nextView ? 1 : 0);
    if (o.nextView) {
        EXPECT_EQ(pref.ReadKey("next_view"), QJsonValue(o.nextView));
        EXPECT_EQ(pref.ReadKey("next_view_value"), o.value);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].text, o.logLine);
    } else {
        EXPECT_EQ(pref.ReadKey("next_view"), QJsonValue("before"));
        EXPECT_EQ(pref.ReadKey("next_view_value"), QJsonValue("before"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenedNotification,
    ::testing::Values(
        Opened{R"({"action":1,"value":"http://s/x"})", "goURL", "http://s/x", "Action 1 is link"},
        Opened{R"({"action":2,"value":345})", "goProduct", 345, "Action 2 is product"},
        Opened{R"({"action":"2","value":"345"})", "goProduct", "345", "Action 2 is product"},
        Opened{R"({"action":3,"value":"mobile"})", "goCat", "mobile", "Action 3 is category"},
        Opened{R"({"action":4,"value":17})", "goPost", 17, "Action 4 is post"},
        Opened{R"({"action":5,"value":"3"})", "goCatPost", "3", "Action 5 is post category"},
        Opened{nullptr, nullptr, {}, nullptr},
        Opened{R"({"action":7,"value":1})", nullptr, {}, nullptr},
        Opened{R"({"action":0})", nullptr, {}, nullptr},
        Opened{R"({"value":1})", nullptr, {}, nullptr},
        Opened{R"({"action":[2]})", nullptr, {}, nullptr}));

TEST(AppDelegate, LaunchRegistersTheMapKeyStartsThePushClientAndSendsNothing)
{
    const QString mapKey = QStringLiteral("AIzaLaunchStepKey0000000000000000000000");
    const QString pushAppId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    testsupport::DemoShop shop({{"MAP_API_KEY", mapKey}, {"PUSH_APP_ID", pushAppId}});

    AppDelegate delegate;
    EXPECT_TRUE(delegate.didFinishLaunchingWithOptions({}));
    EXPECT_EQ(platform::MapServices::apiKey(), mapKey);

    // The push client listens under the build's identifier; an opened notification becomes
    // the deep link.
    EXPECT_TRUE(platform::PushClient::handToRunningInstance(
        pushAppId, R"({"title":"t","body":"b","additionalData":{"action":3,"value":"mobile"}})"));
    EXPECT_TRUE(testsupport::waitUntil(
        [] { return PrefSetting().ReadKey("next_view") == QJsonValue("goCat"); }));
    EXPECT_EQ(PrefSetting().ReadKey("next_view_value"), QJsonValue("mobile"));
    platform::PushClient::stop();

    testsupport::pump(100);
    EXPECT_TRUE(shop.server().requests().empty()); // no request is sent at launch
}

TEST(AppDelegate, LaunchDropsALinkThatAnEarlierRunLeftStored)
{
    testsupport::DemoShop shop(
        {{"PUSH_APP_ID", QUuid::createUuid().toString(QUuid::WithoutBraces)}});
    PrefSetting().WriteKey("next_view", "goProduct");
    PrefSetting().WriteKey("next_view_value", 345);

    AppDelegate().didFinishLaunchingWithOptions({});
    platform::PushClient::stop();

    EXPECT_EQ(PrefSetting().ReadKey("next_view"), QJsonValue(""));
    EXPECT_EQ(PrefSetting().ReadKey("next_view_value"), QJsonValue(""));
}
