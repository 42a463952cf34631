#pragma once

#include "ViewController.h"

#include <QColor>
#include <QFont>

class QStackedWidget;

namespace platform {

class BarButtonItem;
class NavigationBar;

// A stack of screens under a navigation bar. Only the top screen is shown; the bar shows its
// title and items and follows their changes. Screens handed in become the controller's;
// screens that leave the stack are deleted later.
class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController *root = nullptr, QWidget *parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController *vc);
    void popViewController();
    void popToRootViewController();
    void setViewControllers(const QList<ViewController *> &screens);
    [[nodiscard]] QList<ViewController *> viewControllers() const;
    [[nodiscard]] ViewController *topViewController() const;

    [[nodiscard]] NavigationBar *navigationBar() const { return m_bar; }
    void setNavigationBarHidden(bool hidden);
    [[nodiscard]] bool isNavigationBarHidden() const { return m_barHidden; }

    void setBarBackgroundColor(const QColor &color);
    void setBarTitleColor(const QColor &color);
    void setBarTitleFont(const QFont &font);
    void setBarItemColor(const QColor &color);
    void setBarItemFont(const QFont &font);

    // The title the back button shows when the screen below names none.
    static inline const QString DefaultBackTitle = QStringLiteral("بازگشت");

protected:
    [[nodiscard]] QList<ViewController *> visibleChildViewControllers() const override;

private:
    void adopt(ViewController *vc);
    void release(ViewController *vc);
    void showTop();
    void refreshBar();
    void prune();

    NavigationBar *m_bar = nullptr;
    QStackedWidget *m_stackWidget = nullptr;
    QList<QPointer<ViewController>> m_stack;
    BarButtonItem *m_backItem = nullptr;
    bool m_barHidden = false;
};

} // namespace platform
