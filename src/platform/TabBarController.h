#pragma once

#include "ViewController.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>

class QStackedWidget;

namespace platform {

// What the tab bar shows for one screen: a title under a glyph of the icon font.
class TabBarItem final : public QObject
{
    Q_OBJECT
public:
    explicit TabBarItem(QObject *parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);
    // A glyph of the icon font (IconFont::glyph), drawn above the title.
    [[nodiscard]] QString glyph() const { return m_glyph; }
    void setGlyph(const QString &glyph);
    // The title font of this item (unset: the bar's default title font).
    [[nodiscard]] QFont titleFont() const { return m_titleFont; }
    [[nodiscard]] bool hasTitleFont() const { return m_hasTitleFont; }
    void setTitleFont(const QFont &font);

signals:
    void changed();

private:
    QString m_title;
    QString m_glyph;
    QFont m_titleFont;
    bool m_hasTitleFont = false;
};

// The bar at the bottom of a tab bar controller: one item per screen, side by side (the first
// on the leading side, which is the right in right-to-left layout), the selected one in the
// selected tint. A tap on an item reports its index.
class TabBar final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 49;
    static constexpr int GlyphPointSize = 20;
    static constexpr int DefaultTitlePointSize = 10;

    explicit TabBar(QWidget *parent = nullptr);

    void setItems(const QList<TabBarItem *> &items);
    [[nodiscard]] QList<TabBarItem *> items() const;
    [[nodiscard]] int count() const { return int(m_items.size()); }

    // -1 when there are no items.
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

    // Drawn over the background colour, stretched to the bar.
    void setBackgroundImage(const QImage &image);
    [[nodiscard]] QImage backgroundImage() const { return m_backgroundImage; }
    void setBackgroundColor(const QColor &color);
    [[nodiscard]] QColor backgroundColor() const { return m_background; }
    void setSelectedTintColor(const QColor &color);
    [[nodiscard]] QColor selectedTintColor() const { return m_selectedTint; }
    void setUnselectedTintColor(const QColor &color);
    [[nodiscard]] QColor unselectedTintColor() const { return m_unselectedTint; }

    // The colour and the title font the item at the index is drawn with.
    [[nodiscard]] QColor tintOfItem(int index) const;
    [[nodiscard]] QFont titleFontOfItem(int index) const;
    // Where the item at the index is drawn, in bar coordinates (empty when out of range).
    [[nodiscard]] QRect itemRect(int index) const;

    // As the customer pressing the item: reports tapped(index) for an item that exists.
    void tap(int index);

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<QPointer<TabBarItem>> m_items;
    int m_selected = -1;
    QImage m_backgroundImage;
    QColor m_background = QColor(0xF7, 0xF7, 0xF7);
    QColor m_selectedTint = QColor(0x00, 0x7A, 0xFF);
    QColor m_unselectedTint = QColor(0x92, 0x92, 0x92);
};

// Screens side by side, one shown at a time, chosen by the tab bar at the bottom. Screens
// handed in become the controller's; screens that leave it are deleted later. The selected
// screen appears and disappears with the controller, and while the controller is shown every
// switch of tabs (a tap, setSelectedIndex, or a new list of screens) sends the screen that
// goes viewWillDisappear and viewDidDisappear and the one that comes viewWillAppear and
// viewDidAppear, in the usual order.
class TabBarController : public ViewController
{
    Q_OBJECT
public:
    explicit TabBarController(QWidget *parent = nullptr);
    ~TabBarController() override;

    // Each screen gets a tab item that takes the screen's title now and whenever the screen's
    // title changes (an item title set in between stays until then). The selection stays on
    // the same index when it still exists, else it goes to the first.
    void setViewControllers(const QList<ViewController *> &screens);
    [[nodiscard]] QList<ViewController *> viewControllers() const;

    // -1 when there are no screens.
    [[nodiscard]] int selectedIndex() const;
    // An index out of range changes nothing.
    void setSelectedIndex(int index);
    [[nodiscard]] ViewController *selectedViewController() const;

    [[nodiscard]] TabBar *tabBar() const { return m_bar; }
    // The tab item of a screen of this controller (nullptr for any other).
    [[nodiscard]] TabBarItem *tabBarItem(int index) const;
    [[nodiscard]] TabBarItem *tabBarItem(const ViewController *screen) const;

signals:
    void selectedIndexChanged(int index);

protected:
    [[nodiscard]] QList<ViewController *> visibleChildViewControllers() const override;

private:
    struct Tab
    {
        QPointer<ViewController> screen;
        QPointer<TabBarItem> item;
    };

    void prune();
    void refreshBar();

    QStackedWidget *m_stackWidget = nullptr;
    TabBar *m_bar = nullptr;
    QList<Tab> m_tabs;
};

// The tab bar controller that holds the screen (directly, or through containers such as a
// navigation controller), or nullptr.
[[nodiscard]] TabBarController *tabBarController(const QWidget *screen);

} // namespace platform
