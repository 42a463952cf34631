#pragma once

#include <core/ShopRequest.h>

#include <platform/CollectionView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QPointer>
#include <QString>

class LoadStateView;
class PreviewReturnButton;
class QLabel;
class QPushButton;
namespace platform {
class FloatingTextField;
class Spinner;
} // namespace platform

// The first screen of a preview build: the store owner signs in to the maker's panel with an
// e-mail and an app key, or picks one of the panel's demo shops, or opens the maker's demo
// shop. The panel answers the shop's address, which becomes the shop base address ("base_url");
// the shop's settings are loaded and the start-up screen takes over ("goStart"). A new address
// moves the app to that shop (the previous basket, settings and login go, all at once).
// The demo list shows the load-state view while it loads, when the panel has none and when it
// could not be had (with «تلاش دوباره»).
class VCTest final : public platform::ViewController, public platform::CollectionViewDataSource
{
    Q_OBJECT
public:
    explicit VCTest(QWidget *parent = nullptr);
    ~VCTest() override;

    static inline const QString MissingFieldsText =
        QStringLiteral("لطفا ایمیل و کلید اپ را وارد کنید");
    static inline const QString PreparingText = QStringLiteral("اپلیکیشن در حال آماده سازی است");
    static inline const QString LoadingSettingsText =
        QStringLiteral("در حال دریافت تنظیمات پایه و آماده سازی اپلیکیشن");
    // A panel reply that names no address and gives no reason of its own.
    static inline const QString SignInFailedText =
        QStringLiteral("ورود به پنل انجام نشد؛ ایمیل و کلید اپ را بررسی کنید");
    static inline const QString BadAddressText =
        QStringLiteral("نشانی فروشگاهی که پنل فرستاد معتبر نیست");
    static inline const QString NoDemoAppsText =
        QStringLiteral("فروشگاه نمونه‌ای برای نمایش نیست");

    // Build settings of a preview build.
    static inline const QString PanelUrlSetting = QStringLiteral("PANEL_URL");
    static inline const QString DemoShopSetting = QStringLiteral("DEMO_SHOP_URL");
    static inline const QString MakerSiteSetting = QStringLiteral("MAKER_SITE_URL");
    static inline const QString MakerHelpSetting = QStringLiteral("MAKER_HELP_URL");

    [[nodiscard]] platform::FloatingTextField *txt_email() const { return m_txtEmail; }
    [[nodiscard]] platform::FloatingTextField *txt_appkey() const { return m_txtAppkey; }
    [[nodiscard]] platform::CollectionView *colV() const { return m_colV; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] QPushButton *btnDemo() const { return m_btnDemo; }
    [[nodiscard]] const QJsonArray &arr_demo_apps() const { return m_demoApps; }
    [[nodiscard]] QString str_demo_apps_link() const { return m_demoAppsLink; }
    [[nodiscard]] QString str_update_setting_link() const { return m_settingLink; }

    void clickTest();
    void clickDemo();
    void clickSite();
    void clickHelp();
    void clickModules();
    void hideKB();
    void prepareURL(const QString &address);
    // Back from the shown shop to this screen.
    void returnToPreview();

    int numberOfItems(platform::CollectionView *view) override;
    platform::CollectionViewCell *cellForItem(platform::CollectionView *view, int index) override;
    void didSelectItem(platform::CollectionView *view, int index) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildView();
    [[nodiscard]] QWidget *buildPage();
    void buildSignIn();
    void buildDemoShops();
    void buildLinks();
    void layOut(QWidget *content);
    void buildDemoAppsState();
    void requestDemoApps();
    void demoAppsReplied(const QJsonValue &reply);
    void signIn(const QString &email, const QString &appKey);
    void signInReplied(const QJsonValue &reply);
    void goStart();

    QJsonArray m_demoApps;
    QString m_demoAppsLink;
    QString m_settingLink;
    // The sign-in or settings request whose reply counts; earlier ones are dropped.
    RequestLane m_shopLane;
    platform::FloatingTextField *m_txtEmail = nullptr;
    platform::FloatingTextField *m_txtAppkey = nullptr;
    QLabel *m_lblIntro = nullptr;
    QLabel *m_lbl1 = nullptr;
    QLabel *m_lbl2 = nullptr;
    platform::CollectionView *m_colV = nullptr;
    platform::Spinner *m_loading = nullptr;
    LoadStateView *m_demoAppsState = nullptr;
    QPushButton *m_btnTest = nullptr;
    QPushButton *m_btnDemo = nullptr;
    QPushButton *m_btnModules = nullptr;
    QPushButton *m_btnSite = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPointer<PreviewReturnButton> m_return;
};
