#pragma once

#include <core/ShopRequest.h>

#include <platform/ViewController.h>

#include <memory>
#include <optional>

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
// document; with none stored it stays, says what happened (no connection, the shop's error,
// an unreadable reply, a certificate that is not trusted) and offers to try again.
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
    // What the screen says when the start cannot go on: what happened, and what to do.
    [[nodiscard]] static QString failureText(const ShopFailure &failure);

protected:
    void viewDidLoad() override;

private:
    // Sends the settings request (or the main-domain one): a later preparation's request
    // replaces an earlier one, whose reply is then dropped.
    void requestSettings(const QString &url);
    void settingsReplied(const ShopReply &reply);
    void showSplashPicture(const QString &address);
    // Moves on by the segue unless a screen is already shown over this one: an activation
    // while the main page is up builds nothing.
    void moveOn(const QString &segue);
    // Moves on by the stored document (a usable reply has just been stored; a failure or an
    // unusable reply leaves the previous one); with none stored, stays and offers a retry.
    void moveOnByStoredDocument();
    // Says why the shop's settings could not be had and offers to ask again.
    void showUnreachable();

    std::unique_ptr<AppSetting> apps;
    RequestLane m_settingsLane;
    QString m_settingLink;
    // Why the last settings request failed; none when a reply arrived (and was no usable
    // document).
    std::optional<ShopFailure> m_failure;
    platform::ImageView *m_imgSplash = nullptr;
    platform::Spinner *m_loading = nullptr;
    LoadStateView *m_unreachable = nullptr;
};
