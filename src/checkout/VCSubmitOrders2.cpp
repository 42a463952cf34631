/*
 * The checkout's second step: a payment-method list, a shipping-rate list, a coupon row, a price
 * summary, a wallet panel and a submit button, with a translucent cover over them while a coupon
 * or the order is being sent. Loading starts a chain: payment methods are requested first, their
 * arrival requests the shipping rates, and the rates' arrival rebuilds the summary and fetches the
 * wallet balance. All choices, the coupon answer and the wallet use are kept in m_draft, and every
 * request body is taken from it. Each kind of request runs in its own lane with newestOnly, so a
 * repeated request replaces the reply of an older one.
 */
#include "VCSubmitOrders2.h"

#include <views/ViewStyle.h>

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/LinkaMakerWallet.h>
#include <core/ModulesManager.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>
#include <core/WalletSetting.h>

#include <views/LoadStateView.h>

#include <platform/Application.h>
#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/NotificationCenter.h>
#include <platform/ReturnKeys.h>
#include <platform/Spinner.h>
#include <platform/Window.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Log;

namespace {

// A rate's row: its label, and its cost with the currency unit when it costs anything.
QList<PaymentMethodList::Choice> shippingChoices(const QJsonArray &rates)
{
    // The settings supply the price formatting and the currency unit shown after each cost.
    const AppSetting apps;
    QList<PaymentMethodList::Choice> choices;
    for (const QJsonValue &rate : rates) {
        const QString label = json::text(rate, QStringLiteral("label"));
        const qint64 cost = json::integer64(rate, QStringLiteral("cost"));
        // A cost of 0 leaves the row as just the rate's label. Any other cost, negative included,
        // adds the formatted cost and the default unit after a spaced colon.
        choices.append({cost != 0 ? QStringLiteral("%1  :  %2 %3")
                                        .arg(label, apps.priceSeperatorInt(cost),
                                             apps.getValueText(QStringLiteral("DEFAULT_UNIT_APP")))
                                  : label,
                        QString()});
    }
    return choices;
}
// The one horizontal inset shared by the captions, the payment info, the coupon row, the summary
// and the wallet panel.
constexpr int SideMargin = 14;

// Section captions get more space above than below, so each one sits closer to the list it heads.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setContentsMargins(SideMargin, 14, SideMargin, 6);
    return label;
}

} // namespace

VCSubmitOrders2::VCSubmitOrders2(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(ScreenTitle);
}

VCSubmitOrders2::~VCSubmitOrders2() = default;

void VCSubmitOrders2::viewDidLoad()
{
    // m_page must exist before buildSubmit runs, because buildSubmit puts it into the screen's
    // column above the button.
    m_page = new platform::LinearLayout(this);
    m_page->setObjectName(QStringLiteral("page"));
    buildSections();
    buildCouponRow();
    buildSummary();
    m_viewWallet = new QWidget(this);
    m_viewWallet->setObjectName(QStringLiteral("viewWallet"));
    buildWalletPanel();

    // The order of this list is the order on screen. The casts are needed because a braced list
    // must hold a single type.
    for (QWidget *view :
         {static_cast<QWidget *>(m_lblPayment), static_cast<QWidget *>(m_paymentState),
          static_cast<QWidget *>(m_tblPardakht), static_cast<QWidget *>(m_lblPaymentInfo),
          static_cast<QWidget *>(m_lblShipping), static_cast<QWidget *>(m_shippingState),
          static_cast<QWidget *>(m_tblErsal), m_couponRow, static_cast<QWidget *>(m_lblResult),
          m_viewWallet}) {
        m_page->addView(view);
    }
    // The wallet panel stays hidden until handleWalletBalance shows it, which happens only for a
    // logged-in customer with the wallet module on.
    m_viewWallet->hide();
    // Both sections start as loaded with empty lists, so showTables hides their captions.
    // preparePeymentMethods then sets only the payment section to loading, and the shipping
    // caption stays hidden until the rates request starts.
    m_paymentState->loaded();
    m_shippingState->loaded();
    // buildSubmit creates the cover and its spinner, which prepareFontsColor colours next, so it
    // has to come before that call.
    buildSubmit();

    prepareFontsColor();
    ViewStyle::fitToScreenWidth(m_page);
    showTables();
    // This starts the load chain: methods, then rates, then the price and the wallet balance.
    preparePeymentMethods();
    // For as long as the screen exists: a top-up paid in the browser shows when the customer
    // comes back, also after the top-up screen has been over this one.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Application::DidBecomeActiveNotification,
        [this](const platform::Notification &) { applicationIsActive(); });
}

