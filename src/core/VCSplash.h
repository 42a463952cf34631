#pragma once

#include "GetData.h"

#include <platform/ViewController.h>

#include <memory>

class AppSetting;
namespace platform {
class ImageView;
class Spinner;
} // namespace platform

// The start-up screen. Every time the application becomes active it fetches the shop settings
// document (and the switched-on module documents), shows the splash picture, and on the
// settings reply moves on to the main page as "NAVIGATION_BUTTON" says.
class VCSplash final : public platform::ViewController, public GetDataDelegate
{
    Q_OBJECT
public:
    explicit VCSplash(QWidget *parent = nullptr);
    ~VCSplash() override;

    void becomeAlive();
    void Prepare();
    void update_setting();
    void afterUpdateSetting();

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    [[nodiscard]] platform::ImageView *img_splash() const { return m_imgSplash; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] QString str_update_setting_link() const { return m_settingLink; }

protected:
    void viewDidLoad() override;

private:
    void showSplashPicture(const QString &address);

    std::unique_ptr<AppSetting> apps;
    std::shared_ptr<GetData> gData;
    QString m_settingLink;
    platform::ImageView *m_imgSplash = nullptr;
    platform::Spinner *m_loading = nullptr;
};
