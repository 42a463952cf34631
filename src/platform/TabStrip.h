#pragma once

#include "ViewController.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QScrollArea;
class QStackedWidget;

namespace platform {

class TabStrip;

// Supplies the screens of a tab strip's tabs.
class TabStripDelegate
{
public:
    virtual ~TabStripDelegate() = default;
    // A new screen for the tab at the index; the strip takes it.
    virtual ViewController *viewControllerForTab(TabStrip *strip, int index) = 0;
};

// Tabs under their titles, one page shown at a time: the first tab on the leading side (the
// right in right-to-left layout), the selected title in its own colour and font over an
// indicator line. A tap on a title, or a sideways swipe over the page, moves to another tab
// (in right to left, a swipe towards the right shows the next tab). A tab's screen is asked
// from the delegate the first time the tab is shown and kept; the shown screen appears and
// disappears with the strip and when the tabs switch. Titles that do not fit scroll sideways.
class TabStrip final : public ViewController
{
    Q_OBJECT
public:
    static constexpr int TitleBarHeight = 44;
    // How far a finger must travel sideways for a swipe.
    static constexpr int SwipeDistance = 60;

    // The delegate is not owned; it outlives the strip or is cleared with setDelegate(nullptr).
    TabStrip(const QStringList &titles, TabStripDelegate *delegate, QWidget *parent = nullptr);
    ~TabStrip() override;

    void setDelegate(TabStripDelegate *delegate);
    [[nodiscard]] QStringList titles() const { return m_titles; }
    [[nodiscard]] int count() const { return int(m_titles.size()); }

    // -1 when there are no tabs.
    [[nodiscard]] int currentIndex() const { return m_current; }
    // Shows the tab (making its screen when needed); an index out of range changes nothing.
    void setCurrentIndex(int index);
    // The screen of the tab, or nullptr while the tab has not been shown.
    [[nodiscard]] ViewController *pageAt(int index) const;

    void setTitleColors(const QColor &normal, const QColor &selected);
    void setTitleFonts(const QFont &normal, const QFont &selected);
    void setIndicatorColor(const QColor &color);
    [[nodiscard]] QColor titleColor(int index) const;
    [[nodiscard]] QFont titleFont(int index) const;
    [[nodiscard]] QColor indicatorColor() const { return m_indicator; }

    // Where the title of the tab is, in the strip's coordinates (empty when out of range).
    [[nodiscard]] QRect titleRect(int index) const;
    // The area that shows the pages.
    [[nodiscard]] QWidget *pageArea() const;

signals:
    void currentIndexChanged(int index);

protected:
    [[nodiscard]] QList<ViewController *> visibleChildViewControllers() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class TitleBar;

    void swipeBy(int dx);

    QStringList m_titles;
    TabStripDelegate *m_delegate = nullptr;
    QList<QPointer<ViewController>> m_pages;
    int m_current = -1;
    QColor m_normalColor = Qt::black;
    QColor m_selectedColor = QColor(0x00, 0x7A, 0xFF);
    QFont m_normalFont;
    QFont m_selectedFont;
    QColor m_indicator = QColor(0x00, 0x7A, 0xFF);

    QScrollArea *m_titleScroll = nullptr;
    TitleBar *m_titleBar = nullptr;
    QStackedWidget *m_stack = nullptr;

    // A press over the pages that may become a swipe.
    bool m_pressed = false;
    bool m_swiping = false;
    QPoint m_pressGlobal;
};

} // namespace platform