void VCSubmitOrders2::buildSections()
{
    m_lblPayment = caption(PaymentCaption, this);
    m_lblPayment->setObjectName(QStringLiteral("lbl_payment"));
    // Only the payment section has a text for an empty list; paymentMethodsArrived passes whether
    // the list was empty when it marks the section loaded.
    m_paymentState = LoadStateView::forSection(this, "paymentState", NoPaymentMethodsText);
    m_tblPardakht = new PaymentMethodList(this);
    m_tblPardakht->setObjectName(QStringLiteral("tbl_pardakht"));
    m_lblPaymentInfo = new QLabel(this);
    m_lblPaymentInfo->setObjectName(QStringLiteral("lbl_payment_info"));
    m_lblPaymentInfo->setTextFormat(Qt::PlainText);
    m_lblPaymentInfo->setWordWrap(true);
    m_lblPaymentInfo->setContentsMargins(SideMargin, 4, SideMargin, 4);
    m_lblShipping = caption(ShippingCaption, this);
    m_lblShipping->setObjectName(QStringLiteral("lbl_shipping"));
    m_shippingState = LoadStateView::forSection(this, "shippingState");
    m_tblErsal = new PaymentMethodList(this);
    m_tblErsal->setObjectName(QStringLiteral("tbl_ersal"));
    // Both lists use the same class; a tap only passes its row on to the matching choose method.
    m_tblPardakht->onTap = [this](int row) { choosePaymentMethod(row); };
    m_tblErsal->onTap = [this](int row) { chooseShippingRate(row); };
}

void VCSubmitOrders2::buildCouponRow()
{
    m_couponRow = new QWidget(this);
    m_txtCopun = new platform::FloatingTextField(m_couponRow);
    m_txtCopun->setObjectName(QStringLiteral("txt_copun"));
    ViewStyle::setFieldLook(m_txtCopun, CouponPlaceholder);
    m_txtCopun->setHasDoneBar(true);
    // The return key on the coupon field applies the coupon just as the button does.
    platform::chainReturnKeys({m_txtCopun}, [this] { click_apply_copon(); });
    m_btnCopun = new QPushButton(CouponButtonTitle, m_couponRow);
    m_btnCopun->setObjectName(QStringLiteral("btn_copun"));
    m_btnCopun->setFixedHeight(40);
    connect(m_btnCopun, &QPushButton::clicked, this, [this] { click_apply_copon(); });
    auto *couponRow = new QHBoxLayout(m_couponRow);
    couponRow->setContentsMargins(SideMargin, 8, SideMargin, 8);
    couponRow->setSpacing(10);
    // The field takes all the spare width, and the button keeps its own width at the row's bottom
    // edge.
    couponRow->addWidget(m_txtCopun, 1);
    couponRow->addWidget(m_btnCopun, 0, Qt::AlignBottom);
}

void VCSubmitOrders2::buildSummary()
{
    // Despite its name this is a widget holding a grid. preparePrice fills it with caption and
    // amount labels, and column 1 stretches so the amounts take the rest of the width.
    m_lblResult = new QWidget(this);
    m_lblResult->setObjectName(QStringLiteral("lbl_result"));
    auto *summary = new QGridLayout(m_lblResult);
    summary->setContentsMargins(SideMargin, 10, SideMargin, 10);
    summary->setHorizontalSpacing(16);
    summary->setVerticalSpacing(4);
    summary->setColumnStretch(1, 1);
}

