/*
 * Builds tabbed screens from three parts. TabBarItem holds a title, a glyph and an optional font
 * and signals changed. TabBar paints its items in equal slices, repaints on those signals and
 * turns a released click into tapped(index). TabBarController pairs each screen with its item,
 * puts the screens in a QStackedWidget and keeps the selected index in the bar. A tap goes from
 * tapped to setSelectedIndex, which hands the outgoing and incoming screens to transition while
 * the controller has appeared, and otherwise switches the bar and stack at once.
 */
#include "TabBarController.h"

#include "IconFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

// ---- TabBarItem ----

TabBarItem::TabBarItem(QObject *parent)
    : QObject(parent)
{
}

void TabBarItem::setTitle(const QString &title)
{
    // An unchanged title emits nothing, so the bar is not repainted for no-ops; setTitleFont has
    // no such check.
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

void TabBarItem::setGlyph(const QString &glyph)
{
    if (m_glyph == glyph)
        return;
    m_glyph = glyph;
    emit changed();
}

void TabBarItem::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    m_hasTitleFont = true;
    emit changed();
}

// ---- TabBar ----

TabBar::TabBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(Height);
}

void TabBar::setItems(const QList<TabBarItem *> &items)
{
    // Old items are disconnected so their later changes no longer repaint this bar; deleted ones
    // read null and are skipped.
    for (const QPointer<TabBarItem> &item : std::as_const(m_items)) {
        if (item)
            disconnect(item, nullptr, this, nullptr);
    }
    m_items.clear();
    for (TabBarItem *item : items) {
        m_items.append(item);
        // A null item still takes a slot, so indices keep matching the controller's tabs;
        // paintEvent skips it.
        if (item)
            connect(item, &TabBarItem::changed, this, [this] { update(); });
    }
    // A selection past the new end falls back to the first item: selected 3 with two new items
    // becomes 0.
    if (m_items.isEmpty())
        m_selected = -1;
    else if (m_selected < 0 || m_selected >= count())
        m_selected = 0;
    update();
}

QList<TabBarItem *> TabBar::items() const
{
    QList<TabBarItem *> out;
    for (const QPointer<TabBarItem> &item : m_items)
        out.append(item);
    return out;
}

void TabBar::setSelectedIndex(int index)
{
    // Only the value changes; tapped is never emitted from here, only by tap.
    if (index < 0 || index >= count() || index == m_selected)
        return;
    m_selected = index;
    update();
}

void TabBar::setBackgroundImage(const QImage &image)
{
    m_backgroundImage = image;
    update();
}

void TabBar::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void TabBar::setSelectedTintColor(const QColor &color)
{
    m_selectedTint = color;
    update();
}

void TabBar::setUnselectedTintColor(const QColor &color)
{
    m_unselectedTint = color;
    update();
}

QColor TabBar::tintOfItem(int index) const
{
    return index == m_selected ? m_selectedTint : m_unselectedTint;
}

QFont TabBar::titleFontOfItem(int index) const
{
    const TabBarItem *item = (index >= 0 && index < count()) ? m_items.at(index).data() : nullptr;
    if (item && item->hasTitleFont())
        return item->titleFont();
    QFont font = this->font();
    font.setPointSize(DefaultTitlePointSize);
    return font;
}

QRect TabBar::itemRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Integer edges spread the remainder: a width of 320 over 3 items gives 0–106, 106–213 and
    // 213–320, with no gap or overlap.
    const int left = width() * index / count();
    const int right = width() * (index + 1) / count();
    const QRect logical(left, 0, right - left, height());
    // visualRect mirrors the slice in right-to-left layout, so item 0 lands on the right.
    return QStyle::visualRect(layoutDirection(), rect(), logical);
}

void TabBar::tap(int index)
{
    if (index < 0 || index >= count())
        return;
    emit tapped(index);
}

