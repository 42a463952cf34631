#include "SideMenuController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A press this close to an edge of the page may start a drag that opens that side's menu.
constexpr int EdgeWidth = 20;
// How far the drag has to go inward to open the menu.
constexpr int OpenDistance = 40;
constexpr int DefaultMargin = 44;
constexpr int DefaultMaxWidth = 300;

// The colour over the page while a menu is open; a tap on it closes the menu.
class Cover final : public QWidget
{
public:
    explicit Cover(QWidget *parent)
        : QWidget(parent)
    {
    }

    std::function<void()> onTap;
    QColor color;

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        if (color.isValid() && color.alpha() > 0)
            QPainter(this).fillRect(rect(), color);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onTap) {
            onTap();
        }
    }
};

} // namespace

SideMenuController::SideMenuController(QWidget *parent)
    : ViewController(parent)
    , m_cover(new Cover(this))
{
    m_cover->hide();
    static_cast<Cover *>(m_cover)->onTap = [this] { hideSideViews(); };
    m_left.container = new QWidget(this);
    m_right.container = new QWidget(this);
    m_left.container->hide();
    m_right.container->hide();
    qApp->installEventFilter(this);
}

SideMenuController::~SideMenuController()
{
    qApp->removeEventFilter(this);
}

void SideMenuController::setRootView(QWidget *view)
{
    if (view == m_root)
        return;
    QPointer<QWidget> old = m_root;
    m_root = view;
    if (view) {
        view->setParent(this);
        view->show();
        view->lower();
    }
    if (old) {
        old->hide();
        old->deleteLater();
    }
    if (auto *vc = qobject_cast<ViewController *>(view)) {
        vc->loadViewIfNeeded();
        if (isAppeared())
            transition(nullptr, vc, {});
    }
    relayout();
}

