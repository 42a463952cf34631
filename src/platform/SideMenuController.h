#pragma once

#include "ViewController.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace platform {

// A screen with the page content and a menu on either side. The right menu slides in from the
// right edge and the left one from the left; while one is open a cover lies over the page and
// a tap on it closes the menu. A drag from an edge opens the menu of that side.
// State changes at once; the slide is only drawn.
class SideMenuController : public ViewController
{
    Q_OBJECT
public:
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
    // The colour over the page while that menu is open.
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

    void setSwipeGestureEnabled(bool enabled);
    [[nodiscard]] bool isSwipeGestureEnabled() const { return m_swipeEnabled; }

    // The cover over the page (for tests: a click on it closes the open menu).
    [[nodiscard]] QWidget *coverView() const;

signals:
    void sideViewVisibilityChanged();

protected:
    virtual void leftViewWillLayoutSubviewsWithSize(QSize /*size*/) {}
    virtual void rightViewWillLayoutSubviewsWithSize(QSize /*size*/) {}

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    [[nodiscard]] QList<ViewController *> visibleChildViewControllers() const override;

private:
    struct Side
    {
        QWidget *container = nullptr; // at the edge; the view fills it
        QPointer<QWidget> view;
        int width = -1; // -1: the default width
        QColor coverColor{0, 0, 0, 0};
        bool open = false;
    };

    void setSideView(Side &side, QWidget *view);
    void setOpen(Side &side, bool open);
    [[nodiscard]] int widthOf(const Side &side) const;
    void relayout();

    QPointer<QWidget> m_root;
    QWidget *m_cover;
    Side m_left;
    Side m_right;
    bool m_swipeEnabled = true;
    QPoint m_dragStart;
    bool m_dragFromLeft = false;
    bool m_dragFromRight = false;
};

} // namespace platform