void VCSubmitOrders2::buildSubmit()
{
    m_btnSubmit = new QPushButton(SubmitTitle, this);
    m_btnSubmit->setObjectName(QStringLiteral("btn_submit"));
    m_btnSubmit->setFixedHeight(ViewStyle::SubmitHeight);
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { click_submit(); });
    // The layout is set on the controller itself: the page fills the height and the fixed-height
    // button stays below it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_page, 1);
    column->addWidget(m_btnSubmit);

    // Shown while a coupon try or the order is on its way; it takes the taps meanwhile.
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("loading"));
    ViewStyle::setBackground(m_loading, QColor(255, 255, 255, 150));
    m_loadingg = new platform::Spinner(m_loading);
    m_loadingg->setObjectName(QStringLiteral("loadingg"));
    m_loading->hide();
}

void VCSubmitOrders2::buildWalletPanel()
{
    m_lblWalletBalance = new QLabel(m_viewWallet);
    m_lblWalletBalance->setObjectName(QStringLiteral("lblWalletBalance"));
    m_btnWalletCharge = new QPushButton(WalletChargeTitle, m_viewWallet);
    m_btnWalletCharge->setObjectName(QStringLiteral("btnWalletCharge"));
    m_btnWalletCharge->setFixedHeight(40);
    connect(m_btnWalletCharge, &QPushButton::clicked, this, [this] { clickWalletCharge(); });
    m_chkWalletPay = new QCheckBox(WalletPayTitle, m_viewWallet);
    m_chkWalletPay->setObjectName(QStringLiteral("chkWalletPay"));
    m_chkWalletPay->setMinimumHeight(36);
    // The checkbox appears only once a positive balance has arrived.
    m_chkWalletPay->hide();
    // Toggling records the choice in the draft and rebuilds the summary, which also updates the
    // submit button's title.
    connect(m_chkWalletPay, &QCheckBox::toggled, this, [this](bool pay) {
        m_draft.setPayFromWallet(pay);
        preparePrice();
    });
    auto *grid = new QGridLayout(m_viewWallet);
    grid->setContentsMargins(SideMargin, 8, SideMargin, 8);
    grid->setHorizontalSpacing(10);
    grid->addWidget(m_lblWalletBalance, 0, 0);
    grid->addWidget(m_btnWalletCharge, 0, 1);
    grid->addWidget(m_chkWalletPay, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
}

// The first appearance is skipped because shippingArrived fetches the balance anyway once the
// rates are in.
void VCSubmitOrders2::viewWillAppear()
{
    // Back from the top-up screen: the balance may have changed.
    if (m_appeared)
        prepareWalletBalance();
    m_appeared = true;
}

void VCSubmitOrders2::prepareFontsColor()
{
    const AppSetting apps;
    apps.setAllFonts(this, 12);
    apps.setAllFonts(m_lblPayment, 14);
    apps.setAllFonts(m_lblShipping, 14);
    apps.setAllFonts(m_btnSubmit, 15);
    ViewStyle::setBackground(this, ViewStyle::color(ColorKey::GeneralMainBg));
    ViewStyle::setButtonColors(m_btnSubmit, ViewStyle::color(ColorKey::SubmitOrderBg),
                               ViewStyle::color(ColorKey::SubmitOrderText));
    for (QPushButton *button : {m_btnCopun, m_btnWalletCharge}) {
        ViewStyle::setButtonColors(button, ViewStyle::color(ColorKey::GeneralActionBarBg),
                                   ViewStyle::color(ColorKey::GeneralActionBarText));
    }
    m_loadingg->setColor(ViewStyle::color(ColorKey::GeneralActionBarBg));
    m_loadingg->setCircleSize(25);
}

void VCSubmitOrders2::applicationIsActive()
{
    prepareWalletBalance();
}

void VCSubmitOrders2::prepareWalletBalance()
{
    const UserSetting user;
    // With the wallet off or no login, nothing is requested and the wallet panel stays hidden.
    if (!ModulesManager::walletEnabled() || !user.hasLogin())
        return;
    // A return from the top-up screen and the app becoming active can both ask for the balance;
    // the wallet lane keeps only the newest reply.
    ShopRequest::get(this, LinkaMakerWallet().getWalletBalance(user.getUserID()))
        .expect(ReplyKind::number())
        .newestOnly(m_walletLane)
        .asCustomer()
        .send([this](const ShopReply &reply) { handleWalletBalance(reply); });
}

void VCSubmitOrders2::handleWalletBalance(const ShopReply &reply)
{
    // Read from the reply's text as the wallet screen reads it: a bare number beyond a double's
    // precision keeps its digits.
    const qint64 balance = WalletSetting::balanceAmount(reply.text).value_or(0);
    m_draft.setWalletBalance(balance);
    m_lblWalletBalance->setText(
        QStringLiteral("موجودی : %1")
            .arg(AppSetting::priceFormator(WalletSetting::balanceText(reply.text))));
    const bool usable = balance > 0;
    // With a balance of 0 or less, unchecking fires toggled, so the draft stops paying from the
    // wallet before the box is hidden.
    if (!usable)
        m_chkWalletPay->setChecked(false);
    m_chkWalletPay->setVisible(usable);
    m_viewWallet->show();
    ViewStyle::fitToContent(m_viewWallet);
    preparePrice();
}

void VCSubmitOrders2::clickWalletCharge()
{
    AppSetting().goCharge(navigationController());
}

bool VCSubmitOrders2::isBusy() const
{
    // Unlike the cover, this also counts section loads and the wallet fetch.
    return sectionsLoading() || m_walletLane.busy() || m_submitting;
}

bool VCSubmitOrders2::sectionsLoading() const
{
    return m_methodsLane.busy() || m_shippingLane.busy() || m_couponLane.busy();
}

void VCSubmitOrders2::updateCover()
{
    // Section loads are shown by their own state views, so only a coupon try or the submission
    // covers the screen.
    const bool covered = m_couponLane.busy() || m_submitting;
    m_loading->setVisible(covered);
    if (covered) {
        // The cover has no layout, so it is sized before it is raised over the page and button.
        placeCover();
        m_loading->raise();
        m_loadingg->startAnimating();
    } else {
        m_loadingg->stopAnimating();
    }
}

void VCSubmitOrders2::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    placeCover();
}

