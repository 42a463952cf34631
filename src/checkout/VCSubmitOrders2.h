#pragma once

#include "OrderDraft.h"

#include <core/ShopRequest.h>

#include <views/PaymentMethodList.h>

#include <platform/ViewController.h>

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class LoadStateView;
class QCheckBox;
class QLabel;
class QPushButton;
namespace platform {
class FloatingTextField;
class LinearLayout;
class Spinner;
} // namespace platform

// The submission steps of one checkout: the payment methods and the shipping rates the shop offers
// for this order, a coupon try, the price summary, and the submit. A single method or rate is
// chosen by itself. The order being built (the request it is given, the choices, the amounts, the
// request bodies) is an OrderDraft; the screen shows it and reacts to taps (VCSubmitOrders2.cpp),
// and sends the order (VCSubmitOrders2Submit.cpp). Every request is its own, so replies never
// swap; of the shipping rates and of coupon tries only the newest reply counts, and a submit
// cannot be sent again while one is on its way. The payment methods and the shipping rates show
// their load state in their section (a failure offers «تلاش دوباره»). An order counts as placed
// only when the shop confirms its id and key: it then leaves a saved entry, an empty basket, and
// the order detail on top of the root screen; anything else keeps the basket and says so, in one
// notice. Every order goes out with the key of its attempt (OrderAttempt). After an unclear
// failure (a server error, an unreadable reply, no order number, a connection lost after the order
// went out) the order may have been placed: before it is sent again, a logged-in customer's latest
// orders are asked for, and an order of the attempt found there is shown as placed; a guest is
// asked first. With the wallet module and a login, the wallet panel shows the balance, opens the
// top-up and lets the customer pay as much of the order as the wallet holds ("pay_from_wallet";
// the shop takes it).
class VCSubmitOrders2 final : public platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QJsonObject dic_order READ dic_order WRITE setDic_order)
public:
    static inline const QString ScreenTitle = QStringLiteral("تکمیل سفارش");
    static inline const QString PaymentCaption = QStringLiteral("روش پرداخت");
    static inline const QString ShippingCaption = QStringLiteral("روش ارسال");
    static inline const QString CouponPlaceholder = QStringLiteral("کد تخفیف");
    static inline const QString CouponButtonTitle = QStringLiteral("اعمال کوپن");
    static inline const QString SubmitTitle = QStringLiteral("ثبت سفارش");
    static inline const QString SubmitAndPayTitle = QStringLiteral("ثبت سفارش و پرداخت");
    static inline const QString CouponAcceptedText = QStringLiteral("کوپن شما اعمال شد");
    static inline const QString CouponRefusedText = QStringLiteral("کوپن شما معتبر نیست");
    static inline const QString CouponUnusableText =
        QStringLiteral("کوپن اعمال نشد؛ فروشگاه مبلغ تخفیف را اعلام نکرد");
    static inline const QString NoPaymentMethodsText =
        QStringLiteral("روش پرداختی برای این سفارش وجود ندارد");
    static inline const QString ChooseShippingText =
        QStringLiteral("لطفا یکی از روش های ارسال را انتخاب کنید");
    static inline const QString ChoosePaymentText =
        QStringLiteral("لطفا یکی از روش های پرداخت را انتخاب کنید");
    static inline const QString SubmitFailedText =
        QStringLiteral("در ثبت سفارش خطایی رخ داده است");
    static inline const QString SubmittedText = QStringLiteral("سفارش شما با موفقیت ثبت شد");
    // The order may have been placed: %1 says why it is not known.
    static inline const QString UnclearText = QStringLiteral(
        "معلوم نیست سفارش شما ثبت شده یا نه: %1.\nسبد خرید نگه داشته شد و پیش از ارسال "
        "دوباره، وضعیت سفارش بررسی می‌شود.");
    static inline const QString UnclearServerErrorText =
        QStringLiteral("فروشگاه با خطای %1 پاسخ داد");
    static inline const QString UnclearNoNumberText =
        QStringLiteral("فروشگاه شماره و کد سفارش را نفرستاد");
    static inline const QString UnclearConnectionLostText =
        QStringLiteral("ارتباط با فروشگاه پیش از رسیدن پاسخ قطع شد");
    // The order of an unclear attempt, found at the shop.
    static inline const QString FoundText = QStringLiteral("سفارش شما پیش از این ثبت شده بود");
    // A guest's second tap after an unclear failure.
    static inline const QString MaybePlacedTitle =
        QStringLiteral("ممکن است سفارش شما ثبت شده باشد");
    static inline const QString MaybePlacedMessage = QStringLiteral(
        "پاسخ فروشگاه به سفارش قبلی شما نرسید یا خوانا نبود و ممکن است آن سفارش ثبت شده "
        "باشد. با ارسال دوباره ممکن است دو سفارش ثبت شود. برای اطمینان می‌توانید با "
        "فروشگاه تماس بگیرید.");
    static inline const QString SendAgainTitle = QStringLiteral("ارسال دوباره");
    static inline const QString NotNowTitle = QStringLiteral("فعلا نه");
    static inline const QString AskAgainText =
        QStringLiteral("اطلاعات سفارش کامل دریافت نشد؛ دوباره تلاش "
                       "می‌کنیم");

    explicit VCSubmitOrders2(QWidget *parent = nullptr);
    ~VCSubmitOrders2() override;

    void setDic_order(const QJsonObject &order) { m_draft.setRequest(order); }
    [[nodiscard]] QJsonObject dic_order() const { return m_draft.request(); }

    void click_apply_copon();
    void click_submit();

    [[nodiscard]] QString selectedPaymentId() const { return m_draft.paymentId(); }
    [[nodiscard]] QString selectedShippingId() const { return m_draft.rateId(); }
    [[nodiscard]] qint64 discount() const { return m_draft.discount(); }
    [[nodiscard]] const std::optional<QJsonObject> &okCoupon() const { return m_draft.coupon(); }
    // True while a request of the screen is on its way.
    [[nodiscard]] bool isBusy() const;

    [[nodiscard]] platform::TableView *tbl_pardakht() const { return m_tblPardakht; }
    [[nodiscard]] platform::TableView *tbl_ersal() const { return m_tblErsal; }
    [[nodiscard]] QLabel *lbl_payment() const { return m_lblPayment; }
    [[nodiscard]] QLabel *lbl_shipping() const { return m_lblShipping; }
    [[nodiscard]] QLabel *lbl_payment_info() const { return m_lblPaymentInfo; }
    [[nodiscard]] platform::FloatingTextField *txt_copun() const { return m_txtCopun; }
    [[nodiscard]] QPushButton *btn_copun() const { return m_btnCopun; }
    // The price summary: one row per amount, its caption and the amount in two columns
    // (captions "lbl_result_caption", amounts "lbl_result_amount").
    [[nodiscard]] QWidget *lbl_result() const { return m_lblResult; }
    [[nodiscard]] QPushButton *btn_submit() const { return m_btnSubmit; }
    [[nodiscard]] QWidget *loading() const { return m_loading; }
    // ---- The wallet panel (wallet module, logged in) ----
    static inline const QString WalletChargeTitle = QStringLiteral("شارژ کیف پول");
    static inline const QString WalletPayTitle = QStringLiteral("پرداخت از موجودی کیف پول");
    [[nodiscard]] QWidget *viewWallet() const { return m_viewWallet; }
    [[nodiscard]] QLabel *lblWalletBalance() const { return m_lblWalletBalance; }
    void clickWalletCharge();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The page: the payment and shipping sections, the coupon row, the summary, the wallet
    // panel; under it the submit button, and the cover over all.
    void buildSections();
    void buildCouponRow();
    void buildSummary();
    void buildSubmit();
    void prepareFontsColor();
    void preparePeymentMethods();
    void prepareShippingMethods();
    // Asks for a section's list (the payment methods, the shipping rates) with the section's
    // load state; a reply whose list member is no list fails like a lost connection.
    void loadSection(LoadStateView *state, RequestLane &lane, const QString &url,
                     const QString &body, const QString &list,
                     const std::function<void(const ShopReply &)> &arrived,
                     const std::function<void()> &again);
    // The wallet panel: the balance, the top-up button and the choice to pay from the wallet.
    // Shown once a balance has arrived; asked again whenever the app becomes active and when
    // the screen comes back (from the top-up screen).
    void prepareWalletBalance();
    void handleWalletBalance(const ShopReply &reply);
    void buildWalletPanel();
    void applicationIsActive();
    void paymentMethodsArrived(const ShopReply &reply);
    void shippingArrived(const ShopReply &reply);
    void couponArrived(const ShopReply &reply);
    // The order goes out under its attempt's key.
    void sendOrder();
    // After an unclear failure: the customer's latest orders are asked for first.
    void lookForOpenAttempt(qint64 customerId);
    // After an unclear failure, for a guest: the customer decides.
    void askBeforeSendingAgain();
    void submitArrived(const ShopReply &reply);
    void submitFailed(const ShopFailure &failure);
    void submitRefused(const QString &reason);
    // The order may have been placed (reason: why it is not known).
    void submitUnclear(const QString &reason);
    // The order is placed: saved entry, empty basket, its detail on top of the root screen.
    void orderPlaced(const QJsonObject &record, qint64 orderId, const QString &trackingCode,
                     const QString &notice);
    void choosePaymentMethod(int row);
    void chooseShippingRate(int row);
    void showTables();
    void preparePrice();
    void updateSubmitTitle();
    // The cover over the screen while a coupon try or the order is on its way.
    void updateCover();
    void placeCover();
    [[nodiscard]] bool sectionsLoading() const;

    OrderDraft m_draft;

    RequestLane m_methodsLane;
    RequestLane m_shippingLane;
    RequestLane m_couponLane;
    RequestLane m_walletLane;
    RequestLane m_lookupLane;
    bool m_submitting = false;

    platform::LinearLayout *m_page = nullptr;
    QLabel *m_lblPayment = nullptr;
    LoadStateView *m_paymentState = nullptr;
    PaymentMethodList *m_tblPardakht = nullptr;
    QLabel *m_lblPaymentInfo = nullptr;
    QLabel *m_lblShipping = nullptr;
    LoadStateView *m_shippingState = nullptr;
    PaymentMethodList *m_tblErsal = nullptr; // the shipping rates
    QWidget *m_couponRow = nullptr;
    platform::FloatingTextField *m_txtCopun = nullptr;
    QPushButton *m_btnCopun = nullptr;
    QWidget *m_lblResult = nullptr;
    QWidget *m_viewWallet = nullptr;
    QLabel *m_lblWalletBalance = nullptr;
    QPushButton *m_btnWalletCharge = nullptr;
    QCheckBox *m_chkWalletPay = nullptr;
    bool m_appeared = false;
    QPushButton *m_btnSubmit = nullptr;
    QWidget *m_loading = nullptr;
    platform::Spinner *m_loadingg = nullptr;
};
