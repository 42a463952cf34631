#include "VCSubmitOrders2.h"

// The submit of the submission steps: the checks before the order goes out, the order under its
// attempt's key, what an answer or a failure means, and the placed order.

#include <core/OrderAttempt.h>
#include <core/OrderQuery.h>
#include "OrderRecord.h"
#include "SavedOrders.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/Navigator.h>
#include <core/Toasts.h>

#include <views/LoadStateView.h>

#include <platform/AlertView.h>
#include <platform/Log.h>

#include <QPointer>

using platform::Log;

void VCSubmitOrders2::click_submit()
{
    if (m_submitting) {
        Log::write(QStringLiteral("The order is already on its way"));
        return;
    }
    // What did not arrive is asked for again before anything is sent.
    if (m_paymentState->state() == LoadStateView::State::Failed) {
        Toasts::show(AskAgainText, ToastKind::Screen);
        preparePeymentMethods();
        return;
    }
    if (sectionsLoading()) {
        Log::write(QStringLiteral("The order waits for the methods and rates"));
        return;
    }
    if (m_shippingState->state() == LoadStateView::State::Failed) {
        Toasts::show(AskAgainText, ToastKind::Screen);
        prepareShippingMethods();
        return;
    }
    if (m_draft.lacksRate()) {
        Toasts::show(ChooseShippingText, ToastKind::Screen);
        return;
    }
    if (m_draft.paymentId().isEmpty()) {
        Toasts::show(ChoosePaymentText, ToastKind::Screen);
        return;
    }
    // An order whose fate is unknown comes first: nothing goes out again before it is known.
    if (const std::optional<OrderAttempt::Open> open = OrderAttempt().open()) {
        if (open->customerId > 0)
            lookForOpenAttempt(open->customerId);
        else
            askBeforeSendingAgain();
        return;
    }
    sendOrder();
}

void VCSubmitOrders2::sendOrder()
{
    const QString body = m_draft.orderBody();
    m_submitting = true;
    updateCover();
    // The screen says what happened itself, once.
    ShopRequest::post(this, LInkMaker().getSubmitOrderURL(), body)
        .expect(ReplyKind::object())
        .asCustomer()
        .quiet()
        .send(
            [this](const ShopReply &reply) {
                m_submitting = false;
                updateCover();
                submitArrived(reply);
            },
            [this](const ShopFailure &failure) {
                m_submitting = false;
                updateCover();
                submitFailed(failure);
            });
}

void VCSubmitOrders2::lookForOpenAttempt(qint64 customerId)
{
    Log::write(QStringLiteral("The last order's fate is unknown: looking for it first"));
    m_submitting = true;
    updateCover();
    OrderQuery::byCustomer(
        this, m_lookupLane, customerId,
        [this](const QJsonValue &orders) {
            m_submitting = false;
            updateCover();
            const SavedOrders saved;
            if (const std::optional<QJsonObject> record = OrderAttempt().placedAmong(
                    orders, [&saved](qint64 id) { return saved.contains(id); })) {
                Log::write(QStringLiteral("The order of the last attempt was placed"));
                orderPlaced(
                    *record, json::integer64(*record, QStringLiteral("id")),
                    OrderRecord::trackingCode(json::text(*record, QStringLiteral("order_key"))),
                    FoundText);
                return;
            }
            Log::write(QStringLiteral("The last attempt placed no order: sending it again"));
            OrderAttempt().close();
            sendOrder();
        },
        // The request's own notice says it; the order stays unknown until a later tap.
        [this](const ShopFailure &) {
            m_submitting = false;
            updateCover();
        });
}

