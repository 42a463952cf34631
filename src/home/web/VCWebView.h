#pragma once

#include <core/Navigator.h>

#include <platform/ViewController.h>

#include <QString>

class LoadStateView;
namespace platform {
class BarButtonItem;
class WebView;
} // namespace platform

// One web address shown inside the application, with a bar button that opens it in the system
// browser (a web address only). A Telegram address is handed to the system at once as well. The
// spinner turns while the page loads; a page that fails or does not arrive within the time-out
// says so and offers to load it again; an address that is not a web address says so.
class VCWebView final : public platform::ViewController, public WebPageInput
{
    Q_OBJECT
    Q_PROPERTY(QString str_url READ str_url WRITE setStr_url)
public:
    static constexpr int TimeoutMs = 30000;
    static inline const QString FailedText =
        QStringLiteral("صفحه باز نشد. اتصال اینترنت را بررسی کنید یا آن را در مرورگر باز کنید.");
    static inline const QString NotAnAddressText =
        QStringLiteral("این نشانی یک صفحه وب نیست و باز نمی‌شود.");

    explicit VCWebView(QWidget *parent = nullptr);

    [[nodiscard]] QString str_url() const { return m_strUrl; }
    void setStr_url(const QString &url) override { m_strUrl = url; }

    // Opens the address in the system browser (a web address only).
    void clickBrowser();

    // A Telegram link: its host is Telegram's web link host or its short link host.
    [[nodiscard]] static bool isTelegramAddress(const QString &address);

    [[nodiscard]] platform::WebView *webview() const { return m_webview; }
    [[nodiscard]] platform::BarButtonItem *btnBrowser() const { return m_btnBrowser; }

protected:
    void viewDidLoad() override;

private:
    void webViewDidFinishLoad(bool ok);
    void loadPage();

    QString m_strUrl;
    platform::WebView *m_webview;
    LoadStateView *m_state;
    platform::BarButtonItem *m_btnBrowser = nullptr;
};
