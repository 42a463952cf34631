#include "VCWebView.h"

#include <home/LoadFailedView.h>

#include <core/AppSetting.h>
#include <core/Helper.h>

#include <platform/BarButtonItem.h>
#include <platform/Log.h>
#include <platform/Spinner.h>
#include <platform/SystemOpener.h>
#include <platform/WebView.h>

#include <QGridLayout>
#include <QUrl>

VCWebView::VCWebView(QWidget *parent)
    : platform::ViewController(parent)
    , m_webview(new platform::WebView(this))
    , m_failed(new LoadFailedView(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_webview->setObjectName(QStringLiteral("webview"));
    // The failure notice lies over the page.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webview, 0, 0);
    layout->addWidget(m_failed, 0, 0);
    connect(m_webview, &platform::WebView::loadFinished, this,
            [this](bool ok) { webViewDidFinishLoad(ok); });
}

platform::Spinner *VCWebView::loading() const
{
    return m_webview->spinner();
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
    const AppSetting apps;
    m_btnBrowser = new platform::BarButtonItem(QString(), [this] { clickBrowser(); });
    m_btnBrowser->setObjectName(QStringLiteral("btnBrowser"));
    Helper::setBarButtonStyle(m_btnBrowser, QStringLiteral("fa-safari"), 24,
                              apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_TXT")));
    setRightBarButtonItems({m_btnBrowser});

    m_webview->spinner()->setColor(apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
    m_webview->spinner()->setCircleSize(platform::Spinner::DefaultCircleSize);
    loadPage();

    if (isTelegramAddress(m_strUrl)) {
        // Telegram's own app (or page) takes over; the page loads here as well.
        platform::SystemOpener::open(m_strUrl);
    }
}

void VCWebView::loadPage()
{
    m_failed->hide();
    if (!m_webview->load(QUrl(m_strUrl, QUrl::StrictMode), TimeoutMs))
        m_failed->showMessage(NotAnAddressText);
}

void VCWebView::webViewDidFinishLoad(bool ok)
{
    if (!ok) {
        if (platform::WebView::isAvailable())
            m_failed->showMessage(FailedText, [this] { loadPage(); });
        else
            m_failed->showMessage(platform::WebView::UnavailableText);
        return;
    }
    // The bar names the page that arrived (an error page names nothing).
    if (!m_webview->title().isEmpty())
        setTitle(m_webview->title());
}

void VCWebView::clickBrowser()
{
    platform::SystemOpener::open(m_strUrl);
}
