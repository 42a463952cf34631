/*
 * Animates a turning arc: a Timer fires every kFrameMs and step() advances one frame counter, from
 * which paintEvent derives both the rotation and, in style 1, the arc's length. The spinner
 * watches its parent's resize events and keeps its own geometry equal to the parent's rect until
 * its owner moves or resizes it. startAnimating and stopAnimating show and hide it together with
 * the timer.
 */
#include "Spinner.h"

#include "Timer.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace platform {

namespace {
constexpr int kFrameMs = 33;
constexpr int kFramesPerTurn = 36;   // one turn a little over a second
constexpr int kFramesPerBreath = 90; // style 1: grow and shrink once in three seconds
} // namespace

Spinner::Spinner(QWidget *parent)
    : QWidget(parent)
    , m_timer(new Timer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->onTimeout = [this] { step(); };
    hide();
    // Lets eventFilter see the parent's resizes so the cover can follow its size.
    if (parent)
        parent->installEventFilter(this);
    coverParentIfUnplaced();
}

void Spinner::startAnimating()
{
    if (!m_timer->isActive())
        m_timer->start(kFrameMs, true);
    coverParentIfUnplaced();
    show();
    // Raised so it draws above siblings added after it.
    raise();
}

void Spinner::coverParentIfUnplaced()
{
    // A spinner its owner has placed (by hand or in a layout) keeps that place.
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // WA_Moved and WA_Resized are also set by the spinner's own setGeometry, so a geometry still
    // equal to m_coverGeometry counts as unplaced and keeps following the parent.
    const bool placed = testAttribute(Qt::WA_Moved) || testAttribute(Qt::WA_Resized);
    if (placed && geometry() != m_coverGeometry)
        return;
    m_coverGeometry = parent->rect();
    setGeometry(m_coverGeometry);
}

bool Spinner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        coverParentIfUnplaced();
    return QWidget::eventFilter(watched, event);
}

void Spinner::stopAnimating()
{
    m_timer->stop();
    hide();
}

bool Spinner::isAnimating() const
{
    return m_timer->isActive();
}

void Spinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void Spinner::setCircleSize(int size)
{
    m_circleSize = std::max(1, size);
    updateGeometry();
    update();
}

void Spinner::setStyle(int style)
{
    m_style = style;
    update();
}

QSize Spinner::sizeHint() const
{
    const int side = m_circleSize + 4;
    return {side, side};
}

void Spinner::step()
{
    // Wraps at 36 × 90 = 3240 frames, a common multiple of both cycles, so neither the turn nor
    // the breath jumps at the wrap.
    m_frame = (m_frame + 1) % (kFramesPerTurn * kFramesPerBreath);
    update();
}

void Spinner::paintEvent(QPaintEvent *)
{
    const qreal lineWidth = std::max(2.0, m_circleSize / 10.0);
    // The stroke's width is subtracted so the whole arc fits inside the widget; at the default
    // size 25 the line is 2.5 wide.
    const qreal diameter = std::min<qreal>(m_circleSize, std::min(width(), height()) - lineWidth);
    if (diameter <= 0)
        return;
    const QRectF circle((width() - diameter) / 2.0, (height() - diameter) / 2.0, diameter,
                        diameter);

    // Angles in sixteenths of a degree, clockwise (negative) as the arc turns.
    const int turn = (m_frame % kFramesPerTurn) * 360 / kFramesPerTurn;
    int span = 270;
    if (m_style == 1) {
        const qreal phase = qreal(m_frame % kFramesPerBreath) / kFramesPerBreath;
        // Phase 0 gives a 30° arc, and phase 0.5 (frame 45 of 90) gives 30 + 240 = 270°.
        span = 30 + int(240 * (0.5 - 0.5 * qCos(2 * M_PI * phase)));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(circle, -turn * 16, span * 16);
}

} // namespace platform
