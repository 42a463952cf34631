#include "WebView.h"

#include "KineticScroll.h"
#include "Kits.h"
#include "Log.h"
#include "Spinner.h"
#include "Timer.h"
#include "WebEngine.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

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

} // namespace

WebView::WebView(QWidget *parent)
    : QWidget(parent)
    , m_spinner(new Spinner(this))
    , m_timeout(new Timer(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner->hide();
    m_timeout->onTimeout = [this] {
        if (!m_loading)
            return;
        Log::write(QStringLiteral("WebView: %1 did not finish in time").arg(m_url.toString()));
        m_timedOut = true;
        if (m_engine)
            m_engine->stop();
        m_pending = false;
        finish(false);
    };
    // Starting the engine holds the UI thread for a while the first time (the plug-in is loaded
    // and the engine starts up): the screen that shows the view is drawn first, in its loading
    // state, and the engine starts on a later turn of the event loop.
    QMetaObject::invokeMethod(
        this, [this] { startEngine(); }, Qt::QueuedConnection);
}

void WebView::startEngine()
{
    if (std::exchange(m_engineTried, true))
        return;
    // What waits to be drawn (the screen just shown) is drawn before the engine starts.
    if (isVisible())
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
    if (const auto factory =
            Kits::factory<WebEngine::Factory>(QStringLiteral("web"), WebEngine::FactoryName)) {
        m_engine.reset(factory(
            this,
            {
                [this](const QUrl &url, bool byLink) { return acceptNavigation(url, byLink); },
                [this](const QUrl &url) { load(url); },
                [this](WebEngine::LoadStatus status, const QUrl &url) {
                    loadingChanged(int(status), url);
                },
                [this](const QSizeF &size) {
                    const int height = int(std::ceil(size.height()));
                    if (height == m_contentHeight)
                        return;
                    m_contentHeight = height;
                    emit contentHeightChanged(height);
                },
                [this](const QString &title) { emit titleChanged(title); },
                [](const QString &line) { Log::write(line); },
            }));
    }
    if (m_engine) {
        layout()->addWidget(m_engine->widget());
        m_engine->setShowScrollBars(m_scrollingEnabled);
        m_spinner->raise();
        watchEngineWidgets(m_engine->widget());
        KineticScroll::enable(this);
    } else {
        m_missing = new QLabel(Kits::WebMissingText, this);
        m_missing->setObjectName(QStringLiteral("webKitMissing"));
        m_missing->setAlignment(Qt::AlignCenter);
        m_missing->setWordWrap(true);
        layout()->addWidget(m_missing);
    }
    if (std::exchange(m_pending, false))
        loadInEngine();
}

void WebView::request()
{
    // Before the engine has started, the load waits for it.
    m_pending = !m_engineTried;
    if (!m_pending)
        loadInEngine();
}

void WebView::loadInEngine()
{
    if (!m_engine) {
        failWithoutEngine();
        return;
    }
    m_engine->setJavascriptEnabled(!m_isHtml);
    if (m_isHtml) {
        m_expectingHtml = true;
        m_engine->setHtml(m_html);
    } else {
        m_engine->load(m_url);
    }
}

WebView::~WebView()
{
    m_timeout->stop();
    m_engine.reset(); // the page goes before the view that shows it
}

QWebEngineView *WebView::engineView() const
{
    return m_engine ? m_engine->view() : nullptr;
}

void WebView::loadingChanged(int status, const QUrl &url)
{
    // A navigation the view refused is reported by the engine as a load that started and
    // failed; it is no load of ours.
    const auto kind = WebEngine::LoadStatus(status);
    if (m_refused.contains(url)) {
        if (kind != WebEngine::LoadStatus::Started)
            m_refused.remove(url);
        return;
    }
    // The reports of a load stopped for taking too long (the engine may still report its
    // start) belong to that load, up to its last report.
    if (m_timedOut) {
        if (kind != WebEngine::LoadStatus::Started)
            m_timedOut = false;
        return;
    }
    switch (kind) {
    case WebEngine::LoadStatus::Started:
        if (!m_loading)
            begin(DefaultTimeoutMs); // a link followed in the page
        break;
    case WebEngine::LoadStatus::Succeeded:
        finish(true);
        break;
    case WebEngine::LoadStatus::Failed:
        finish(false);
        break;
    }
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
    begin(timeoutMs);
    request();
    return true;
}

void WebView::setHtml(const QString &html)
{
    m_html = html;
    m_isHtml = true;
    m_timedOut = false;
    m_url = QUrl();
    begin(DefaultTimeoutMs);
    request();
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
    if (m_engine)
        m_engine->setShowScrollBars(on);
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
    if (!m_engine)
        return {};
    // The engine names a page without a title by its address.
    const QString title = m_engine->title();
    if (title == m_engine->url().toString(QUrl::RemoveScheme).mid(2))
        return {};
    return title;
}

QWidget *WebView::inputWidget() const
{
    return m_engine ? m_engine->inputWidget() : nullptr;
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

void WebView::failWithoutEngine()
{
    Log::write(QStringLiteral("WebView: no web kit, so %1 is not shown")
                   .arg(m_isHtml ? QStringLiteral("the text") : m_url.toString()));
    // Reported once the caller has returned, as a load that ran.
    QMetaObject::invokeMethod(
        this, [this] { finish(false); }, Qt::QueuedConnection);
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

void WebView::watchEngineWidgets(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return;
    widget->installEventFilter(this);
    for (QObject *child : widget->children())
        watchEngineWidgets(child);
}

bool WebView::event(QEvent *event)
{
    // A drag anywhere on a page that scrolls by itself scrolls it (see KineticScroll).
    switch (event->type()) {
    case QEvent::ScrollPrepare: {
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        if (!m_engine || !m_scrollingEnabled) {
            prepare->ignore();
            return true;
        }
        const QSizeF content = m_engine->contentsSize();
        prepare->setViewportSize(size());
        prepare->setContentPosRange(QRectF(0, 0, std::max(0.0, content.width() - width()),
                                           std::max(0.0, content.height() - height())));
        prepare->setContentPos(m_engine->scrollPosition());
        prepare->accept();
        return true;
    }
    case QEvent::Scroll:
        if (m_engine)
            m_engine->scrollTo(static_cast<QScrollEvent *>(event)->contentPos());
        return true;
    default:
        return QWidget::event(event);
    }
}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    // The engine makes the widgets that take input as it goes (and again when it restarts).
    if (event->type() == QEvent::ChildAdded)
        watchEngineWidgets(static_cast<QChildEvent *>(event)->child());
    if (event->type() == QEvent::Wheel && !m_scrollingEnabled) {
        // The page around the view scrolls instead, wherever the pointer is on the view.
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
