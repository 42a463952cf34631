/*
 * Checks that PrefSetting's typed readers give a fixed fallback for a missing key. Each writer's
 * value reads back with its type after the underlying defaults store is reopened. A removed key
 * reads like one that was never written.
 */
#include <core/PrefSetting.h>

#include <platform/UserDefaults.h>

#include <gtest/gtest.h>

TEST(PrefSetting, MissingKeysReadAsTheirSentinels)
{
    PrefSetting pref;
    // The untyped and text readers give the text "N/A". The others give false, 0, an empty array
    // or an empty optional.
    EXPECT_EQ(pref.ReadKey("nothing"), QJsonValue("N/A"));
    EXPECT_EQ(pref.ReadText("nothing"), "N/A");
    EXPECT_FALSE(pref.ReadBoolKey("nothing"));
    EXPECT_EQ(pref.ReadIntKey("nothing"), 0);
    EXPECT_TRUE(pref.ReadArrKey("nothing").isEmpty());
    EXPECT_FALSE(pref.ReadDicKey("nothing").has_value());
}

TEST(PrefSetting, EveryTypeReadsBackAsWrittenAfterTheStoreIsOpenedAgain)
{
    PrefSetting pref;
    pref.WriteKey("next_view", "goProduct");
    pref.WriteKey("next_view_value", 345);
    pref.WriteBoolKey("m_wallet", true);
    pref.WriteIntKey("login_mode", 2);
    // Nine trillion does not fit in 32 bits, so this checks that the full 64-bit value survives
    // the store.
    pref.WriteIntKey("big", 9'000'000'000'000LL);
    pref.WriteArrKey("basket", QJsonArray{R"({"product_id":1})", 7});
    pref.WriteDicKey("customer_data", QJsonObject{{"id", 12}, {"email", "a@b.ir"}});

    // The same PrefSetting object is used again afterwards, so every read below must come from the
    // reopened store.
    platform::UserDefaults::resetStandard(); // as after a restart of the app

    EXPECT_EQ(pref.ReadKey("next_view"), QJsonValue("goProduct"));
    EXPECT_EQ(pref.ReadKey("next_view_value"), QJsonValue(345)); // a number stays a number
    EXPECT_TRUE(pref.ReadBoolKey("m_wallet"));
    EXPECT_EQ(pref.ReadIntKey("login_mode"), 2);
    EXPECT_EQ(pref.ReadIntKey("big"), 9'000'000'000'000LL);
    // An array of a JSON-looking string and a number reads back element for element, and the
    // string is not parsed.
    EXPECT_EQ(pref.ReadArrKey("basket"), (QJsonArray{R"({"product_id":1})", 7}));
    EXPECT_EQ(pref.ReadDicKey("customer_data")->value("email"), QJsonValue("a@b.ir"));
}

TEST(PrefSetting, RemovedDictionaryReadsAsNone)
{
    PrefSetting pref;
    pref.WriteDicKey("usermeta", QJsonObject{{"a", 1}});
    pref.RemoveKey("usermeta");
    EXPECT_FALSE(pref.ReadDicKey("usermeta").has_value());
    // After removal, the untyped reader also falls back to "N/A".
    EXPECT_EQ(pref.ReadKey("usermeta"), QJsonValue("N/A"));
}
