#include "SlideShow.h"

#include "KineticScroll.h"
#include "Timer.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// Frames of the slide drawn during a transition.
constexpr int TransitionSteps = 10;
// A horizontal drag this long changes the picture.
constexpr int SwipeDistance = 30;
// Eighths of a degree in one notch of the wheel.
constexpr int WheelNotch = 120;

} // namespace

SlideShow::SlideShow(QWidget *parent)
    : QWidget(parent)
    , m_current(new ImageView(this))
    , m_incoming(new ImageView(this))
    , m_changeTimer(new Timer(this))
    , m_transitionTimer(new Timer(this))
{
    m_incoming->hide();
    m_changeTimer->onTimeout = [this] {
        m_waitingForStart = false;
        next();
    };
    m_transitionTimer->onTimeout = [this] {
        ++m_step;
        placeViews(std::min(1.0, qreal(m_step) / TransitionSteps));
        if (m_step >= TransitionSteps)
            endTransition();
    };
    setContentMode(ImageView::ContentMode::ScaleToFill);
}

SlideShow::~SlideShow() = default;

void SlideShow::setImageAddresses(const QList<QUrl> &addresses)
{
    m_addresses = addresses;
    m_index = 0;
    m_transitionTimer->stop();
    m_progress = 1.0;
    m_incoming->hide();
    if (m_addresses.isEmpty())
        m_current->setImage(QUrl());
    else
        m_current->setImage(m_addresses.first());
    placeViews(1.0);
}

void SlideShow::setSlideshowInterval(int ms)
{
    m_interval = std::max(0, ms);
}

void SlideShow::setInitialDelay(int ms)
{
    m_initialDelay = std::max(0, ms);
}

void SlideShow::setTransitionDuration(int ms)
{
    m_transition = std::max(0, ms);
}

void SlideShow::setContentMode(ImageView::ContentMode mode)
{
    m_current->setContentMode(mode);
    m_incoming->setContentMode(mode);
}

void SlideShow::start()
{
    if (m_running)
        return;
    m_running = true;
    m_waitingForStart = true;
    m_changeTimer->start(m_initialDelay, false);
}

void SlideShow::stop()
{
    m_running = false;
    m_waitingForStart = false;
    m_changeTimer->stop();
}

void SlideShow::next()
{
    if (count() < 2)
        return;
    showIndex((m_index + 1) % count(), 1);
}

void SlideShow::previous()
{
    if (count() < 2)
        return;
    showIndex((m_index + count() - 1) % count(), -1);
}

void SlideShow::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    if (m_transitionTimer->isActive())
        endTransition();
    m_index = index;
    m_current->setImage(m_addresses.at(index));
    placeViews(1.0);
}

void SlideShow::tap()
{
    if (onTap && count() > 0)
        onTap(m_index);
}

void SlideShow::showIndex(int index, int direction)
{
    // A change during a transition finishes the running one first.
    if (m_transitionTimer->isActive())
        endTransition();
    if (!m_waitingForStart)
        m_changeTimer->stop(); // the running show starts counting again after this change
    if (onWillShow)
        onWillShow(index, direction);
    m_index = index;
    m_direction = direction;
    m_incoming->setImage(m_addresses.at(index));
    m_incoming->show();
    m_step = 0;
    if (m_transition > 0) {
        placeViews(0.0);
        // Steps of a tenth: the last one lands at the end of the transition.
        m_transitionTimer->start(std::max(1, m_transition / TransitionSteps), true);
    } else {
        endTransition();
    }
}

void SlideShow::endTransition()
{
    m_transitionTimer->stop();
    std::swap(m_current, m_incoming);
    m_incoming->hide();
    m_step = TransitionSteps;
    placeViews(1.0);
    // The next change comes one interval after the slide has settled.
    if (m_running && !m_waitingForStart)
        m_changeTimer->start(m_interval, false);
    if (onDidShow)
        onDidShow(m_index, m_direction);
}

void SlideShow::placeViews(qreal progress)
{
    m_progress = progress;
    const QRect all = rect();
    if (!m_incoming->isVisible() || progress >= 1.0) {
        m_current->setGeometry(all);
        return;
    }
    // The new picture comes in from the side the customer would swipe it from; in a
    // right-to-left show "next" enters from the left.
    const int sign = (isRightToLeft() ? -1 : 1) * m_direction;
    const int shift = int(std::lround(all.width() * progress));
    m_current->setGeometry(all.translated(-sign * shift, 0));
    m_incoming->setGeometry(all.translated(sign * (all.width() - shift), 0));
}

void SlideShow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeViews(m_progress);
}

void SlideShow::mousePressEvent(QMouseEvent *event)
{
    m_press.press(event);
}

void SlideShow::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void SlideShow::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<QPoint> moved = m_press.release(event);
    if (!moved)
        return;
    const QPoint delta = *moved;
    if (std::abs(delta.x()) >= SwipeDistance && std::abs(delta.x()) > std::abs(delta.y())) {
        // A swipe drags the picture: towards the reading end brings the next one.
        const bool towardsStart = isRightToLeft() ? delta.x() > 0 : delta.x() < 0;
        if (towardsStart)
            next();
        else
            previous();
        return;
    }
    if (PressTracker::isTap(delta))
        tap();
}

void SlideShow::wheelEvent(QWheelEvent *event)
{
    // On a page that scrolls the plain wheel scrolls the page; a tilt (or Shift) turns the
    // pictures.
    if (KineticScroll::wheelScrollsPage(this, event)) {
        m_wheelTurn = 0;
        event->ignore();
        return;
    }
    const int forward = KineticScroll::wheelTowardsRowEnd(event, isRightToLeft());
    const int target = m_index + (forward > 0 ? 1 : -1);
    if (forward == 0 || target < 0 || target >= count()) {
        m_wheelTurn = 0;
        event->ignore(); // the page around the show scrolls
        return;
    }
    // A fine wheel (a touchpad) turns by parts of a notch: a whole notch changes the picture.
    if ((m_wheelTurn > 0) != (forward > 0))
        m_wheelTurn = 0;
    m_wheelTurn += forward;
    if (std::abs(m_wheelTurn) >= WheelNotch) {
        m_wheelTurn = 0;
        showIndex(target, forward > 0 ? 1 : -1);
    }
    event->accept();
}

} // namespace platform
