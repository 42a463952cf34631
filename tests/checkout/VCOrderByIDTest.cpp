/*
 * Drives the order lookup screen as a customer would. An empty submit is refused with a toast and
 * sends no request. A typed code goes to the shop unchanged and pushes the order's detail screen.
 * A dropped request shows a failure state, and its retry then reports that no order has the code.
 */
#include "CheckoutFixture.h"

#include <checkout/VCOrderByID.h>
#include <checkout/VCOrderDetail.h>

#include <platform/FloatingTextField.h>

#include <QPushButton>

using checkouttest::CheckoutTest;
using testsupport::waitUntil;

namespace {

class VCOrderByIDTest : public CheckoutTest
{
protected:
    VCOrderByID *openLookup() { return open<VCOrderByID>("VCOrderByID"); }
};

} // namespace

TEST_F(VCOrderByIDTest, AnEmptyCodeAsksForOneAndSendsNothing)
{
    VCOrderByID *lookup = openLookup();
    platform::ToastRecorder toasts;
    tap(lookup->btnSubmit());
    EXPECT_EQ(toastTexts(toasts),
              QStringList{QStringLiteral("لطفا کد رهگیری سفارش را وارد کنید")});
    // The 50 ms pump gives a request time to leave before the count, so a late send would still
    // fail the check.
    testsupport::pump(50);
    EXPECT_EQ(shop().requestCount("GET_order"), 0);
}

TEST_F(VCOrderByIDTest, ATypedCodeIsSentAsTypedAndOpensTheOrder)
{
    const QJsonObject order = placeOrder({{116, 0, 1}}, "cod", "flat_rate:1")["orders"].toObject();
    // The spaces around the key let the filter check show that the code is sent exactly as typed,
    // untrimmed.
    const QString typed = " " + order["order_key"].toString() + " ";
    VCOrderByID *lookup = openLookup();
    tap(lookup->txtOrderID());
    type(lookup->txtOrderID(), typed); // Enter searches
    ASSERT_TRUE(waitUntil([&] { return top() != lookup; }));
    EXPECT_EQ(bodies("GET_order").back()["filter"].toObject(), (QJsonObject{{"order_id", typed}}));
    auto *detail = qobject_cast<VCOrderDetail *>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->dic_orders()["id"], order["id"]);
}

TEST_F(VCOrderByIDTest, ACodeNoOrderHasIsSaidAndAFailedSearchIsAskedAgain)
{
    VCOrderByID *lookup = openLookup();
    LoadStateView *state = loadState(lookup, "lookupState");
    lookup->txtOrderID()->setText("AAAAAAAAAAAAA");
    shop().server().setFault("GET_order", dropped());
    tap(lookup->btnSubmit());
    EXPECT_EQ(state->state(), LoadStateView::State::Loading);
    ASSERT_TRUE(waitUntil([&] { return state->state() == LoadStateView::State::Failed; }));
    EXPECT_EQ(stateText(state), "ارتباط با فروشگاه برقرار نشد");

    shop().server().clearFaults();
    tapRetry(state);
    // After the retry the shop answers normally but has no order for the code. The state therefore
    // turns Empty rather than Failed, and the screen stays on top with the typed text kept.
    ASSERT_TRUE(waitUntil([&] { return state->state() == LoadStateView::State::Empty; }));
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(stateText(state), VCOrderByID::NotFoundText);
    EXPECT_EQ(top(), lookup);
    EXPECT_EQ(lookup->txtOrderID()->text(), "AAAAAAAAAAAAA");
}
