/*
 * Runs the wallet top-up screen. viewDidLoad builds the amount field, the method list with its
 * load state and the pay button, then asks the shop for the payment methods. A tap on pay, or the
 * field's return key, checks the login, the amount's limits and the chosen method. submitOrder
 * then either sends the top-up or, while m_topUps holds an attempt of unknown fate, first looks
 * that attempt up among the customer's orders. m_submitting covers both requests, and every placed
 * top-up ends in prepareForPayment, which opens the payment page and pops the screen.
 */
#include "VCWalletCharge.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/OrderQuery.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>
#include <core/WalletSetting.h>
#include <views/LoadStateView.h>
#include <views/PaymentMethodList.h>

#include <platform/Digits.h>
#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/ReturnKeys.h>
#include <platform/Spinner.h>
#include <platform/SystemOpener.h>
#include <platform/Window.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Log;

namespace {

// The price the methods are asked for with: the top-up's methods do not depend on the amount.
constexpr qint64 MethodsPrice = 1000;

} // namespace

VCWalletCharge::VCWalletCharge(QWidget *parent)
    : AccountScreen(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(ScreenTitle);
}

VCWalletCharge::~VCWalletCharge() = default;

qint64 VCWalletCharge::typedAmount(const QString &text)
{
    // Digits become ASCII first, then both the Latin comma and the Arabic thousands separator go,
    // so "12,500" is read as 12500.
    QString digits = platform::asciiDigits(text);
    digits.remove(u',').remove(u'٬');
    return json::textToInt64(digits);
}

void VCWalletCharge::viewDidLoad()
{
    m_btnPay = new QPushButton(PayTitle);
    m_btnPay->setObjectName(QStringLiteral("btnPay"));
    connect(m_btnPay, &QPushButton::clicked, this, [this] { clickPay(); });
    m_form = makeFormOverButton(QStringLiteral("viewHolder"), m_btnPay);

    m_txtAmount = makeField(QStringLiteral("txtAmount"), AmountPlaceholder,
                            platform::FloatingTextField::InputKind::Number);
    // The return key on the only field taps pay, so both ways in pass through clickPay's checks.
    platform::chainReturnKeys({m_txtAmount}, [this] { clickPay(); });

    m_lblMethods = new QLabel(QStringLiteral("روش پرداخت"), this);
    m_lblMethods->setObjectName(QStringLiteral("lblMethods"));
    m_tblPaymentMethods = new PaymentMethodList(this);
    m_tblPaymentMethods->setObjectName(QStringLiteral("tblPaymentMethods"));
    m_tblPaymentMethods->onTap = [this](int row) { chooseMethod(row); };
    // The methods and, in their place while they are not there, their load state; the area
    // is as tall as what it shows.
    auto *methodsArea = new QWidget(this);
    methodsArea->setObjectName(QStringLiteral("methodsArea"));
    m_tblPaymentMethods->setParent(methodsArea);
    m_methodsState = LoadStateView::inLayout(methodsArea, NoMethodsText);
    m_methodsState->setObjectName(QStringLiteral("methodsLoadState"));
    m_methodsState->setMinimumHeight(StateMinHeight);
    auto *methodsLayout = new QVBoxLayout(methodsArea);
    // SetFixedSize makes the area take its contents' size hint, so when the list or the state view
    // is hidden the area shrinks instead of leaving a gap.
    methodsLayout->setSizeConstraint(QLayout::SetFixedSize);
    methodsLayout->setContentsMargins(0, 0, 0, 0);
    methodsLayout->setSpacing(0);
    methodsLayout->addWidget(m_tblPaymentMethods);
    methodsLayout->addWidget(m_methodsState);
    m_lblPaymentInfo = new QLabel(this);
    m_lblPaymentInfo->setObjectName(QStringLiteral("lblPaymentInfo"));
    m_lblPaymentInfo->setTextFormat(Qt::PlainText);
    m_lblPaymentInfo->setWordWrap(true);
    // Each of these four spans the screen's width less the form margin on both sides, set once the
    // screen has its size.
    for (QWidget *view :
         {static_cast<QWidget *>(m_lblMethods), static_cast<QWidget *>(m_tblPaymentMethods),
          static_cast<QWidget *>(m_methodsState), static_cast<QWidget *>(m_lblPaymentInfo)}) {
        platform::Screen::whenSized(
            view, [view] { view->setFixedWidth(platform::Screen::width() - 2 * FormMargin); });
    }
    m_form->addView(m_txtAmount, QMargins(0, 30, 0, 0));
    m_form->addView(m_lblMethods, QMargins(0, 16, 0, 4));
    m_form->addView(methodsArea);
    m_form->addView(m_lblPaymentInfo, QMargins(0, 8, 0, 0));
    m_form->addView(makeHideKeyboardButton());

    m_loading = makeSpinner();
    // The methods are asked for before setApprance runs; setApprance hides the methods title and
    // the info label, which the reply and chooseMethod show again.
    getPaymentMethods();
    setApprance();
}

