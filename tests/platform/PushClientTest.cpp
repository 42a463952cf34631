/*
 * Tests how PushClient passes a notification payload from a second launch to the instance already
 * running. start listens under an application id with a callback, handToRunningInstance sends raw
 * JSON bytes and reports whether they were taken, and stop ends the listening. The callback
 * receives a parsed PushNotification, and delivery can come on a later event-loop turn, so the
 * checks poll with testsupport::waitUntil. Other tests cover malformed payloads read by
 * openNotification, payloads over MaxPayloadBytes, raising the app's window, and a second copy of
 * the app that uses another preference storage path.
 */
#include <platform/PushClient.h>
#include <platform/UserDefaults.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {
// Every test listens under its own identifier: test processes run side by side.
QString uniqueApplicationId()
{
    // A fresh UUID on each call keeps one test, or one test process, from reaching another's
    // listener.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

TEST(PushClient, SecondInstanceHandsItsPayloadToTheRunningOne)
{
    const QString appId = uniqueApplicationId();
    std::optional<PushNotification> opened;
    // The callback keeps a copy so the checks below can read the fields after delivery.
    PushClient::start(appId, [&](const PushNotification &n) { opened = n; });

    // Returns whether the running instance accepted the bytes; the callback may fire later, so the
    // checks that follow wait for it.
    const bool taken = PushClient::handToRunningInstance(
        appId, R"({"title":"تخفیف","body":"امروز","additionalData":{"action":2,"value":345}})");

    EXPECT_TRUE(taken);
    ASSERT_TRUE(testsupport::waitUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(opened->title, QStringLiteral("تخفیف"));
    EXPECT_EQ(opened->body, QStringLiteral("امروز"));
    ASSERT_TRUE(opened->additionalData);
    // additionalData holds the nested JSON object, and its "value" of 345 reads back as an int.
    EXPECT_EQ(opened->additionalData->value(QStringLiteral("value")).toInt(), 345);

    // No one listens under a new id, so the payload is refused; after stop, the old id is refused
    // too.
    EXPECT_FALSE(PushClient::handToRunningInstance(uniqueApplicationId(), "{}"));
    PushClient::stop();
    EXPECT_FALSE(PushClient::handToRunningInstance(appId, "{}"));
}

TEST(PushClient, TheRunningAppComesToTheFrontWithTheNotificationHandedToIt)
{
    platform::Window window;
    QWidget otherApplication;
    window.show();
    otherApplication.show();
    // Another window takes focus first, so the check below shows that the handoff raises the app's
    // window rather than finding it already active.
    otherApplication.windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otherApplication));
    const QString appId = uniqueApplicationId();
    bool opened = false;
    PushClient::start(appId, [&](const PushNotification &) { opened = true; });

    ASSERT_TRUE(PushClient::handToRunningInstance(appId, R"({"title":"t"})"));

    ASSERT_TRUE(testsupport::waitUntil([&] { return opened; }));
    // Activation can arrive on a later event-loop turn, so it is polled.
    EXPECT_TRUE(testsupport::waitUntil([&] { return window.isActiveWindow(); }));
    PushClient::stop();
}

TEST(PushClient, BadPayloadsAreReadSafely)
{
    struct Case
    {
        QByteArray payload;
        bool delivered;
        QString title;
        bool hasData;
    };
    // Only a top-level JSON object is delivered; empty input, invalid JSON, an array and a bare
    // string are all dropped. Inside an object, a field of the wrong type reads as empty, and
    // additionalData counts only when it is an object, even an empty one.
    const Case cases[] = {
        {"", false, {}, false},
        {"not json", false, {}, false},
        {"[1,2]", false, {}, false},
        {"\"title\"", false, {}, false},
        {R"({"title":5,"body":[1],"additionalData":"x"})", true, {}, false},
        {R"({"title":"t","additionalData":null})", true, QStringLiteral("t"), false},
        {R"({"additionalData":{}})", true, {}, true},
    };
    std::optional<PushNotification> opened;
    PushClient::start(uniqueApplicationId(), [&](const PushNotification &n) { opened = n; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        // Reset on each round so a delivery from the previous case cannot pass for this one.
        opened.reset();
        // openNotification delivers within the call: the check below runs without waiting.
        PushClient::openNotification(c.payload);
        ASSERT_EQ(opened.has_value(), c.delivered);
        if (!opened)
            continue;
        EXPECT_EQ(opened->title, c.title);
        // No case carries a string body, so body is empty in every delivered case.
        EXPECT_TRUE(opened->body.isEmpty());
        EXPECT_EQ(opened->additionalData.has_value(), c.hasData);
    }
}

TEST(PushClient, OversizedPayloadIsNotHandedOver)
{
    const QString appId = uniqueApplicationId();
    bool opened = false;
    PushClient::start(appId, [&](const PushNotification &) { opened = true; });
    // The title alone is MaxPayloadBytes long, so the JSON around it puts the payload 12 bytes
    // over the limit.
    const QByteArray huge = "{\"title\":\"" + QByteArray(PushClient::MaxPayloadBytes, 'x') + "\"}";

    EXPECT_FALSE(PushClient::handToRunningInstance(appId, huge));
    // Pump the event loop briefly so that a delivery which slipped through would have reached the
    // callback.
    testsupport::pump(50);
    EXPECT_FALSE(opened);
}

TEST(PushClient, AnAppOfAnotherDataFolderNeverTakesThePayload)
{
    // Two copies of the app side by side, each with its own data folder.
    QTemporaryDir first;
    QTemporaryDir second;
    const auto useDataFolder = [](const QTemporaryDir &folder) {
        // The storage path sets the app's data folder; the handoff is expected to match it as well
        // as the id.
        platform::UserDefaults::setStoragePath(QDir(folder.path()).filePath("preferences.sqlite"));
    };
    const QString appId = uniqueApplicationId();
    int opened = 0;
    // Restores the default preferences on every exit, including an early return from an assertion,
    // so later tests do not use a removed temporary folder.
    const auto ownFolderAgain = qScopeGuard([] { testsupport::resetPreferences(); });
    useDataFolder(first);
    PushClient::start(appId, [&](const PushNotification &) { ++opened; });

    useDataFolder(second);
    // Same id but the other folder: refused, and the callback is not called.
    EXPECT_FALSE(PushClient::handToRunningInstance(appId, R"({"title":"دوم"})"));
    EXPECT_EQ(opened, 0);

    useDataFolder(first);
    EXPECT_TRUE(PushClient::handToRunningInstance(appId, R"({"title":"اول"})"));
    // Back in the first folder the same id is accepted, and the callback runs exactly once.
    EXPECT_TRUE(testsupport::waitUntil([&] { return opened == 1; }));
}
