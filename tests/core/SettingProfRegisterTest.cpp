/*
 * Tests SettingProfRegister, which reads the register_form preference for the sign-up and
 * profile-edit elements, the SMS options and the field labels. It reads the customer's usermeta as
 * text. The store is read on each call, so an object made before a write sees the data written
 * later. As in the order form, the "list" province element becomes a radio_button holding the
 * shop's province names.
 */
#include <core/AppSetting.h>
#include <core/PrefSetting.h>
#include <core/SettingProfRegister.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

void storeRegisterForm(const QJsonObject &document)
{
    // Writes the default indented JSON, so the reader must accept whitespace.
    PrefSetting().WriteKey("register_form", QString::fromUtf8(QJsonDocument(document).toJson()));
}

const QJsonObject kUserLogin{
    {"type", "text"}, {"name", "user_login"}, {"title", "موبایل"}, {"default", "x"}};
const QJsonObject kCity{
    {"type", "text"}, {"name", "billing_city"}, {"title", "شهر"}, {"default", "تهران"}};
// Has no title, so label lookups by name must tolerate elements without one.
const QJsonObject kNationalId{{"type", "text"}, {"name", "national_id"}, {"default", "00"}};
const QJsonObject kState{{"type", "list"}, {"name", "billing_state"}, {"title", "استان"}};

} // namespace

TEST(SettingProfRegister, ProfileEditTakesItsDefaultsFromTheCustomerMeta)
{
    // One province is stored, and the shop_setting list is empty.
    AppSetting().UpdateSetting(R"({"shop_setting": [], "states": [{"id": "1", "name": "قم"}]})");
    storeRegisterForm({{"register_form", QJsonArray{kUserLogin, kCity, kNationalId, kState}}});
    // Meta cases: billing_city has a value, national_id is null, billing_state is empty, and
    // user_login is absent.
    PrefSetting().WriteDicKey("usermeta", QJsonObject{{"billing_city", "کاشان"},
                                                      {"national_id", QJsonValue::Null},
                                                      {"billing_state", ""}});

    // With false, every element is as stored, except that the province element is converted.
    const QJsonArray registration = SettingProfRegister().getFrom(false);
    EXPECT_EQ(registration.at(0).toObject(), kUserLogin);
    EXPECT_EQ(registration.at(3).toObject().value("type"), "radio_button");
    EXPECT_EQ(registration.at(3).toObject().value("values"), QJsonArray{"قم"});

    const QJsonArray edit = SettingProfRegister().getFrom(true);
    // Missing from the meta: the document's default is dropped.
    EXPECT_FALSE(edit.at(0).toObject().contains("default"));
    // A meta value that has text replaces the element's default.
    EXPECT_EQ(edit.at(1).toObject().value("default"), "کاشان");
    // Null or empty in the meta: the element stays as the document has it.
    EXPECT_EQ(edit.at(2).toObject().value("default"), "00");
    // The province conversion still applies in edit mode.
    EXPECT_EQ(edit.at(3).toObject().value("type"), "radio_button");
}

TEST(SettingProfRegister, SmsSettingsAndLabelsComeFromTheStoredDocument)
{
    // Built before anything is stored. The later expectations pass with this same object only if
    // it reads the store on each call.
    const SettingProfRegister store;
    // With no document, SMS is off, there is no SMS field and labels are empty.
    EXPECT_FALSE(store.smsEnabled());
    EXPECT_FALSE(store.smsFieldName().has_value());
    EXPECT_EQ(store.getLablelFor("user_login"), "");

    storeRegisterForm({{"register_form", QJsonArray{kCity, kUserLogin}},
                       {"dravik_sms", QJsonObject{{"enable", "1"}, {"field", "billing_phone"}}}});
    EXPECT_TRUE(store.smsEnabled());
    EXPECT_EQ(store.smsFieldName(), "billing_phone");
    // The label is the title of the element whose name matches.
    EXPECT_EQ(store.getLablelFor("user_login"), "موبایل");
    // A name with no element gives an empty label.
    EXPECT_EQ(store.getLablelFor("user_email"), "");

    storeRegisterForm(
        {{"register_form", QJsonArray{}}, {"dravik_sms", QJsonObject{{"enable", 0}}}});
    EXPECT_FALSE(store.smsEnabled());
}

TEST(SettingProfRegister, CustomerMetaReadsAsText)
{
    const SettingProfRegister store;
    // With nothing stored, every lookup gives an empty optional.
    EXPECT_FALSE(store.getUserMeta("a").has_value()); // no meta stored
    PrefSetting().WriteDicKey("usermeta",
                              QJsonObject{{"a", "x"}, {"n", QJsonValue::Null}, {"d", 12}});
    EXPECT_EQ(store.getUserMeta("a"), "x");
    // Null reads as empty text and a number as its decimal text. Only a missing key gives an empty
    // optional.
    EXPECT_EQ(store.getUserMeta("n"), "");
    EXPECT_EQ(store.getUserMeta("d"), "12");
    EXPECT_FALSE(store.getUserMeta("missing").has_value());
}
