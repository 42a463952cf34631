#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

namespace platform {

// A view of an HTML text from the shop (a product description). It runs no scripts and
// loads nothing but the pictures the text names by http or https address, through the
// ImageLoader and never from a file. A tap on a link is reported and not followed. The text is
// laid out at the view's width; with scrolling off (the default) the view does not scroll and
// its owner sizes it to contentHeight().
//
// loadFinished() comes once the text has been laid out after loadHtmlString(), and again each
// time a picture of the text has arrived and the text has been laid out anew: the content
// height may change with every report.
class HtmlView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);

    // Without a base address: relative addresses name nothing.
    void loadHtmlString(const QString &html);
    [[nodiscard]] QString htmlString() const { return m_html; }
    // The height of the laid-out text at the view's current width, frame included.
    [[nodiscard]] int contentHeight() const;
    void setScrollEnabled(bool on);
    [[nodiscard]] bool isScrollEnabled() const { return m_scrollEnabled; }
    // Pictures named by the text that are still on their way.
    [[nodiscard]] int pendingPictureCount() const { return int(m_pending.size()); }

    // Hands a tapped address to the system browser when it is http or https; anything else is
    // refused with a log line.
    static bool openInSystemBrowser(const QUrl &address);

signals:
    void loadFinished();
    // A link was tapped; the view stays where it is.
    void linkActivated(const QUrl &address);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    class Document;
    class Pictures;

    // The resources of the text: pictures by web address only.
    QVariant resourceFor(int type, const QUrl &name);
    void pictureArrived(quint64 generation, const QUrl &address, const QImage &image);
    void scheduleLoadFinished();
    [[nodiscard]] QImage fitted(const QImage &image) const;
    // The widest a picture is drawn: the text width less the body's margins.
    [[nodiscard]] int pictureWidthLimit() const;
    [[nodiscard]] int textWidth() const;

    QString m_html;
    bool m_scrollEnabled = false;
    quint64 m_generation = 0;
    bool m_reportPending = false;
    QHash<QUrl, QImage> m_pictures; // as they arrived
    QSet<QUrl> m_pending;
    QSet<QUrl> m_failed;
};

} // namespace platform