void VCSubmitOrders2::placeCover()
{
    // A resize can arrive before viewDidLoad has built the cover, hence the null check.
    if (m_loading)
        m_loading->setGeometry(rect());
}

// ---- Payment methods and shipping rates ----

void VCSubmitOrders2::loadSection(LoadStateView *state, RequestLane &lane, const QString &url,
                                  const QString &body, const QString &list,
                                  const std::function<void(const ShopReply &)> &arrived,
                                  const std::function<void()> &again)
{
    // The state goes to loading first and the tables are updated at once, so the caption shows
    // above the section's spinner.
    state->loading();
    showTables();
    // On failure the section shows the error with again, which sends the same load once more;
    // until that succeeds, nothing later in the chain is requested.
    const auto failed = [this, state, again](const ShopFailure &failure) {
        state->failed(failure, again);
        showTables();
    };
    // The reply must be an object; the list key names the member the expected answer holds.
    ShopRequest::post(this, url, body)
        .expect(ReplyKind::object({}, {list}))
        .newestOnly(lane)
        .send(arrived, failed);
}

void VCSubmitOrders2::preparePeymentMethods()
{
    loadSection(
        m_paymentState, m_methodsLane, LInkMaker().getPeymentMethods(), m_draft.methodsBody(),
        QStringLiteral("payment_methods"),
        [this](const ShopReply &reply) { paymentMethodsArrived(reply); },
        [this] { preparePeymentMethods(); });
}