QSize TabBar::sizeHint() const
{
    return {320, Height};
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    if (!m_backgroundImage.isNull())
        p.drawImage(rect(), m_backgroundImage);
    p.setPen(QColor(0, 0, 0, 40));
    p.drawLine(rect().topLeft(), rect().topRight());

    for (int i = 0; i < count(); ++i) {
        const TabBarItem *item = m_items.at(i);
        if (!item)
            continue;
        const QRect r = itemRect(i).adjusted(2, 4, -2, -3);
        p.setPen(tintOfItem(i));
        const bool hasTitle = !item->title().isEmpty();
        if (!item->glyph().isEmpty()) {
            p.setFont(IconFont::font(GlyphPointSize));
            // With a title, the glyph takes the top three fifths: for the 42-high rect of the
            // 49-high bar, 16 is cut off, leaving 26 above the bottom-aligned title.
            const QRect glyphRect = hasTitle ? r.adjusted(0, 0, 0, -r.height() * 2 / 5) : r;
            p.drawText(glyphRect, Qt::AlignCenter, item->glyph());
        }
        if (hasTitle) {
            p.setFont(titleFontOfItem(i));
            const Qt::Alignment align =
                Qt::AlignHCenter | (item->glyph().isEmpty() ? Qt::AlignVCenter : Qt::AlignBottom);
            p.drawText(r, int(align),
                       p.fontMetrics().elidedText(item->title(), Qt::ElideRight, r.width()));
        }
    }
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the bar is ignored, so a press dragged off the bar selects nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    for (int i = 0; i < count(); ++i) {
        if (itemRect(i).contains(event->position().toPoint())) {
            tap(i);
            return;
        }
    }
}

// ---- TabBarController ----

TabBarController::TabBarController(QWidget *parent)
    : ViewController(parent)
    , m_stackWidget(new QStackedWidget(this))
    , m_bar(new TabBar(this))
{
    // Inherited by the stack and the bar, so the first tab sits on the right.
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stackWidget, 1);
    layout->addWidget(m_bar);
    connect(m_bar, &TabBar::tapped, this, [this](int index) { setSelectedIndex(index); });
}

TabBarController::~TabBarController()
{
    // The screens die with the stack widget after this object is gone: stop listening first.
    for (const Tab &tab : std::as_const(m_tabs)) {
        if (tab.screen)
            disconnect(tab.screen, nullptr, this, nullptr);
    }
}

void TabBarController::prune()
{
    // Drops tabs whose screen has been deleted; their items are deleted later rather than at once.
    m_tabs.removeIf([](const Tab &tab) {
        if (tab.screen)
            return false;
        if (tab.item)
            tab.item->deleteLater();
        return true;
    });
}

void TabBarController::setViewControllers(const QList<ViewController *> &screens)
{
    // Pruning first keeps previous and old free of deleted screens.
    prune();
    const int previous = selectedIndex();
    // The screen shown now; it goes (with its disappearance calls) when another takes its
    // place. A screen that leaves the controller is deleted only later, after those calls.
    ViewController *shown = selectedViewController();
    const QList<Tab> old = m_tabs;
    m_tabs.clear();
    for (ViewController *vc : screens) {
        // Skips null, the controller itself, its ancestors (which would make a cycle in the widget
        // tree) and repeats within the list.
        if (!vc || vc == this || vc->isAncestorOf(this) ||
            std::any_of(m_tabs.cbegin(), m_tabs.cend(),
                        [vc](const Tab &tab) { return tab.screen == vc; })) {
            continue;
        }
        const auto kept = std::find_if(old.cbegin(), old.cend(),
                                       [vc](const Tab &tab) { return tab.screen == vc; });
        // A screen already present keeps its item and connections, so an item title set by hand
        // survives until the screen's title changes.
        if (kept != old.cend()) {
            m_tabs.append(*kept);
            continue;
        }
        auto *item = new TabBarItem(this);
        item->setTitle(vc->title());
        m_stackWidget->addWidget(vc);
        connect(vc, &ViewController::titleChanged, item,
                [item](const QString &title) { item->setTitle(title); });
        // A screen deleted by someone else simply leaves the controller.
        connect(
            vc, &QObject::destroyed, this,
            [this] {
                prune();
                refreshBar();
            },
            Qt::QueuedConnection);
        m_tabs.append({vc, item});
    }
    QList<QPointer<ViewController>> leaving;
    for (const Tab &tab : old) {
        const bool stays = std::any_of(m_tabs.cbegin(), m_tabs.cend(),
                                       [&tab](const Tab &t) { return t.screen == tab.screen; });
        if (stays)
            continue;
        if (tab.item)
            tab.item->deleteLater();
        if (tab.screen) {
            // Disconnected first so its own deletion does not also queue a prune; deleteLater
            // keeps it alive for the switch below.
            disconnect(tab.screen, nullptr, this, nullptr);
            tab.screen->deleteLater();
            leaving.append(tab.screen);
        }
    }
    // Keeps the index if it still exists: with a previous index of 2 and two screens now, 0 is
    // selected.
    const int index = (previous >= 0 && previous < m_tabs.size()) ? previous : 0;
    const QPointer<ViewController> coming =
        m_tabs.isEmpty() ? nullptr : m_tabs.at(index).screen.data();
    const auto select = [&] {
        refreshBar();
        if (coming) {
            m_bar->setSelectedIndex(index);
            m_stackWidget->setCurrentWidget(coming);
        }
    };
    // Only a shown controller whose visible screen really changes goes through transition;
    // otherwise the bar and stack switch directly.
    if (isAppeared() && shown != coming)
        transition(shown, coming, select);
    else
        select();
    for (const QPointer<ViewController> &screen : std::as_const(leaving)) {
        if (!screen)
            continue;
        // Leaving screens are taken out of the stack only after the switch has been handed off,
        // and the QPointer check skips any already gone.
        m_stackWidget->removeWidget(screen);
        screen->hide();
    }
    // A different screen at the same index emits nothing; only a change of index is reported.
    if (selectedIndex() != previous)
        emit selectedIndexChanged(selectedIndex());
}

