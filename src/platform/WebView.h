#pragma once

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QWebEngineView;

namespace platform {

class Spinner;
class Timer;
class WebEngine;

// A web page or an HTML text shown inside the application, on QtWebEngine (the web kit's
// plug-in, loaded with the first view: see Kits).
//
// Only http and https are ever loaded: load() of another scheme, and any navigation of the page
// to one (a "file:" link, a redirect), is refused with a log line; local files are never read.
// A web page is fetched anew (no cached copy) and, when it has not finished after the time-out,
// is stopped and reported failed. An HTML text is shown without a base address and without
// scripts. A tap on a link either follows it in the view (http and https only) or is only
// reported, as the owner chooses. A spinner turns while a load is under way.
//
// loadFinished is reported once per load() or setHtml(): navigations that the view refuses,
// and loads it did not start, report nothing.
//
// QtWebEngine cannot run as the root user with its sandbox on: in a process that runs as root the
// first view turns the sandbox off (QTWEBENGINE_DISABLE_SANDBOX), as the engine requires, and
// the log says so once.
//
// The engine starts on the turn of the event loop after the view is made, once what waits to be
// drawn (the screen that shows the view, in its loading state) has been drawn: the first start
// loads the plug-in and starts the engine, which holds the UI thread for a while. A load asked
// for before then starts as the engine does; until then the view is blank, and engineView() and
// inputWidget() are null.
//
// Without the web plug-in the view says so (Kits::WebMissingText) and loads nothing: load() and
// setHtml() report a failed load.
class WebView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 30000;

    enum class LinkPolicy {
        Follow, // links load in the view (http and https only)
        Report, // links are reported by linkClicked and not loaded
    };

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // Loads a web page; false (and a log line) for an address that is not http or https.
    bool load(const QUrl &url, int timeoutMs = DefaultTimeoutMs);
    // Shows an HTML text (no base address, no scripts).
    void setHtml(const QString &html);
    // Loads the last page again.
    void reload();
    [[nodiscard]] QUrl url() const { return m_url; }
    // False once the view has found no web plug-in (it looks for it as its engine starts).
    [[nodiscard]] bool isAvailable() const { return m_engine || !m_engineTried; }
    // The title of the page shown (empty where there is none).
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }

    void setLinkPolicy(LinkPolicy policy) { m_linkPolicy = policy; }
    [[nodiscard]] LinkPolicy linkPolicy() const { return m_linkPolicy; }

    // On (the default), the page scrolls by itself: under the wheel and by a drag anywhere on
    // it, as a finger drags (with momentum, see KineticScroll). Off: no scroll bars, and the
    // wheel and drags anywhere on the view scroll whatever scrolls around it (a view sized to its
    // content inside a page that scrolls as a whole).
    void setScrollingEnabled(bool on);
    // The height the content needs at the view's present width (0 before anything is shown).
    [[nodiscard]] int contentHeight() const { return m_contentHeight; }

    // The spinner shown while a load is under way (it can be coloured or kept hidden).
    [[nodiscard]] Spinner *spinner() const { return m_spinner; }
    void setShowsSpinner(bool shows);

    // The widget that receives the customer's mouse and keyboard input (tests click there).
    [[nodiscard]] QWidget *inputWidget() const;
    // The engine's view, for tests that read the page (null without the plug-in).
    [[nodiscard]] QWebEngineView *engineView() const;

signals:
    void loadStarted();
    void loadFinished(bool ok);
    // A tap on a link under LinkPolicy::Report.
    void linkClicked(const QUrl &url);
    void contentHeightChanged(int height);
    // The title of the page shown.
    void titleChanged(const QString &title);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startEngine();
    // Hands the last load() or setHtml() to the engine, or keeps it until the engine starts.
    void request();
    void loadInEngine();
    void loadingChanged(int status, const QUrl &url);
    void begin(int timeoutMs);
    void failWithoutEngine();
    void finish(bool ok);
    void placeSpinner();
    // Sees the events of the engine's widgets (the wheel), those it makes later included.
    void watchEngineWidgets(QObject *object);
    [[nodiscard]] bool acceptNavigation(const QUrl &url, bool byLink);

    std::unique_ptr<WebEngine> m_engine;
    QLabel *m_missing = nullptr; // the notice without the plug-in
    Spinner *m_spinner = nullptr;
    Timer *m_timeout = nullptr;
    QUrl m_url;
    QString m_html;
    bool m_isHtml = false;
    bool m_expectingHtml = false; // the next navigation is our own HTML text
    bool m_loading = false;
    bool m_engineTried = false; // the plug-in was looked for (m_engine is null without it)
    bool m_pending = false;     // a load waits for the engine to start
    // A load was stopped for taking too long: the engine's late reports of it (it may still
    // report its start) are no load of ours, up to its last report or our next load.
    bool m_timedOut = false;
    bool m_showsSpinner = true;
    bool m_scrollingEnabled = true;
    LinkPolicy m_linkPolicy = LinkPolicy::Follow;
    int m_contentHeight = 0;
    QSet<QUrl> m_refused; // navigations refused whose load reports are still to come
};

} // namespace platform