void VCSubmitOrders2::paymentMethodsArrived(const ShopReply &reply)
{
    m_draft.setPaymentMethods(json::member(reply.json, QStringLiteral("payment_methods")));
    // An empty list marks the section as loaded with its no-methods text showing.
    m_paymentState->loaded(m_draft.paymentMethods().isEmpty());
    showTables();
    m_tblPardakht->setChoices(PaymentMethodList::paymentMethods(m_draft.paymentMethods()));
    // A single method is chosen for the customer; with two or more, nothing is chosen until a row
    // is tapped.
    if (m_draft.paymentMethods().size() == 1)
        choosePaymentMethod(0);
    // The rates are requested only once the methods have arrived, and their body is taken from the
    // draft as it now stands.
    prepareShippingMethods();
}

void VCSubmitOrders2::prepareShippingMethods()
{
    loadSection(
        m_shippingState, m_shippingLane, LInkMaker().getShippingMethodsURL(), m_draft.ratesBody(),
        QStringLiteral("rates"), [this](const ShopReply &reply) { shippingArrived(reply); },
        [this] { prepareShippingMethods(); });
}

void VCSubmitOrders2::shippingArrived(const ShopReply &reply)
{
    m_draft.setRates(reply.json);
    m_shippingState->loaded();
    showTables();
    // The rate rows are rebuilt from the rates the draft now holds, so a reload after a coupon
    // replaces the old rows.
    m_tblErsal->setChoices(shippingChoices(m_draft.rates()));
    if (m_draft.rates().size() == 1)
        chooseShippingRate(0);
    preparePrice();
    // The balance is fetched after the rates, so handleWalletBalance's summary includes them.
    prepareWalletBalance();
}

void VCSubmitOrders2::showTables()
{
    // A section's caption stays over its load state; a list shows once it has arrived.
    using State = LoadStateView::State;
    // Example: a section that is loading shows its caption and hides its list. Once loaded with no
    // entries, both are hidden; with two entries, both are shown.
    const bool methodsShown = m_paymentState->state() == State::Content;
    const bool methods = methodsShown && !m_draft.paymentMethods().isEmpty();
    const bool ratesShown = m_shippingState->state() == State::Content;
    const bool rates = ratesShown && !m_draft.rates().isEmpty();
    m_tblPardakht->setVisible(methods);
    m_lblPayment->setVisible(methods || !methodsShown);
    // The payment info shows only under a visible methods list and only after a chosen method has
    // given it a text.
    m_lblPaymentInfo->setVisible(methods && !m_lblPaymentInfo->text().isEmpty());
    m_tblErsal->setVisible(rates);
    m_lblShipping->setVisible(rates || !ratesShown);
}

void VCSubmitOrders2::choosePaymentMethod(int row)
{
    // A row the draft cannot use gives a non-object, and then nothing on screen changes.
    const QJsonValue method = m_draft.choosePaymentMethod(row);
    if (!method.isObject())
        return;
    m_lblPaymentInfo->setText(PaymentMethodList::description(method));
    ViewStyle::fitHeight(m_lblPaymentInfo);
    showTables();
    // The submit title is updated here only for a method whose id is a string; the row is marked
    // chosen either way.
    if (json::member(method, QStringLiteral("id")).isString())
        updateSubmitTitle();
    m_tblPardakht->setChosenRow(row);
}

void VCSubmitOrders2::chooseShippingRate(int row)
{
    // A row the draft rejects leaves the marked row and the summary as they were.
    if (!m_draft.chooseRate(row))
        return;
    m_tblErsal->setChosenRow(row);
    preparePrice();
}

