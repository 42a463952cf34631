#pragma once

#include <core/ShopRequest.h>

#include <platform/ViewController.h>

#include <memory>

class AppSetting;
class LoadStateView;
namespace platform {
class ImageView;
class Spinner;
} // namespace platform

// The start-up screen. Every time the application becomes active it fetches the shop settings
// document (and the switched-on module documents), shows the splash picture, and on the
// settings reply moves on to the main page as "NAVIGATION_BUTTON" says. When the shop cannot
// be reached (or answers with no settings document) the screen moves on with the stored
// document; with none stored it stays, says so and offers to try again.
class VCSplash final : public platform::ViewController
{
    Q_OBJECT
public:
    explicit VCSplash(QWidget *parent = nullptr);
    ~VCSplash() override;

    void becomeAlive();
    void Prepare();
    void update_setting();
    void afterUpdateSetting();

    [[nodiscard]] platform::ImageView *img_splash() const { return m_imgSplash; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] QString str_update_setting_link() const { return m_settingLink; }

    static inline const QString UnreachableText = QStringLiteral("ارتباط با فروشگاه برقرار نشد");
    static inline const QString UnreachableHint =
        QStringLiteral("اتصال اینترنت را بررسی کنید و دوباره تلاش کنید.");

protected:
    void viewDidLoad() override;

private:
    // Sends the settings request (or the main-domain one): a later preparation's request
    // replaces an earlier one, whose reply is then dropped.
    void requestSettings(const QString &url);
    void settingsReplied(const QString &text);
    void showSplashPicture(const QString &address);
    // Moves on by the segue unless a screen is already shown over this one: an activation
    // while the main page is up builds nothing.
    void moveOn(const QString &segue);
    // Moves on by the stored document (a usable reply has just been stored; a failure or an
    // unusable reply leaves the previous one); with none stored, stays and offers a retry.
    void moveOnByStoredDocument();
    // Says that the shop could not be reached and offers to ask again.
    void showUnreachable();

    std::unique_ptr<AppSetting> apps;
    RequestLane m_settingsLane;
    QString m_settingLink;
    platform::ImageView *m_imgSplash = nullptr;
    platform::Spinner *m_loading = nullptr;
    LoadStateView *m_unreachable = nullptr;
};
