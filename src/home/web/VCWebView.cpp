#include "VCWebView.h"

#include "BrowserButton.h"

#include <views/LoadStateView.h>

#include <platform/BarButtonItem.h>
#include <platform/Kits.h>
#include <platform/SystemOpener.h>
#include <platform/WebView.h>

#include <QVBoxLayout>
#include <QUrl>

VCWebView::VCWebView(QWidget *parent)
    : platform::ViewController(parent)
    , m_webview(new platform::WebView(this))
    , m_state(new LoadStateView(m_webview))
{
    setLayoutDirection(Qt::RightToLeft);
    m_webview->setObjectName(QStringLiteral("webview"));
    // The load state's spinner turns instead of the view's own.
    m_webview->setShowsSpinner(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webview);
    connect(m_webview, &platform::WebView::loadFinished, this,
            [this](bool ok) { webViewDidFinishLoad(ok); });
}

bool VCWebView::isTelegramAddress(const QString &address)
{
    const QUrl url(address.trimmed());
    const QString host = url.host().toLower();
    return host == QLatin1String("telegram.me") || host == QLatin1String("www.telegram.me") ||
           (host == QLatin1String("t.me") && url.scheme().toLower() == QLatin1String("https"));
}

void VCWebView::viewDidLoad()
{
    // An address that is no web page has nothing to open in the browser either.
    if (BrowserButton::isWebAddress(m_strUrl)) {
        m_btnBrowser = BrowserButton::make([this] { return m_strUrl; }, this);
        setRightBarButtonItems({m_btnBrowser});
    }

    loadPage();

    if (isTelegramAddress(m_strUrl)) {
        // Telegram's own app (or page) takes over; the page loads here as well.
        platform::SystemOpener::open(m_strUrl);
    }
}

void VCWebView::loadPage()
{
    if (!m_webview->isAvailable()) {
        m_state->failed(platform::Kits::WebMissingText, {});
        return;
    }
    m_state->loading();
    if (!m_webview->load(QUrl(m_strUrl, QUrl::StrictMode), TimeoutMs))
        m_state->failed(NotAnAddressText, {});
}

void VCWebView::webViewDidFinishLoad(bool ok)
{
    if (!ok) {
        // Without the web kit, asking again would not help.
        if (!m_webview->isAvailable())
            m_state->failed(platform::Kits::WebMissingText, {});
        else
            m_state->failed(FailedText, [this] { loadPage(); });
        return;
    }
    m_state->loaded();
    // The bar names the page that arrived (an error page names nothing).
    if (!m_webview->title().isEmpty())
        setTitle(m_webview->title());
}

void VCWebView::clickBrowser()
{
    BrowserButton::open(m_strUrl);
}
