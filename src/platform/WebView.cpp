#include "WebView.h"

#include "Log.h"
#include "Spinner.h"
#include "Timer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

#include <cmath>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The web engine's own code trips AddressSanitizer's new/delete size check (inside
// QtWebEngineCore, not in ours): programs that show web pages run without that one check in
// sanitizer builds. ASAN_OPTIONS still overrides it.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace platform {

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// One profile for every view: nothing kept on disk, no cached pages.
QWebEngineProfile *sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(qApp); // off the record
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return profile;
}

// Links to a script or a local file are never followed (the script would run in the page, and the
// engine drops file links of web pages without a word). Seen by the application's own script
// world, before the page's default action.
const QString kScriptLinkMarker = QStringLiteral("storefront-refused-link:");
const QString kRefuseScriptLinks = QStringLiteral(R"(
document.addEventListener('click', function (event) {
    var link = event.target && event.target.closest ? event.target.closest('a[href]') : null;
    if (link && /^\s*(javascript|file):/i.test(link.getAttribute('href'))) {
        event.preventDefault();
        event.stopImmediatePropagation();
        console.warn('%1' + link.getAttribute('href'));
    }
}, true);
)")
                                       .arg(kScriptLinkMarker);

bool sandboxTurnedOff()
{
    if (qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0)
        return true;
    return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
        .contains(QLatin1String("--no-sandbox"));
}

// The engine refuses to start as the root user with its sandbox on: there it runs without it,
// as the engine requires, and the log says so once. Before the engine's first use.
void allowEngineToStart()
{
    static const bool checked = [] {
        if (::geteuid() == 0 && !sandboxTurnedOff()) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
            Log::write(QStringLiteral(
                "WebView: warning: running as root, so web pages are shown without the web "
                "engine's sandbox; run the app as an ordinary user to keep it"));
        }
        return true;
    }();
    Q_UNUSED(checked)
}

} // namespace

// Passes every navigation through the view's checks.
class WebView::Page final : public QWebEnginePage
{
public:
    Page(QWebEngineProfile *profile, WebView *owner)
        : QWebEnginePage(profile, owner)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(isMainFrame)
        return m_owner->acceptNavigation(url, type == NavigationTypeLinkClicked);
    }

    // Links that ask for a new window open in this view (or are reported), never elsewhere.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        auto *popup = new QWebEnginePage(profile(), this);
        connect(popup, &QWebEnginePage::urlChanged, this, [this, popup](const QUrl &url) {
            if (m_owner->acceptNavigation(url, true))
                m_owner->load(url);
            popup->deleteLater();
        });
        return popup;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &) override
    {
        if (message.startsWith(kScriptLinkMarker)) {
            Log::write(QStringLiteral("WebView: refused to open \"%1\" (only http and https)")
                           .arg(message.mid(kScriptLinkMarker.size())));
        }
    }

private:
    WebView *m_owner;
};

WebView::WebView(QWidget *parent)
    : QWidget(parent)
    , m_spinner(new Spinner(this))
    , m_timeout(new Timer(this))
{
    allowEngineToStart();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_page = new Page(sharedProfile(), this);
    m_view->setPage(m_page);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    layout->addWidget(m_view);
    QWebEngineScript refuseScriptLinks;
    refuseScriptLinks.setName(QStringLiteral("refuse-script-links"));
    refuseScriptLinks.setInjectionPoint(QWebEngineScript::DocumentCreation);
    refuseScriptLinks.setWorldId(QWebEngineScript::ApplicationWorld);
    refuseScriptLinks.setRunsOnSubFrames(true);
    refuseScriptLinks.setSourceCode(kRefuseScriptLinks);
    m_page->scripts().insert(refuseScriptLinks);

    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                // A navigation the view refused is reported by the engine as a load that
                // started and failed; it is no load of ours.
                if (m_refused.contains(info.url())) {
                    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                        m_refused.remove(info.url());
                    return;
                }
                if (m_timedOut) {
                    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                        m_timedOut = false;
                    return;
                }
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadStartedStatus:
                    if (!m_loading)
                        begin(DefaultTimeoutMs); // a link followed in the page
                    break;
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                    finish(!info.isErrorPage());
                    break;
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    finish(false);
                    break;
                }
            });
    connect(m_page, &QWebEnginePage::contentsSizeChanged, this, [this](const QSizeF &size) {
        const int height = int(std::ceil(size.height()));
        if (height == m_contentHeight)
            return;
        m_contentHeight = height;
        emit contentHeightChanged(height);
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, &WebView::titleChanged);
    // The widget that takes input is made by the engine, and made again when it restarts.
    m_view->installEventFilter(this);
    watchInputWidget();
    m_spinner->hide();
    m_timeout->onTimeout = [this] {
        if (!m_loading)
            return;
        Log::write(QStringLiteral("WebView: %1 did not finish in time").arg(m_url.toString()));
        m_timedOut = true;
        m_view->stop();
        finish(false);
    };
}

