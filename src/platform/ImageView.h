#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace platform {

// Shows a picture loaded from an address through the ImageLoader, with a placeholder until
// it arrives. The placeholder stays when the address is not a web address (http or https;
// anything else is refused with a log line) or the reply is not a picture; of two calls of
// setImage, the later one wins.
//
// The picture is asked for only when the view is shown, has a size and comes near the
// viewport: within one size of each enclosing widget (a scroll area's viewport, the window)
// of its visible part. It is decoded at the view's size in device pixels, fitted as the
// content mode says, and decoded again when the view's size changes. The view's own size
// comes from its layout or owner, never from the picture.
class ImageView final : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill };

    explicit ImageView(QWidget *parent = nullptr);

    // placeholderResource names a picture of the application's resources ("placeholder.png"
    // is ":/placeholder.png"); an empty name shows nothing until the picture arrives.
    void setImage(const QUrl &address,
                  const QString &placeholderResource = QStringLiteral("placeholder.png"));
    // Shows a picture made in the application (no loading).
    void setImage(const QImage &image);

    // What is shown: the picture, or the placeholder.
    [[nodiscard]] QImage image() const { return m_image; }
    [[nodiscard]] bool isShowingPlaceholder() const { return m_showingPlaceholder; }
    [[nodiscard]] QUrl address() const { return m_address; }
    // Whether the picture of the address has been asked for (it is near the viewport).
    [[nodiscard]] bool isLoadRequested() const { return m_requestedPixels.isValid(); }

    void setContentMode(ContentMode mode);
    [[nodiscard]] ContentMode contentMode() const { return m_mode; }
    void setCornerRadius(qreal radius);
    [[nodiscard]] qreal cornerRadius() const { return m_cornerRadius; }

    // A picture made in the application gives its size; a loaded picture gives none (the
    // placeholder's size while the view has one), so that an arriving picture never changes
    // the layout.
    [[nodiscard]] QSize sizeHint() const override;

signals:
    // The picture of the last setImage arrived.
    void imageLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void display(const QImage &image, bool placeholder);
    // Watches the enclosing widgets for moves, size changes and showing while a load waits
    // for the view to come near the viewport.
    void watchAncestors(bool on);
    void scheduleCheck();
    void checkLoad();
    [[nodiscard]] bool isNearViewport() const;
    [[nodiscard]] QSize pixelSize() const;

    QImage m_image;
    QUrl m_address;
    QSize m_hint;
    QSize m_requestedPixels; // invalid until the picture of the address is asked for
    bool m_showingPlaceholder = true;
    bool m_checkScheduled = false;
    bool m_ancestorsChanged = false;
    quint64 m_generation = 0;
    QList<QPointer<QWidget>> m_watched;
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_cornerRadius = 0;
};

} // namespace platform
