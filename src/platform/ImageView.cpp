#include "ImageView.h"

#include "Application.h"
#include "ImageDecoder.h"
#include "ImageLoader.h"

#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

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
    const QString path =
        resource.startsWith(QLatin1Char(':')) ? resource : QStringLiteral(":/") + resource;
    QFile file(path);
    const QImage image = file.open(QIODevice::ReadOnly)
                             ? ImageDecoder::decode(file, QSize(), Qt::IgnoreAspectRatio)
                             : QImage();
    loaded.insert(resource, image);
    return image;
}

Qt::AspectRatioMode aspectOf(ImageView::ContentMode mode)
{
    switch (mode) {
    case ImageView::ContentMode::ScaleToFill:
        return Qt::IgnoreAspectRatio;
    case ImageView::ContentMode::AspectFit:
        return Qt::KeepAspectRatio;
    case ImageView::ContentMode::AspectFill:
        return Qt::KeepAspectRatioByExpanding;
    }
    return Qt::IgnoreAspectRatio;
}

// The events of the view or of an enclosing widget after which the view may have come near
// the viewport or changed its size.
bool mayBringNear(QEvent::Type type)
{
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
           type == QEvent::ParentChange;
}

} // namespace

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
}

void ImageView::setImage(const QUrl &address, const QString &placeholderResource)
{
    ++m_generation;
    m_address = address;
    m_requestedPixels = QSize();
    const QImage placeholder = placeholderImage(placeholderResource);
    if (m_hint != placeholder.size()) {
        m_hint = placeholder.size();
        updateGeometry();
    }
    display(placeholder, true);
    // Anything but a web address keeps the placeholder: no local file is read because the
    // shop named it.
    const bool loadable = ImageLoader::checkLoadable(address);
    watchAncestors(loadable);
    // A view that is already near (a reused cell) shows a picture of the memory cache at once.
    if (loadable)
        checkLoad();
}

void ImageView::setImage(const QImage &image)
{
    ++m_generation;
    m_address = QUrl();
    m_requestedPixels = QSize();
    watchAncestors(false);
    const QSize hint = image.deviceIndependentSize().toSize();
    if (m_hint != hint) {
        m_hint = hint;
        updateGeometry();
    }
    display(image, false);
}

void ImageView::display(const QImage &image, bool placeholder)
{
    m_image = image;
    m_showingPlaceholder = placeholder;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    if (isLoadRequested()) {
        // Asked for again, fitted the new way.
        m_requestedPixels = QSize(0, 0);
        scheduleCheck();
    }
    update();
}

void ImageView::setCornerRadius(qreal radius)
{
    m_cornerRadius = std::max<qreal>(0, radius);
    update();
}

QSize ImageView::sizeHint() const
{
    return m_hint.isValid() ? m_hint : QSize(0, 0);
}

QSize ImageView::pixelSize() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qCeil(width() * ratio), qCeil(height() * ratio));
}

bool ImageView::isNearViewport() const
{
    if (!isVisible())
        return false;
    // Children are clipped to their parents: follow the view's rectangle up to the window,
    // cut at each level to the parent's rectangle grown by its own size on every side.
    QRect area = rect();
    const QWidget *widget = this;
    while (!widget->isWindow() && widget->parentWidget()) {
        area.translate(widget->pos());
        widget = widget->parentWidget();
        const QRect bounds = widget->rect();
        area &=
            bounds.adjusted(-bounds.width(), -bounds.height(), bounds.width(), bounds.height());
        if (area.isEmpty())
            return false;
    }
    return true;
}

void ImageView::watchAncestors(bool on)
{
    m_ancestorsChanged = false;
    for (const QPointer<QWidget> &ancestor : std::as_const(m_watched)) {
        if (ancestor)
            ancestor->removeEventFilter(this);
    }
    m_watched.clear();
    if (!on)
        return;
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watched.append(ancestor);
        if (ancestor->isWindow())
            break;
    }
}

void ImageView::scheduleCheck()
{
    if (m_checkScheduled || !ImageLoader::isLoadable(m_address))
        return;
    m_checkScheduled = true;
    QMetaObject::invokeMethod(this, &ImageView::checkLoad, Qt::QueuedConnection);
}

void ImageView::checkLoad()
{
    m_checkScheduled = false;
    if (!ImageLoader::isLoadable(m_address))
        return;
    if (m_ancestorsChanged && !isLoadRequested())
        watchAncestors(true);
    if (!isVisible())
        return;
    const QSize pixels = pixelSize();
    if (pixels.isEmpty() || pixels == m_requestedPixels)
        return;
    // The first time the view must come near; afterwards a new size asks again at once.
    if (!isLoadRequested() && !isNearViewport())
        return;
    m_requestedPixels = pixels;
    watchAncestors(false);
    const quint64 generation = m_generation;
    ImageLoader::instance().load(m_address, pixels, aspectOf(m_mode), this,
                                 [this, generation, pixels](const QImage &image) {
                                     if (generation != m_generation ||
                                         pixels != m_requestedPixels || image.isNull())
                                         return;
                                     display(image, false);
                                     emit imageLoaded();
                                 });
}

bool ImageView::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ParentChange)
        m_ancestorsChanged = true;
    // Once asked for, only a new size asks again.
    if (type == QEvent::Resize || type == QEvent::Show ||
        (!isLoadRequested() && mayBringNear(type)))
        scheduleCheck();
    return QWidget::event(event);
}

bool ImageView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        m_ancestorsChanged = true; // an enclosing widget moved elsewhere: follow the new chain
    if (mayBringNear(event->type()))
        scheduleCheck();
    return QWidget::eventFilter(watched, event);
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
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
    const QSizeF picture = m_image.size();
    QSizeF size = bounds.size();
    switch (m_mode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::AspectFit:
        size = picture.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        size = picture.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    }
    // Whole logical pixels, so that a picture decoded at the shown size is drawn one to one.
    const QPointF corner = bounds.center() - QPointF(size.width() / 2, size.height() / 2);
    const QRectF target(QPointF(std::round(corner.x()), std::round(corner.y())), size);
    painter.drawImage(target, m_image, QRectF(m_image.rect()));
}

} // namespace platform
