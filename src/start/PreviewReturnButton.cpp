#include "PreviewReturnButton.h"

#include <platform/FlatLook.h>

#include <platform/IconFont.h>
#include <platform/NavigationBar.h>
#include <platform/SideMenuController.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QChildEvent>
#include <QEvent>
#include <QMetaObject>

#include <algorithm>

namespace {

// The side menu controllers of a screen, the screen itself included.
QList<platform::SideMenuController *> sideMenusOf(platform::ViewController *screen)
{
    if (!screen)
        return {};
    QList<platform::SideMenuController *> menus =
        screen->findChildren<platform::SideMenuController *>();
    if (auto *own = qobject_cast<platform::SideMenuController *>(screen))
        menus.append(own);
    return menus;
}

// The runs of the bar's width, as [left, right), that none of its shown items (buttons, title,
// badges) covers: the first from the left that is wide enough, else the widest.
std::pair<int, int> freeRoom(const platform::NavigationBar *bar, const QWidget *except, int needed)
{
    QList<QRect> taken;
    for (const QWidget *item : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (item != except && item->isVisibleTo(bar))
            taken.append(item->geometry());
    }
    std::sort(taken.begin(), taken.end(),
              [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    QList<std::pair<int, int>> runs;
    int start = 0;
    for (const QRect &r : std::as_const(taken)) {
        if (r.left() > start)
            runs.append({start, r.left()});
        start = std::max(start, r.right() + 1);
    }
    if (bar->width() > start)
        runs.append({start, bar->width()});
    const auto width = [](const std::pair<int, int> &run) { return run.second - run.first; };
    for (const auto &run : std::as_const(runs)) {
        if (width(run) >= needed)
            return run;
    }
    const auto widest =
        std::max_element(runs.cbegin(), runs.cend(),
                         [&](const auto &a, const auto &b) { return width(a) < width(b); });
    return widest == runs.cend() ? std::pair<int, int>{0, 0} : *widest;
}

} // namespace

PreviewReturnButton::PreviewReturnButton(platform::ViewController *previewScreen)
    : QToolButton(previewScreen ? previewScreen->window() : nullptr)
    , m_window(parentWidget())
    , m_preview(previewScreen)
    , m_windowObject(parentWidget())
{
    setObjectName(QStringLiteral("previewReturn"));
    setToolTip(QStringLiteral("بازگشت به پیش‌نمایش"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(platform::IconFont::font(14));
    setText(platform::IconFont::glyph(QStringLiteral("fa-sliders")));
    setFixedSize(Size, Size);
    platform::FlatLook round;
    round.background = QColor(33, 33, 33, 170);
    round.pressedBackground = QColor(33, 33, 33, 230);
    round.title = Qt::white;
    round.radius = Size / 2;
    round.applyTo(this);
    if (m_window) {
        m_window->installEventFilter(this);
        for (QWidget *child : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != this)
                child->installEventFilter(this);
        }
    }
    watchTopScreen();
    place();
    placeLater();
}

void PreviewReturnButton::watch(QWidget *widget)
{
    if (widget && widget != this)
        widget->installEventFilter(this);
}

bool PreviewReturnButton::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // A screen presented on the window, or an item added to the bar.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if ((watched == m_windowObject || watched == m_bar.data()) && child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        placeLater();
        break;
    }
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        // A screen presented later goes on top, when it is added or when it is raised (which
        // may come later, after its transition); a bar lays its items out again.
        placeLater();
        break;
    default:
        break;
    }
    return QToolButton::eventFilter(watched, event);
}

void PreviewReturnButton::placeLater()
{
    raise();
    if (m_placePending)
        return;
    m_placePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placePending = false;
            watchTopScreen();
            place();
        },
        Qt::QueuedConnection);
}

void PreviewReturnButton::watchTopScreen()
{
    platform::ViewController *screen = topScreen();
    const QList<platform::NavigationBar *> bars =
        screen ? screen->findChildren<platform::NavigationBar *>()
               : QList<platform::NavigationBar *>();
    // Every bar of the screen on top, shown or not: a bar that hides while its page scrolls
    // says so when it comes back.
    m_bars.removeAll(nullptr);
    for (platform::NavigationBar *bar : bars) {
        if (!m_bars.contains(bar)) {
            m_bars.append(bar);
            watch(bar);
        }
    }
    platform::NavigationBar *top = nullptr;
    for (platform::NavigationBar *bar : bars) {
        if (bar->isVisible() &&
            (!top || bar->mapTo(m_window, QPoint()).y() < top->mapTo(m_window, QPoint()).y()))
            top = bar;
    }
    if (top != m_bar) {
        if (m_bar) {
            for (QWidget *item : m_bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                item->removeEventFilter(this);
            m_bar->setLeftClearance(0);
        }
        m_bar = top;
        if (top) {
            for (QWidget *item : top->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                watch(item);
        }
    }
    m_barHidden = !top && !bars.isEmpty();
    for (platform::SideMenuController *menu : sideMenusOf(screen)) {
        connect(menu, &platform::SideMenuController::sideViewVisibilityChanged, this,
                &PreviewReturnButton::placeLater, Qt::UniqueConnection);
    }
}

platform::ViewController *PreviewReturnButton::topScreen() const
{
    platform::ViewController *screen = m_preview;
    while (screen && screen->presentedViewController())
        screen = screen->presentedViewController();
    return screen == m_preview ? nullptr : screen;
}

bool PreviewReturnButton::sideMenuOpen() const
{
    const QList<platform::SideMenuController *> menus = sideMenusOf(topScreen());
    return std::any_of(menus.cbegin(), menus.cend(), [](const platform::SideMenuController *m) {
        return m->isVisible() && (m->isLeftViewVisible() || m->isRightViewVisible());
    });
}

void PreviewReturnButton::place()
{
    if (!m_window)
        return;
    // An open side menu is the customer's: nothing lies over it. A bar that gives its room
    // to the page takes the handle with it.
    if (sideMenuOpen() || m_barHidden) {
        hide();
        return;
    }
    // Without a bar it sits at the corner of the app's column (the whole window on a phone,
    // the centred column in a wide window).
    QWidget *column = platform::Window::columnOf(m_window);
    QPoint at = column && column != m_window.data() ? column->mapTo(m_window, QPoint(Gap, Gap))
                                                    : QPoint(Gap, Gap);
    if (m_bar && m_bar->isVisible()) {
        // The bar's title keeps clear of the handle's room, however long it is.
        m_bar->setLeftClearance(Size + 2 * Gap);
        const auto [left, right] = freeRoom(m_bar, this, Size + 2 * Gap);
        const int x = right - left >= Size + 2 * Gap ? left + Gap : (left + right - Size) / 2;
        at = m_bar->mapTo(m_window, QPoint(x, (m_bar->height() - Size) / 2));
    }
    move(at);
    show();
    raise();
}