void TabBarController::refreshBar()
{
    QList<TabBarItem *> items;
    for (const Tab &tab : std::as_const(m_tabs))
        items.append(tab.item);
    // setItems may reset the bar's selection, so the stack is realigned to it afterwards.
    m_bar->setItems(items);
    if (ViewController *shown = selectedViewController())
        m_stackWidget->setCurrentWidget(shown);
}

QList<ViewController *> TabBarController::viewControllers() const
{
    QList<ViewController *> out;
    for (const Tab &tab : m_tabs) {
        if (tab.screen)
            out.append(tab.screen);
    }
    return out;
}

int TabBarController::selectedIndex() const
{
    // The bar's selection is the single record of which tab is selected.
    return m_tabs.isEmpty() ? -1 : m_bar->selectedIndex();
}

void TabBarController::setSelectedIndex(int index)
{
    // A tab whose screen was deleted but not yet pruned cannot be selected.
    if (index < 0 || index >= m_tabs.size() || index == selectedIndex() ||
        !m_tabs.at(index).screen) {
        return;
    }
    const QPointer<ViewController> coming = m_tabs.at(index).screen;
    // The QPointer lets select do nothing if the incoming screen dies before it runs.
    const auto select = [this, index, coming] {
        if (!coming)
            return;
        m_bar->setSelectedIndex(index);
        m_stackWidget->setCurrentWidget(coming);
    };
    // The tab that goes disappears and the one that comes appears, in the usual order.
    if (isAppeared())
        transition(selectedViewController(), coming, select);
    else
        select();
    emit selectedIndexChanged(index);
}

ViewController *TabBarController::selectedViewController() const
{
    const int index = selectedIndex();
    return (index >= 0 && index < m_tabs.size()) ? m_tabs.at(index).screen.data() : nullptr;
}

TabBarItem *TabBarController::tabBarItem(int index) const
{
    return (index >= 0 && index < m_tabs.size()) ? m_tabs.at(index).item.data() : nullptr;
}

TabBarItem *TabBarController::tabBarItem(const ViewController *screen) const
{
    for (const Tab &tab : m_tabs) {
        // The null check keeps a null argument from matching a tab whose screen is already gone.
        if (screen && tab.screen == screen)
            return tab.item;
    }
    return nullptr;
}

QList<ViewController *> TabBarController::visibleChildViewControllers() const
{
    // Only the selected screen is reported, so only it appears and disappears with the controller.
    if (ViewController *shown = selectedViewController())
        return {shown};
    return {};
}

TabBarController *tabBarController(const QWidget *screen)
{
    // Starts at the parent, so a tab bar controller passed in finds the one around it, not itself.
    for (QWidget *w = screen ? screen->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<TabBarController *>(w))
            return tabs;
    }
    return nullptr;
}

} // namespace platform