void VCSubmitOrders2::preparePrice()
{
    const AppSetting apps;
    const QString unit = apps.getValueText(QStringLiteral("DEFAULT_UNIT_APP"));
    // Captions in one column and amounts in the other, so that both line up whatever their
    // widths.
    const QList<std::pair<QString, qint64>> rows = m_draft.summary();
    auto *summary = static_cast<QGridLayout *>(m_lblResult->layout());
    // The old rows are deleted first; deleting a label also removes it from the grid, so rows from
    // an earlier, longer summary do not remain. Example: three summary entries give three caption
    // and amount pairs, in grid rows 0 to 2.
    for (QLabel *label : m_lblResult->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        delete label;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        auto *caption = new QLabel(rows.at(row).first, m_lblResult);
        caption->setObjectName(QStringLiteral("lbl_result_caption"));
        auto *amount = new QLabel(
            QStringLiteral("%1 %2").arg(apps.priceSeperatorInt(rows.at(row).second), unit),
            m_lblResult);
        amount->setObjectName(QStringLiteral("lbl_result_amount"));
        amount->setTextFormat(Qt::PlainText);
        summary->addWidget(caption, int(row), 0);
        summary->addWidget(amount, int(row), 1);
        // Labels added to a widget that is already visible stay hidden until shown.
        caption->show();
        amount->show();
    }
    apps.setAllFonts(m_lblResult, 14);
    ViewStyle::fitToContent(m_lblResult);
    updateSubmitTitle();
}

void VCSubmitOrders2::updateSubmitTitle()
{
    // The title says the order will be paid when the draft pays online, and plain submit
    // otherwise.
    m_btnSubmit->setText(m_draft.paysOnline() ? SubmitAndPayTitle : SubmitTitle);
}

// ---- Coupon ----

void VCSubmitOrders2::click_apply_copon()
{
    Log::write(QStringLiteral("Coupon request sent"));
    // A reply without "success" is no answer about the coupon: it fails as unreadable.
    ShopRequest::post(this, LInkMaker().getCouponURL(), m_draft.couponBody(m_txtCopun->text()))
        .expect(ReplyKind::object({QStringLiteral("success")}))
        .newestOnly(m_couponLane)
        .send(
            [this](const ShopReply &reply) {
                // Each callback updates the cover so that it follows the coupon lane once the
                // reply is in, whether it succeeded or failed.
                updateCover();
                couponArrived(reply);
            },
            [this](const ShopFailure &) { updateCover(); });
    // The request is in flight now, so the lane is busy and the cover appears.
    updateCover();
}

void VCSubmitOrders2::couponArrived(const ShopReply &reply)
{
    Log::write(QStringLiteral("result couopon =%1").arg(reply.text));
    // The draft judges the answer and keeps any discount it takes; each of the three outcomes
    // shows its own toast.
    switch (m_draft.takeCouponAnswer(reply.json)) {
    case OrderDraft::CouponAnswer::Refused: {
        Log::write(QStringLiteral("Coupon Invalid :-("));
        // The shop's reason (expired, below its minimum) follows when it gives one.
        const QString reason = json::text(reply.json, QStringLiteral("msg"));
        // Example: a refusal with msg "expired" shows the refusal text with "expired" on a second
        // line.
        Toasts::show(reason.isEmpty() ? CouponRefusedText : CouponRefusedText + u'\n' + reason,
                     ToastKind::Screen);
        break;
    }
    case OrderDraft::CouponAnswer::Unusable:
        Log::write(QStringLiteral("The coupon was accepted without a usable discount"));
        Toasts::show(CouponUnusableText, ToastKind::Screen);
        break;
    case OrderDraft::CouponAnswer::Accepted:
        Log::write(QStringLiteral("Coupon OK :-)"));
        Toasts::show(CouponAcceptedText, ToastKind::Screen);
        break;
    }
    // Whatever the answer, the rates are reloaded from the updated draft, and their arrival
    // rebuilds the summary and fetches the wallet balance again.
    prepareShippingMethods();
}
