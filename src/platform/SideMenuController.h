#pragma once

#include "ViewController.h"

#include <QColor>
#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>

class QMouseEvent;

namespace platform {

class Timer;

// A screen with the page content and a menu on either side. The left menu belongs to the
// leading side and the right menu to the trailing side, so in right-to-left layout (where the
// bar puts its left items on the right) the left menu slides in from the right edge and the
// right menu from the left edge. While a menu is open its cover colour lies over the page at
// about 40 % of its opacity, so the page stays visible, and a tap on it closes the menu.
// State changes at once (the appearance calls included); the slide in and out is drawn over
// SlideMs.
//
// Swipes: a press within EdgeWidth of the edge of a closed menu belongs to the menu, not to
// the page under the finger. The controller watches the mouse events of its window before any
// widget (or a scroller on a widget) sees them, and holds such a press back: a drag inward
// opens the menu and the page never sees that press, its moves or its release; a drag that
// turns out vertical, or a release without a drag, hands the held press (and what followed)
// on to the page as it came, so scrolling and taps at the edge still work. While a menu is
// open, a horizontal swipe towards its edge closes it.
class SideMenuController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int EdgeWidth = 20;
    // How far a swipe must go to open or close a menu.
    static constexpr int SwipeDistance = 40;
    static constexpr int SlideMs = 250;
    // The share of the cover colour's opacity drawn over the page.
    static constexpr qreal CoverOpacity = 0.4;

    explicit SideMenuController(QWidget *parent = nullptr);
    ~SideMenuController() override;

    // The page content; ownership taken.
    void setRootView(QWidget *view);
    [[nodiscard]] QWidget *rootView() const { return m_root; }
    // Ownership taken. Width: min(width - 44, 300) unless set below.
    void setLeftView(QWidget *view);
    void setRightView(QWidget *view);
    [[nodiscard]] QWidget *leftView() const { return m_left.view; }
    [[nodiscard]] QWidget *rightView() const { return m_right.view; }
    void setLeftViewWidth(int width);
    void setRightViewWidth(int width);
    // The colour over the page while that menu is open (drawn at CoverOpacity of its own).
    void setLeftViewCoverColor(const QColor &color);
    void setRightViewCoverColor(const QColor &color);

    void showLeftView();
    void hideLeftView();
    void toggleLeftView();
    [[nodiscard]] bool isLeftViewVisible() const { return m_left.open; }
    void showRightView();
    void hideRightView();
    void toggleRightView();
    [[nodiscard]] bool isRightViewVisible() const { return m_right.open; }
    void hideSideViews();
    // True when the left menu sits at the right edge (right-to-left layout).
    [[nodiscard]] bool isLeftViewAtRightEdge() const { return isRightToLeft(); }

    void setSwipeGestureEnabled(bool enabled);
    [[nodiscard]] bool isSwipeGestureEnabled() const { return m_swipeEnabled; }

    // The cover over the page (for tests: a click on it closes the open menu).
    [[nodiscard]] QWidget *coverView() const;
    // True while a menu slides in or out.
    [[nodiscard]] bool isSliding() const;

signals:
    void sideViewVisibilityChanged();

protected:
    virtual void leftViewWillLayoutSubviewsWithSize(QSize /*size*/) {}
    virtual void rightViewWillLayoutSubviewsWithSize(QSize /*size*/) {}

    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    [[nodiscard]] QList<ViewController *> visibleChildViewControllers() const override;

private:
    struct Side
    {
        QWidget *container = nullptr; // at the edge; the view fills it
        QPointer<QWidget> view;
        int width = -1; // -1: the default width
        QColor coverColor{0, 0, 0, 0};
        bool open = false;
        qreal shown = 0; // how far the menu is drawn in: 0 closed, 1 open
    };
    // A mouse press at the edge of a closed menu, held back until the drag says what it is.
    struct EdgePress
    {
        Side *side = nullptr;
        QPoint start;             // in this controller
        QPointer<QObject> target; // the window or widget it was meant for
        std::unique_ptr<QMouseEvent> press;
        bool opened = false;
    };

    void setSideView(Side &side, QWidget *view);
    void setOpen(Side &side, bool open);
    [[nodiscard]] int widthOf(const Side &side) const;
    [[nodiscard]] bool atRightEdge(const Side &side) const;
    void relayout();
    void step();
    // An open menu has the keys, as it has the taps; the page gets them back when it closes.
    void takeKeys(const Side &side);
    void giveKeysBack(const Side &side);
    [[nodiscard]] bool mouseEvent(QObject *watched, QMouseEvent *event, bool fromWindow);
    [[nodiscard]] bool ownsPoint(const QPoint &global) const;
    void handBack(QMouseEvent *event);

    QPointer<QWidget> m_root;
    QPointer<QWidget> m_keysBefore; // what had the keys on the page when a menu opened
    QWidget *m_cover;
    Side m_left;
    Side m_right;
    Timer *m_slide;
    bool m_swipeEnabled = true;
    std::unique_ptr<EdgePress> m_edge;
    // A swipe on an open menu: where it started and which menu it may close.
    Side *m_closing = nullptr;
    QPoint m_closeStart;
    bool m_windowSequence = false; // a press seen on the window is in progress
    bool m_handingBack = false;
    // The last event watched on a widget (a parent gets the same event again).
    QEvent::Type m_lastWidgetEvent = QEvent::None;
    quint64 m_lastWidgetTimestamp = 0;
};

} // namespace platform