WebView::~WebView()
{
    m_timeout->stop();
    // The page goes before the view that shows it.
    m_view->setPage(nullptr);
    delete m_page;
}

bool WebView::load(const QUrl &url, int timeoutMs)
{
    if (!isWebAddress(url)) {
        Log::write(QStringLiteral("WebView: refused to load \"%1\" (only http and https)")
                       .arg(url.toString()));
        return false;
    }
    m_url = url;
    m_isHtml = false;
    m_timedOut = false;
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    begin(timeoutMs);
    m_view->load(url);
    return true;
}

void WebView::setHtml(const QString &html)
{
    m_html = html;
    m_isHtml = true;
    m_timedOut = false;
    m_url = QUrl();
    begin(DefaultTimeoutMs);
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_expectingHtml = true;
    m_page->setHtml(html, QUrl());
}

void WebView::reload()
{
    if (m_isHtml)
        setHtml(m_html);
    else if (m_url.isValid())
        load(m_url);
}

void WebView::setScrollingEnabled(bool on)
{
    m_scrollingEnabled = on;
    m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, on);
}

void WebView::setShowsSpinner(bool shows)
{
    m_showsSpinner = shows;
    if (!shows)
        m_spinner->stopAnimating();
    else if (m_loading)
        m_spinner->startAnimating();
}

QString WebView::title() const
{
    // The engine names a page without a title by its address.
    if (m_page->title() == m_page->url().toString(QUrl::RemoveScheme).mid(2))
        return {};
    return m_page->title();
}

QWidget *WebView::inputWidget() const
{
    return m_view->focusProxy();
}

bool WebView::acceptNavigation(const QUrl &url, bool byLink)
{
    if (std::exchange(m_expectingHtml, false) && !byLink &&
        url.scheme() == QLatin1String("data")) {
        return true; // our own HTML text
    }
    if (byLink && m_linkPolicy == LinkPolicy::Report) {
        m_refused.insert(url);
        emit linkClicked(url);
        return false;
    }
    if (!isWebAddress(url)) {
        m_refused.insert(url);
        Log::write(QStringLiteral("WebView: refused to open \"%1\" (only http and https)")
                       .arg(url.toString()));
        return false;
    }
    return true;
}

void WebView::begin(int timeoutMs)
{
    m_loading = true;
    m_timeout->start(timeoutMs, false);
    if (m_showsSpinner) {
        m_spinner->startAnimating();
        m_spinner->raise();
        placeSpinner();
    }
    emit loadStarted();
}

void WebView::finish(bool ok)
{
    if (!m_loading)
        return;
    m_loading = false;
    m_timeout->stop();
    m_spinner->stopAnimating();
    emit loadFinished(ok);
}

void WebView::placeSpinner()
{
    const QSize size = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                           size.width(), size.height());
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSpinner();
}

void WebView::watchInputWidget()
{
    QWidget *input = inputWidget();
    if (!input || input == m_watchedInput)
        return;
    if (m_watchedInput)
        m_watchedInput->removeEventFilter(this);
    m_watchedInput = input;
    input->installEventFilter(this);
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ChildAdded)
        watchInputWidget();
    if (watched == m_watchedInput && event->type() == QEvent::Wheel && !m_scrollingEnabled) {
        // The page around the view scrolls instead.
        for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
                QApplication::sendEvent(area->viewport(), event);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
