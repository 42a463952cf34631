#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>

class QWebEngineView;
class QWidget;

namespace platform {

// One page of the web plug-in (QtWebEngine), as a WebView uses it. The view keeps the rules
// (which addresses load, the time-out, the spinner); the page asks and reports through the
// host's functions and decides nothing itself.
class WebEngine
{
public:
    enum class LoadStatus { Started, Succeeded, Failed };

    struct Host
    {
        // Whether the page may go there (a link the customer followed when byLink).
        std::function<bool(const QUrl &url, bool byLink)> acceptNavigation;
        // A link that asked for a new window, accepted: the view loads it itself.
        std::function<void(const QUrl &url)> openInView;
        // Every load the engine runs, refused navigations and error pages (Failed) included.
        std::function<void(LoadStatus status, const QUrl &url)> loadingChanged;
        std::function<void(const QSizeF &size)> contentsSizeChanged;
        std::function<void(const QString &title)> titleChanged;
        std::function<void(const QString &line)> log;
    };

    // The plug-in's factory ("storefront_web_engine"): a page shown in a view made as a child
    // of the parent.
    using Factory = WebEngine *(*)(QWidget *parent, const Host &host);
    static constexpr const char *FactoryName = "storefront_web_engine";

    virtual ~WebEngine() = default;

    // The engine's view (a child of the parent given to the factory).
    [[nodiscard]] virtual QWebEngineView *view() const = 0;
    [[nodiscard]] virtual QWidget *widget() const = 0;
    // The widget that takes the customer's input (made by the engine, and made again when it
    // restarts).
    [[nodiscard]] virtual QWidget *inputWidget() const = 0;
    virtual void load(const QUrl &url) = 0;
    // An HTML text without a base address.
    virtual void setHtml(const QString &html) = 0;
    virtual void stop() = 0;
    virtual void setJavascriptEnabled(bool on) = 0;
    virtual void setShowScrollBars(bool on) = 0;
    [[nodiscard]] virtual QString title() const = 0;
    [[nodiscard]] virtual QUrl url() const = 0;
    // Where the page is scrolled to, and the size of its content, in the view's pixels.
    [[nodiscard]] virtual QPointF scrollPosition() const = 0;
    [[nodiscard]] virtual QSizeF contentsSize() const = 0;
    // Scrolls the page so that this point of its content is at the view's top left.
    virtual void scrollTo(QPointF position) = 0;
};

} // namespace platform