void VCWalletCharge::setApprance()
{
    const AppSetting apps;
    // The whole screen gets size 12 first, and the methods title and the button are raised
    // afterwards, so this order of calls matters.
    apps.setAllFonts(this, 12);
    apps.setAllFonts(m_lblMethods, 14);
    // The height is fixed from the size hint only after the font is set, so the title keeps the
    // height of its larger font in the form.
    m_lblMethods->setFixedHeight(m_lblMethods->sizeHint().height());
    apps.setAllFonts(m_btnPay, 15);
    paintBackground();
    apps.setNavigationStyle(this);
    m_lblMethods->hide();
    m_lblPaymentInfo->hide();
}

void VCWalletCharge::getPaymentMethods()
{
    // Without a login no request goes out, and the state shows the failure with an empty retry
    // action.
    if (!UserSetting().hasLogin()) {
        Log::write(QStringLiteral("The wallet is topped up only while logged in"));
        m_methodsState->failed(LoginText, {});
        return;
    }
    const WalletSetting wallet;
    m_methodsState->loading();
    // The methods are asked for with a wallet item priced at MethodsPrice. The reply must be an
    // object with a payment_methods member, and the request runs on m_methodsLane, which isBusy
    // reads.
    ShopRequest::post(this, LInkMaker().getPeymentMethods(),
                      wallet.getPaymentParms(wallet.getItemsWallet(MethodsPrice)))
        .expect(ReplyKind::object({}, {QStringLiteral("payment_methods")}))
        .newestOnly(m_methodsLane)
        .send([this](const ShopReply &reply) { handlePaymentMethodsResult(reply); },
              [this](const ShopFailure &failure) {
                  // The retry runs the whole read again, the login check included.
                  m_methodsState->failed(failure, [this] { getPaymentMethods(); });
              });
}

void VCWalletCharge::handlePaymentMethodsResult(const ShopReply &reply)
{
    m_arrPeymentMethods = json::array(json::member(reply.json, QStringLiteral("payment_methods")));
    // The id becomes an empty string rather than none, so clickPay refuses with ChooseMethodText
    // until a row is chosen.
    m_methodId = QString();
    // The title shows only when there is something to choose; loaded(true) shows the empty text in
    // the list's place.
    m_lblMethods->setVisible(!m_arrPeymentMethods.isEmpty());
    m_tblPaymentMethods->setChoices(PaymentMethodList::paymentMethods(m_arrPeymentMethods));
    m_methodsState->loaded(m_arrPeymentMethods.isEmpty());
    // A lone method is chosen at once; with two or more, the customer taps one.
    if (m_arrPeymentMethods.size() == 1)
        chooseMethod(0);
}

