#include "ImageView.h"

#include "Application.h"
#include "ImageLoader.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
QImage placeholderImage(const QString &resource)
{
    if (resource.isEmpty())
        return {};
    Application::initResources();
    static QHash<QString, QImage> loaded;
    const auto it = loaded.constFind(resource);
    if (it != loaded.cend())
        return *it;
    const QString path = resource.startsWith(QLatin1Char(':'))
                             ? resource
                             : QStringLiteral(":/") + resource;
    const QImage image(path);
    loaded.insert(resource, image);
    return image;
}
} // namespace

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
}

void ImageView::setImage(const QUrl &address, const QString &placeholderResource)
{
    const quint64 generation = ++m_generation;
    m_address = address;
    display(placeholderImage(placeholderResource), true);
    if (!ImageLoader::isLoadable(address))
        return;
    ImageLoader::instance().load(address, this, [this, generation](const QImage &image) {
        if (generation != m_generation || image.isNull())
            return;
        display(image, false);
        emit imageLoaded();
    });
}

void ImageView::setImage(const QImage &image)
{
    ++m_generation;
    m_address = QUrl();
    display(image, false);
}

void ImageView::display(const QImage &image, bool placeholder)
{
    m_image = image;
    m_pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    m_showingPlaceholder = placeholder;
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    update();
}

void ImageView::setCornerRadius(qreal radius)
{
    m_cornerRadius = std::max<qreal>(0, radius);
    update();
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.size();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    } else {
        painter.setClipRect(bounds);
    }
    QSizeF size = bounds.size();
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::AspectFit:
        size = QSizeF(m_pixmap.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        size = QSizeF(m_pixmap.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    }
    const QRectF target(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
}

} // namespace platform
