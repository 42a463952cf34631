/*
 * Tests how SettingProfOrder builds the order form from stored JSON. The form is read from the
 * order_form preference, and the shop's provinces from the AppSetting states list. getFrom turns
 * the province "list" element into a radio_button holding the province names. With true, getFrom
 * also fills each element's default from the customer's usermeta through its relation.
 */
#include <core/AppSetting.h>
#include <core/PrefSetting.h>
#include <core/SettingProfOrder.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Serialises without whitespace, so stored text can be compared exactly.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A one-entry shop_setting is stored beside the states, which makes the settings document
// complete.
void storeProvinces(const QJsonArray &states)
{
    AppSetting().UpdateSetting(
        compact({{"shop_setting", QJsonArray{QJsonObject{{"key", "K"}, {"value", "v"}}}},
                 {"states", states}}));
}

// The element array is wrapped under an order_form key inside the text stored at order_form.
void storeOrderForm(const QJsonArray &elements)
{
    PrefSetting().WriteKey("order_form", compact({{"order_form", elements}}));
}

const QJsonObject kFirstName{{"type", "text"},           {"name", "first_name"}, {"title", "نام"},
                             {"relation", "first_name"}, {"default", "از فرم"},  {"display", "1"}};
// Has no default of its own, so any default it shows must come from the meta.
const QJsonObject kState{
    {"type", "list"}, {"name", "state"}, {"title", "استان"}, {"relation", "billing_state"}};

} // namespace

TEST(SettingProfOrder, TheProvinceElementBecomesAChoiceAmongTheShopsProvinces)
{
    storeProvinces(
        {QJsonObject{{"id", "1"}, {"name", "تهران"}}, QJsonObject{{"id", 7}, {"name", "فارس"}}});
    storeOrderForm({kFirstName, kState});

    // With false, no customer values are applied.
    const QJsonArray elements = SettingProfOrder().getFrom(false);

    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements.at(0).toObject(), kFirstName);
    QJsonObject state = kState;
    state.insert("type", "radio_button");
    // Only the province element changes: its type becomes radio_button and the province names are
    // added in stored order.
    state.insert("values", QJsonArray{"تهران", "فارس"});
    EXPECT_EQ(elements.at(1).toObject(), state);
    // The stored document keeps its own element.
    EXPECT_EQ(PrefSetting().ReadKey("order_form").toString(),
              compact({{"order_form", QJsonArray{kFirstName, kState}}}));
}

TEST(SettingProfOrder, CustomerValuesFillTheElementsTheyAreRelatedTo)
{
    storeProvinces({});
    // The third element relates to a meta key that does not exist.
    storeOrderForm({kFirstName, kState, QJsonObject{{"name", "x"}, {"relation", "nothing"}}});
    PrefSetting().WriteDicKey(
        "usermeta", QJsonObject{{"first_name", QJsonValue::Null}, {"billing_state", "فارس"}});

    const QJsonArray elements = SettingProfOrder().getFrom(true);

    // A null meta value keeps the element's own default; a missing one changes nothing.
    EXPECT_EQ(elements.at(0).toObject().value("default"), "از فرم");
    // The meta value of billing_state becomes the province element's default.
    EXPECT_EQ(elements.at(1).toObject().value("default"), "فارس");
    EXPECT_FALSE(elements.at(2).toObject().contains("default"));
    // Without the meta step, the province element still has no default.
    EXPECT_EQ(SettingProfOrder().getFrom(false).at(1).toObject().value("default"),
              QJsonValue(QJsonValue::Undefined));
}

TEST(SettingProfOrder, AProvinceNameBecomesTheIdOfItsLastNamesake)
{
    // "تهران" appears twice, with ids "1" and 9.
    storeProvinces({QJsonObject{{"id", "1"}, {"name", "تهران"}},
                    QJsonObject{{"id", 9}, {"name", "تهران"}},
                    QJsonObject{{"id", "3"}, {"name", "قم"}}});
    const SettingProfOrder store;
    // The later entry wins, and its id keeps its JSON type, number or string.
    EXPECT_EQ(store.convertStateName2stateID("تهران"), QJsonValue(9));
    EXPECT_EQ(store.convertStateName2stateID("قم"), QJsonValue("3"));
    // A name that matches no province comes back unchanged as the value.
    EXPECT_EQ(store.convertStateName2stateID("Unknown"), QJsonValue("Unknown"));
}

TEST(SettingProfOrder, NothingStoredGivesAnEmptyForm)
{
    EXPECT_TRUE(SettingProfOrder().getFrom(false).isEmpty());
    // Stored text that is not JSON also yields an empty form, even when meta is requested.
    PrefSetting().WriteKey("order_form", QString("<html>oops</html>"));
    EXPECT_TRUE(SettingProfOrder().getFrom(true).isEmpty());
}