void SideMenuController::setSideView(Side &side, QWidget *view)
{
    if (view == side.view)
        return;
    QPointer<QWidget> old = side.view;
    side.view = view;
    if (view) {
        view->setParent(side.container);
        view->show();
        if (auto *vc = qobject_cast<ViewController *>(view))
            vc->loadViewIfNeeded();
    }
    if (old) {
        auto *oldVc = qobject_cast<ViewController *>(old.data());
        if (oldVc && side.open && isAppeared())
            transition(oldVc, nullptr, [old] { old->hide(); });
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    if (auto *vc = qobject_cast<ViewController *>(view); vc && side.open && isAppeared())
        transition(nullptr, vc, {});
    if (!view && side.open)
        setOpen(side, false);
    relayout();
}

void SideMenuController::setLeftView(QWidget *view)
{
    setSideView(m_left, view);
}

void SideMenuController::setRightView(QWidget *view)
{
    setSideView(m_right, view);
}

void SideMenuController::setLeftViewWidth(int width)
{
    m_left.width = width;
    relayout();
}

void SideMenuController::setRightViewWidth(int width)
{
    m_right.width = width;
    relayout();
}

void SideMenuController::setLeftViewCoverColor(const QColor &color)
{
    m_left.coverColor = color;
    relayout();
}

void SideMenuController::setRightViewCoverColor(const QColor &color)
{
    m_right.coverColor = color;
    relayout();
}

void SideMenuController::showLeftView()
{
    setOpen(m_left, true);
}

void SideMenuController::hideLeftView()
{
    setOpen(m_left, false);
}

void SideMenuController::toggleLeftView()
{
    setOpen(m_left, !m_left.open);
}

void SideMenuController::showRightView()
{
    setOpen(m_right, true);
}

void SideMenuController::hideRightView()
{
    setOpen(m_right, false);
}

void SideMenuController::toggleRightView()
{
    setOpen(m_right, !m_right.open);
}

void SideMenuController::hideSideViews()
{
    QPointer<SideMenuController> self(this);
    setOpen(m_left, false);
    if (self)
        setOpen(m_right, false);
}

void SideMenuController::setSwipeGestureEnabled(bool enabled)
{
    m_swipeEnabled = enabled;
}

QWidget *SideMenuController::coverView() const
{
    return m_cover;
}

void SideMenuController::setOpen(Side &side, bool open)
{
    if (open && !side.view)
        return; // nothing to show on that side
    if (side.open == open)
        return;
    // One menu at a time: opening a side closes the other.
    Side &other = &side == &m_left ? m_right : m_left;
    QPointer<SideMenuController> self(this);
    if (open && other.open)
        setOpen(other, false);
    if (!self)
        return;

    side.open = open;
    auto *vc = qobject_cast<ViewController *>(side.view.data());
    const auto swap = [this] { relayout(); };
    if (vc && isAppeared())
        transition(open ? nullptr : vc, open ? vc : nullptr, swap);
    else
        swap();
    if (self)
        emit sideViewVisibilityChanged();
}

int SideMenuController::widthOf(const Side &side) const
{
    if (side.width >= 0)
        return side.width;
    return std::max(0, std::min(width() - DefaultMargin, DefaultMaxWidth));
}

void SideMenuController::relayout()
{
    const QRect all = rect();
    if (m_root)
        m_root->setGeometry(all);

    const Side *open = m_left.open ? &m_left : (m_right.open ? &m_right : nullptr);
    auto *cover = static_cast<Cover *>(m_cover);
    cover->color = open ? open->coverColor : QColor();
    cover->setGeometry(all);
    cover->setVisible(open != nullptr);
    if (open)
        cover->raise();
    cover->update();

    const auto place = [this, &all](Side &side, bool left) {
        const int w = std::min(widthOf(side), all.width());
        const QSize size(w, all.height());
        side.container->setGeometry(left ? QRect(QPoint(0, 0), size)
                                         : QRect(QPoint(all.width() - w, 0), size));
        if (side.view) {
            side.view->setGeometry(QRect(QPoint(0, 0), size));
            if (left)
                leftViewWillLayoutSubviewsWithSize(size);
            else
                rightViewWillLayoutSubviewsWithSize(size);
        }
        side.container->setVisible(side.open && side.view);
        if (side.open)
            side.container->raise();
    };
    place(m_left, true);
    place(m_right, false);
}

QList<ViewController *> SideMenuController::visibleChildViewControllers() const
{
    QList<ViewController *> out;
    if (auto *vc = qobject_cast<ViewController *>(m_root.data()))
        out.append(vc);
    for (const Side *side : {&m_left, &m_right}) {
        if (auto *vc = qobject_cast<ViewController *>(side->view.data()); vc && side->open)
            out.append(vc);
    }
    return out;
}

void SideMenuController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    relayout();
}

bool SideMenuController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return ViewController::eventFilter(watched, event);
    }
    // A drag that starts at an edge of the page opens the menu of that side. The events go on
    // to whatever they were meant for.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || !m_swipeEnabled || !isVisible() || !m_root ||
        (target != m_root && !m_root->isAncestorOf(target))) {
        return false;
    }
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pos = mapFromGlobal(mouse->globalPosition().toPoint());
    switch (type) {
    case QEvent::MouseButtonPress:
        m_dragStart = pos;
        m_dragFromLeft = mouse->button() == Qt::LeftButton && !m_left.open && !m_right.open &&
                         m_left.view && pos.x() < EdgeWidth;
        m_dragFromRight = mouse->button() == Qt::LeftButton && !m_left.open && !m_right.open &&
                          m_right.view && pos.x() >= width() - EdgeWidth;
        break;
    case QEvent::MouseMove: {
        const int dx = pos.x() - m_dragStart.x();
        const int dy = pos.y() - m_dragStart.y();
        if (m_dragFromLeft && dx >= OpenDistance && dx > std::abs(dy)) {
            m_dragFromLeft = false;
            showLeftView();
        } else if (m_dragFromRight && -dx >= OpenDistance && -dx > std::abs(dy)) {
            m_dragFromRight = false;
            showRightView();
        }
        break;
    }
    default:
        m_dragFromLeft = false;
        m_dragFromRight = false;
        break;
    }
    return false;
}

} // namespace platform