void VCWalletCharge::chooseMethod(int row)
{
    const QJsonValue method = json::at(m_arrPeymentMethods, row);
    // Anything but an object at row leaves the previous choice as it was.
    if (!method.isObject())
        return;
    m_methodId = json::text(method, QStringLiteral("id"));
    m_methodTitle = json::text(method, QStringLiteral("title"));
    m_lblPaymentInfo->setText(PaymentMethodList::description(method));
    const int width = platform::Screen::width() - 2 * FormMargin;
    // The label's height comes from heightForWidth at the form's width, so a wrapped description
    // shows in full. The label stays hidden when the description is empty.
    m_lblPaymentInfo->setFixedSize(width, m_lblPaymentInfo->heightForWidth(width));
    m_lblPaymentInfo->setVisible(!m_lblPaymentInfo->text().isEmpty());
    m_tblPaymentMethods->setChosenRow(row);
}

void VCWalletCharge::clickPay()
{
    hideKB();
    if (!UserSetting().hasLogin()) {
        toast(LoginText);
        return;
    }
    const qint64 amount = typedAmount(m_txtAmount->text());
    const WalletSetting wallet;
    QString refusal;
    // The checks run in order and the first failing one wins. For example, with limits of 10000 to
    // 500000, typing "5,000" gives 5000, which is refused with MinimumText filled in with 10000.
    // Typing 20000 with no method chosen is refused with ChooseMethodText.
    if (amount <= 0)
        refusal = NoAmountText;
    else if (amount < wallet.minChargeAmount())
        refusal = MinimumText.arg(wallet.minChargeAmount());
    else if (amount > wallet.maxChargeAmount())
        refusal = MaximumText.arg(wallet.maxChargeAmount());
    else if (m_methodId.value_or(QString()).isEmpty())
        refusal = ChooseMethodText;
    // A missing method says nothing about the amount, so the field's error is cleared for it. Any
    // other refusal is set as the error, and no refusal clears it.
    m_txtAmount->setErrorText(refusal == ChooseMethodText ? QString() : refusal);
    if (!refusal.isEmpty()) {
        Toasts::show(refusal);
        return;
    }
    submitOrder(amount);
}

void VCWalletCharge::submitOrder(qint64 amount)
{
    // m_submitting stays true through both the send and the lookup, so taps during either are
    // ignored.
    if (m_submitting) {
        Log::write(QStringLiteral("The top-up is already on its way"));
        return;
    }
    // A top-up whose fate is unknown comes first: nothing goes out again before it is known.
    if (const std::optional<OrderAttempt::Open> open = m_topUps.open()) {
        lookForOpenTopUp(open->customerId, amount);
        return;
    }
    sendTopUp(amount);
}

void VCWalletCharge::sendTopUp(qint64 amount)
{
    const WalletSetting wallet;
    // Dereferencing m_methodId relies on clickPay having refused an empty id; both sendTopUp and
    // lookForOpenTopUp are reached only through submitOrder.
    QJsonObject request =
        wallet.getSubmitRequest(wallet.getItemsWallet(amount), *m_methodId, m_methodTitle);
    // The attempt's key goes into the request itself, so a request left open after a failure
    // carries it.
    request.insert(OrderAttempt::KeyMember, m_topUps.keyFor(request));
    m_submitting = true;
    m_loading->startAnimating();
    ShopRequest::post(this, LInkMaker().getSubmitOrderURL(), WalletSetting::body(request))
        .expect(ReplyKind::object())
        .send(
            [this, request, amount](const ShopReply &reply) {
                // The flag and the spinner are reset before the handler runs, because the handler
                // may pop this screen.
                m_submitting = false;
                m_loading->stopAnimating();
                handleSubmitOrderResult(reply.json, request, amount);
            },
            [this, request, amount](const ShopFailure &failure) {
                // The amount and the method stay as they are; the request's snackbar said why.
                m_submitting = false;
                m_loading->stopAnimating();
                // Only a failure after which the shop may hold the order leaves the attempt open.
                // After a clear failure, the next tap sends afresh.
                if (failure.mayHaveArrived)
                    m_topUps.leaveOpen(request, amount);
            });
}