void VCSubmitOrders2::askBeforeSendingAgain()
{
    auto *alert = new platform::AlertView(window());
    alert->setObjectName(QStringLiteral("maybePlacedAlert"));
    alert->setTitle(MaybePlacedTitle);
    alert->setMessage(MaybePlacedMessage);
    QPointer<VCSubmitOrders2> self(this);
    alert->addButton(SendAgainTitle, [self] {
        if (!self || self->m_submitting)
            return;
        OrderAttempt().close();
        self->sendOrder();
    });
    alert->addButton(NotNowTitle, {}, platform::AlertView::ButtonStyle::Cancel);
    const AppSetting apps;
    alert->setButtonStyle(apps.getColor(ColorKey::GeneralActionBarText),
                          apps.getColor(ColorKey::GeneralActionBarBg), apps.getFont(15));
    alert->show();
}

void VCSubmitOrders2::submitFailed(const ShopFailure &failure)
{
    if (!failure.mayHaveArrived) {
        // It never reached the shop: the same attempt may simply go again.
        Log::write(QStringLiteral("order has error !! :-( (not sent)"));
        Toasts::show(SubmitFailedText + u'\n' + failure.message(), ToastKind::Screen);
        return;
    }
    switch (failure.reason) {
    case ShopFailure::Reason::NoConnection:
    case ShopFailure::Reason::Untrusted: // refused after the connection was made
        submitUnclear(UnclearConnectionLostText);
        break;
    case ShopFailure::Reason::ServerError:
        submitUnclear(UnclearServerErrorText.arg(failure.status));
        break;
    case ShopFailure::Reason::WrongKind:
        submitUnclear(ShopFailure::WrongKindText);
        break;
    }
}

void VCSubmitOrders2::submitRefused(const QString &reason)
{
    Log::write(QStringLiteral("order has error !! :-("));
    // The shop said no to this attempt; a new try is a new attempt.
    OrderAttempt().end();
    Toasts::show(reason.isEmpty() ? SubmitFailedText : SubmitFailedText + u'\n' + reason,
                 ToastKind::Screen);
}

void VCSubmitOrders2::submitUnclear(const QString &reason)
{
    Log::write(QStringLiteral("The order's fate is unknown: %1").arg(reason));
    m_draft.leaveAttemptOpen();
    Toasts::show(UnclearText.arg(reason), ToastKind::Screen, Toasts::LongMs);
}

void VCSubmitOrders2::submitArrived(const ShopReply &reply)
{
    const int error = json::integer(reply.json, QStringLiteral("error"));
    const qint64 orderId = json::integer64(reply.json, QStringLiteral("order_id"));
    const QString trackingCode =
        OrderRecord::trackingCode(json::text(reply.json, QStringLiteral("order_key")));
    Log::write(QStringLiteral("DATE=error %1, order %2").arg(error).arg(orderId));
    // Only the shop's own refusal ("error" -2 and the like) says that nothing was placed.
    if (error < 0) {
        submitRefused(json::text(reply.json, QStringLiteral("msg")));
        return;
    }
    if (error != 1) {
        submitUnclear(ShopFailure::WrongKindText);
        return;
    }
    // Without the order's number and key there is no order to show, save or pay.
    if (orderId <= 0 || trackingCode.isEmpty()) {
        Log::write(QStringLiteral("The shop confirmed no order number and key"));
        submitUnclear(UnclearNoNumberText);
        return;
    }
    Log::write(QStringLiteral("Order submit succ!! :-)"));
    orderPlaced(json::object(json::member(reply.json, QStringLiteral("orders"))), orderId,
                trackingCode, SubmittedText);
}

void VCSubmitOrders2::orderPlaced(const QJsonObject &record, qint64 orderId,
                                  const QString &trackingCode, const QString &notice)
{
    Toasts::show(notice, ToastKind::Screen);
    // The entry is kept before the basket goes, so that nothing is lost if the app stops here.
    if (!SavedOrders().contains(orderId))
        SavedOrders().append(orderId, trackingCode);
    OrderAttempt().end();
    AppSetting().emptyBasket();

    if (Navigator *navigator = Navigator::current())
        navigator->openPlacedOrder(this, trackingCode, record);
}
