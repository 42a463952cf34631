// The web plug-in: pages on QtWebEngine for platform::WebView.
#include <platform/WebEngine.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

// Qt's own setter of the shared context (exported by QtGui, declared in its private headers):
// what the application object calls at start for Qt::AA_ShareOpenGLContexts.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

using platform::WebEngine;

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

// The engine draws with OpenGL through a context the whole application shares, which Qt makes
// at start when asked before the application object exists. This plug-in is loaded later, so
// as not to cost every start an OpenGL context: the shared context is made here, before the
// engine's first use (without it, the engine fails on a real display).
// Where no OpenGL context can be made (offscreen, a display without OpenGL) the context is
// shared all the same, not valid, as Qt shares it when the engine is linked at start: the
// engine then draws in software. The engine reads the shared context whenever the application
// shares contexts, so leaving none there would crash it.
void shareOpenGLContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Kept to the end of the run, as the engine that uses it is.
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

// The engine refuses to start as the root user with its sandbox on: there it runs without it,
// as the engine requires, and the log says so once. Before the engine's first use.
void allowEngineToStart(const WebEngine::Host &host)
{
    static bool checked = false;
    if (std::exchange(checked, true))
        return;
    shareOpenGLContext();
    if (::geteuid() == 0 && !sandboxTurnedOff()) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
        host.log(QStringLiteral(
            "WebView: warning: running as root, so web pages are shown without the web "
            "engine's sandbox; run the app as an ordinary user to keep it"));
    }
}

// Passes every navigation through the host's checks.
class Page final : public QWebEnginePage
{
public:
    Page(QWebEngineProfile *profile, const WebEngine::Host &host, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_host(host)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(isMainFrame)
        return m_host.acceptNavigation(url, type == NavigationTypeLinkClicked);
    }

    // Links that ask for a new window open in this view (or are reported), never elsewhere.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        auto *popup = new QWebEnginePage(profile(), this);
        connect(popup, &QWebEnginePage::urlChanged, this, [this, popup](const QUrl &url) {
            if (m_host.acceptNavigation(url, true))
                m_host.openInView(url);
            popup->deleteLater();
        });
        return popup;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                  const QString &) override
    {
        if (message.startsWith(kScriptLinkMarker)) {
            m_host.log(QStringLiteral("WebView: refused to open \"%1\" (only http and https)")
                           .arg(message.mid(kScriptLinkMarker.size())));
        }
    }

private:
    const WebEngine::Host &m_host;
};

class EnginePage final : public WebEngine
{
public:
    EnginePage(QWidget *parent, const Host &host)
        : m_host(host)
    {
        allowEngineToStart(m_host);
        m_view = new QWebEngineView(parent);
        m_page = new Page(sharedProfile(), m_host, m_view);
        m_view->setPage(m_page);
        QWebEngineSettings *settings = m_page->settings();
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        QWebEngineScript refuseScriptLinks;
        refuseScriptLinks.setName(QStringLiteral("refuse-script-links"));
        refuseScriptLinks.setInjectionPoint(QWebEngineScript::DocumentCreation);
        refuseScriptLinks.setWorldId(QWebEngineScript::ApplicationWorld);
        refuseScriptLinks.setRunsOnSubFrames(true);
        refuseScriptLinks.setSourceCode(kRefuseScriptLinks);
        m_page->scripts().insert(refuseScriptLinks);

        QObject::connect(m_page, &QWebEnginePage::loadingChanged, m_page,
                         [this](const QWebEngineLoadingInfo &info) {
                             m_host.loadingChanged(statusOf(info), info.url());
                         });
        QObject::connect(m_page, &QWebEnginePage::contentsSizeChanged, m_page,
                         [this](const QSizeF &size) { m_host.contentsSizeChanged(size); });
        QObject::connect(m_page, &QWebEnginePage::titleChanged, m_page,
                         [this](const QString &title) { m_host.titleChanged(title); });
    }

    ~EnginePage() override
    {
        // The page goes before the view that shows it.
        if (m_view) {
            m_view->setPage(nullptr);
            delete m_page;
        }
    }

    QWebEngineView *view() const override { return m_view; }
    QWidget *widget() const override { return m_view; }
    QWidget *inputWidget() const override { return m_view ? m_view->focusProxy() : nullptr; }
    void load(const QUrl &url) override { m_view->load(url); }
    void setHtml(const QString &html) override { m_page->setHtml(html, QUrl()); }
    void stop() override { m_view->stop(); }
    void setJavascriptEnabled(bool on) override
    {
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
    }
    void setShowScrollBars(bool on) override
    {
        m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, on);
    }
    QString title() const override { return m_page->title(); }
    QUrl url() const override { return m_page->url(); }
    QPointF scrollPosition() const override { return m_page->scrollPosition(); }
    QSizeF contentsSize() const override { return m_page->contentsSize(); }
    void scrollTo(QPointF position) override
    {
        // In the application's own script world: the page's scripts cannot change it.
        m_page->runJavaScript(
            QStringLiteral("window.scrollTo(%1, %2);").arg(position.x()).arg(position.y()),
            QWebEngineScript::ApplicationWorld);
    }

private:
    static LoadStatus statusOf(const QWebEngineLoadingInfo &info)
    {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            return LoadStatus::Started;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            return info.isErrorPage() ? LoadStatus::Failed : LoadStatus::Succeeded;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            break;
        }
        return LoadStatus::Failed;
    }

    Host m_host;
    QPointer<QWebEngineView> m_view;
    Page *m_page = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT WebEngine *storefront_web_engine(QWidget *parent,
                                                          const WebEngine::Host &host)
{
    return new EnginePage(parent, host);
}