void VCWalletCharge::lookForOpenTopUp(qint64 customerId, qint64 amount)
{
    Log::write(QStringLiteral("The last top-up's fate is unknown: looking for it first"));
    m_submitting = true;
    m_loading->startAnimating();
    // The lookup runs on its own lane, for the customer id stored with the open attempt.
    OrderQuery::byCustomer(
        this, m_lookupLane, customerId,
        [this, amount](const QJsonValue &orders) {
            m_submitting = false;
            m_loading->stopAnimating();
            if (const std::optional<QJsonObject> order = m_topUps.placedAmong(orders)) {
                Log::write(QStringLiteral("The top-up of the last attempt was placed"));
                m_topUps.end();
                // The found order's own id and key open its payment page, just as a fresh reply's
                // would.
                prepareForPayment(json::integer64(*order, QStringLiteral("id")),
                                  json::text(*order, QStringLiteral("order_key")));
                return;
            }
            Log::write(
                QStringLiteral("The last top-up attempt placed no order: sending it again"));
            // The new send uses the amount typed at this tap, not the amount of the earlier
            // attempt.
            m_topUps.close();
            sendTopUp(amount);
        },
        // The request's own notice says it; the top-up stays unknown until a later tap.
        [this](const ShopFailure &) {
            // The attempt stays open, so the next tap looks for it again.
            m_submitting = false;
            m_loading->stopAnimating();
        });
}

void VCWalletCharge::handleSubmitOrderResult(const QJsonValue &reply, const QJsonObject &request,
                                             qint64 amount)
{
    switch (json::integer(reply, QStringLiteral("error"))) {
    case -2: {
        // Refused: nothing was placed, and a new try is a new attempt. The shop's reason
        // (beyond its limits, no online payment) follows when it gives one.
        m_topUps.end();
        const QString reason = json::text(reply, QStringLiteral("msg"));
        // A reason such as "X" from the shop is shown as FailedText, a new line, then "X".
        Toasts::show(reason.isEmpty() ? FailedText : FailedText + u'\n' + reason);
        break;
    }
    case 1: {
        // Without the order's id and key there is no payment page to open, and the shop may
        // have placed it all the same.
        const qint64 orderId = json::integer64(reply, QStringLiteral("order_id"));
        const QString orderKey = json::text(reply, QStringLiteral("order_key")).trimmed();
        // An id of 0 or below, or a key that is blank after trimming, counts as an unclear
        // outcome: the attempt is left open for the next tap to look up.
        if (orderId <= 0 || orderKey.isEmpty()) {
            Log::write(QStringLiteral("The top-up reply has no order id and key"));
            m_topUps.leaveOpen(request, amount);
            Toasts::show(FailedText);
            break;
        }
        m_topUps.end();
        prepareForPayment(orderId, orderKey);
        break;
    }
    // Any other error value is treated like an unclear failure: the attempt stays open.
    default:
        Log::write(QStringLiteral("The top-up reply was not understood"));
        m_topUps.leaveOpen(request, amount);
        Toasts::show(FailedText);
        break;
    }
}

void VCWalletCharge::prepareForPayment(qint64 orderId, const QString &orderKey)
{
    const UserSetting user;
    // The payment address is built from the order's id and key together with the stored username
    // and password.
    const QString address =
        LInkMaker().getOrderPeyement(orderId, orderKey, user.getUsername(), user.getPassword());
    Log::write(QStringLiteral("PaymentURL=%1").arg(address));
    platform::SystemOpener::open(address);
    // The screen is popped only when it sits in a navigation controller; otherwise it stays.
    if (platform::NavigationController *nav = navigationController())
        nav->popViewController();
}
