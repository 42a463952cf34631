#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace platform {

// Shows a picture loaded from an address through the ImageLoader, with a placeholder until
// it arrives. The placeholder stays when the address is not valid or the reply is not a
// picture; of two calls of setImage, the later one wins.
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

    void setContentMode(ContentMode mode);
    [[nodiscard]] ContentMode contentMode() const { return m_mode; }
    void setCornerRadius(qreal radius);
    [[nodiscard]] qreal cornerRadius() const { return m_cornerRadius; }

    [[nodiscard]] QSize sizeHint() const override;

signals:
    // The picture of the last setImage arrived.
    void imageLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void display(const QImage &image, bool placeholder);

    QImage m_image;
    QPixmap m_pixmap;
    QUrl m_address;
    bool m_showingPlaceholder = true;
    quint64 m_generation = 0;
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_cornerRadius = 0;
};

} // namespace platform
