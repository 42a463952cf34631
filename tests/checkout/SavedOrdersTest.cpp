/*
 * Checks that SavedOrders tags each appended order with the customer logged in at the time, and
 * that it splits the entries by customer, with 0 for guests.
 */
#include "CheckoutFixture.h"

#include <checkout/SavedOrders.h>
#include <core/PrefSetting.h>

using checkouttest::CheckoutTest;

namespace {

class SavedOrdersTest : public CheckoutTest
{
protected:
    // The order keys of the entries, in stored order.
    static QStringList codes(const QJsonArray &entries)
    {
        QStringList out;
        for (const QJsonValue &entry : entries)
            out.append(entry["order_key"].toString());
        return out;
    }
};

} // namespace

// An entry with no customer_id counts as a guest's. Appends made after the logout go back to the
// guest list.
TEST_F(SavedOrdersTest, EntriesRememberWhoMadeThem)
{
    // Kept by an earlier version: no maker.
    PrefSetting().WriteArrKey(SavedOrders::PreferenceKey,
                              {QJsonObject{{"order_id", "3"}, {"order_key", "old"}}});
    const SavedOrders saved;
    saved.append(10, "guest1");
    logIn(41);
    saved.append(11, "mine");
    UserSetting().logout();
    saved.append(12, "guest2");

    EXPECT_EQ(codes(saved.entriesOf(0)), (QStringList{"old", "guest1", "guest2"}))
        << "a logout leaves no customer's orders in the guest list";
    EXPECT_EQ(codes(saved.entriesOf(41)), QStringList{"mine"});
    EXPECT_TRUE(saved.entriesOf(42).isEmpty());

    // All four entries sit in one preference array, in the order they were appended, so the
    // customer's order is at index 2. Its order_id is stored as text and its customer_id as a
    // number.
    const QJsonArray all = PrefSetting().ReadArrKey(SavedOrders::PreferenceKey);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[2].toObject(),
              (QJsonObject{{"order_id", "11"}, {"order_key", "mine"}, {"customer_id", 41}}));
}
