/*
 * Base class for screens. It loads a screen's view once and runs the will/did appear and disappear
 * callbacks through a small state machine, first on the screen and then on its visible child
 * screens. It also keeps navigation bar items, performs storyboard segues and presents screens
 * modally. Presentation state lives on the anchor: the nearest enclosing screen that was itself
 * presented, or else the outermost one. Each anchor presents at most one screen, and the
 * m_presented and m_presenting links form a chain. Presented screens are reparented onto the
 * window's column and kept its size by LayerFitter. Dismissing removes every layer above in one
 * step, and transition() fixes the order of callbacks around the visible swap.
 */
#include "ViewController.h"

#include "BarButtonItem.h"
#include "Log.h"
#include "NavigationController.h"
#include "Storyboard.h"
#include "Window.h"

#include <QEvent>
#include <QPalette>
#include <QShowEvent>

namespace platform {

namespace {

// Keeps a presented screen as large as the widget it covers.
class LayerFitter final : public QObject
{
public:
    // Parented to the layer so it is deleted with it; the event filter is installed on the host.
    LayerFitter(QWidget *layer, QWidget *host)
        : QObject(layer)
        , m_layer(layer)
    {
        host->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only resizes of the layer's current parent count, so a host the layer has left no longer
        // moves it; returning false lets the host handle its resize as usual.
        if (event->type() == QEvent::Resize && m_layer && watched == m_layer->parentWidget())
            m_layer->setGeometry(m_layer->parentWidget()->rect());
        return false;
    }

private:
    QWidget *m_layer;
};

// Starts at the parent, so a widget that is itself a screen is not returned.
ViewController *enclosingViewController(const QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *vc = qobject_cast<ViewController *>(w))
            return vc;
    }
    return nullptr;
}

// Appearance callbacks may delete children while the loop runs; QPointer turns those into nulls
// that the loop skips.
QList<QPointer<ViewController>> guarded(const QList<ViewController *> &list)
{
    QList<QPointer<ViewController>> out;
    out.reserve(list.size());
    for (ViewController *vc : list)
        out.append(vc);
    return out;
}

} // namespace

ViewController::ViewController(QWidget *parent)
    : QWidget(parent)
{
    // A screen is opaque: a presented screen hides what it covers.
    setAutoFillBackground(true);
    // Lets a style-sheet background be drawn for this QWidget subclass; without one, the white
    // Window colour fills the screen.
    setAttribute(Qt::WA_StyledBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

ViewController::~ViewController()
{
    // The screens presented above this one go with it.
    for (ViewController *vc = m_presented; vc; vc = vc->m_presented) {
        vc->hide();
        vc->deleteLater();
    }
}

void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    // Set before viewDidLoad, so a call from within viewDidLoad returns at once instead of running
    // it again.
    m_viewLoaded = true;
    viewDidLoad();
}

bool ViewController::isAppeared() const
{
    // Appearing counts as appeared, so a second begin while one is running is ignored.
    return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared;
}

void ViewController::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(m_title);
}

Storyboard *ViewController::storyboard() const
{
    if (m_storyboardName.isEmpty())
        return nullptr;
    return &Storyboard::named(m_storyboardName);
}

NavigationController *ViewController::navigationController() const
{
    auto *current = const_cast<ViewController *>(this);
    // Climbs enclosing screens until it reaches a NavigationController or a presented screen, then
    // asks the screen that presented it. Example: C sits inside B, which NavigationController N
    // presented; C climbs to B, B was presented by N, and N is returned.
    while (!current->m_isPresented) {
        ViewController *next = enclosingViewController(current);
        if (!next)
            return nullptr;
        if (auto *nav = qobject_cast<NavigationController *>(next))
            return nav;
        current = next;
    }
    ViewController *presenting = current->m_presenting;
    if (!presenting)
        return nullptr;
    if (auto *nav = qobject_cast<NavigationController *>(presenting))
        return nav;
    return presenting->navigationController();
}

void ViewController::setLeftBarButtonItems(const QList<BarButtonItem *> &items)
{
    setItems(m_leftItems, items);
}

void ViewController::setRightBarButtonItems(const QList<BarButtonItem *> &items)
{
    setItems(m_rightItems, items);
}

void ViewController::setItems(QList<QPointer<BarButtonItem>> &slot,
                              const QList<BarButtonItem *> &items)
{
    // Old items owned by this screen that end up in neither list are deleted later, so an item
    // moved from the left list to the right one is kept; items without a parent are adopted, and
    // nulls are skipped.
    const QList<QPointer<BarButtonItem>> old = slot;
    slot.clear();
    for (BarButtonItem *item : items) {
        if (!item)
            continue;
        if (!item->parent())
            item->setParent(this);
        slot.append(item);
    }
    for (const QPointer<BarButtonItem> &item : old) {
        if (item && item->parent() == this && !m_leftItems.contains(item) &&
            !m_rightItems.contains(item)) {
            item->deleteLater();
        }
    }
    // Emitted even when the new list equals the old one.
    emit navigationItemChanged();
}

QList<BarButtonItem *> ViewController::leftBarButtonItems() const
{
    QList<BarButtonItem *> out;
    for (const QPointer<BarButtonItem> &item : m_leftItems) {
        if (item)
            out.append(item);
    }
    return out;
}

QList<BarButtonItem *> ViewController::rightBarButtonItems() const
{
    QList<BarButtonItem *> out;
    for (const QPointer<BarButtonItem> &item : m_rightItems) {
        if (item)
            out.append(item);
    }
    return out;
}

void ViewController::setBackBarButtonTitle(const QString &title)
{
    if (m_backTitle == title)
        return;
    m_backTitle = title;
    emit navigationItemChanged();
}

void ViewController::setHidesBackButton(bool hides)
{
    if (m_hidesBackButton == hides)
        return;
    m_hidesBackButton = hides;
    emit navigationItemChanged();
}

void ViewController::prepareForSegue(const QString &, ViewController *, const QVariant &) {}

void ViewController::performSegue(const QString &identifier, const QVariant &sender)
{
    Storyboard *board = storyboard();
    const std::optional<Storyboard::Segue> segue =
        board ? board->segue(m_storyboardIdentifier, identifier) : std::nullopt;
    if (!segue) {
        Log::write(QStringLiteral("Receiver (%1) has no segue with identifier '%2'")
                       .arg(describe(), identifier));
        return;
    }
    // The storyboard builds the destination screen; when it gives nothing, the segue ends without
    // a log.
    ViewController *made = board->instantiate(segue->destination);
    if (!made)
        return;

    QPointer<ViewController> self(this);
    QPointer<ViewController> destination(made);
    // prepareForSegue may delete the destination or this screen; when this screen is gone, the
    // destination is not used and is deleted later.
    prepareForSegue(identifier, made, sender);
    if (!destination)
        return;
    if (!self) {
        destination->deleteLater();
        return;
    }

    switch (segue->kind) {
    case Storyboard::SegueKind::Push:
        // A push needs a navigation controller above this screen or above the screen that
        // presented it; otherwise the new screen is discarded.
        if (NavigationController *nav = navigationController()) {
            nav->pushViewController(destination);
        } else {
            Log::write(QStringLiteral("Could not find a navigation controller for segue '%1' "
                                      "of %2")
                           .arg(identifier, describe()));
            destination->deleteLater();
        }
        break;
    case Storyboard::SegueKind::Modal:
        presentViewController(destination);
        break;
    }
}

ViewController *ViewController::presentationAnchor() const
{
    auto *anchor = const_cast<ViewController *>(this);
    // Stops at the first presented screen; when none is found, the outermost enclosing screen is
    // the anchor.
    while (!anchor->m_isPresented) {
        ViewController *next = enclosingViewController(anchor);
        if (!next)
            break;
        anchor = next;
    }
    return anchor;
}

QList<QPointer<ViewController>> ViewController::presentationChain()
{
    QList<QPointer<ViewController>> chain;
    for (ViewController *vc = this; vc; vc = vc->m_presented)
        chain.append(vc);
    return chain;
}

ViewController *ViewController::topmostPresented()
{
    ViewController *vc = this;
    // Follows this screen's own link, not its anchor's.
    while (vc->m_presented)
        vc = vc->m_presented;
    return vc;
}

ViewController *ViewController::presentedViewController() const
{
    return presentationAnchor()->m_presented;
}

ViewController *ViewController::presentingViewController() const
{
    const ViewController *anchor = presentationAnchor();
    // Null unless the anchor itself was presented.
    return anchor->m_isPresented ? anchor->m_presenting.data() : nullptr;
}

void ViewController::presentViewController(ViewController *vc, std::function<void()> completion)
{
    if (!vc || vc == this)
        return;
    ViewController *anchor = presentationAnchor();
    // Each anchor presents one screen at a time: a second is refused and, if it has no parent
    // widget, deleted later.
    if (anchor->m_presented) {
        Log::write(QStringLiteral("Attempt to present %1 on %2 which is already presenting %3")
                       .arg(vc->describe(), describe(), anchor->m_presented->describe()));
        if (!vc->parentWidget())
            vc->deleteLater();
        return;
    }
    // A screen that is already presented, or one that contains this screen, cannot be presented
    // here.
    if (vc->m_isPresented || vc->isAncestorOf(this)) {
        Log::write(QStringLiteral("Attempt to present %1 on %2 which is already on screen")
                       .arg(vc->describe(), describe()));
        return;
    }

    // Presented screens cover the window's column; without a Window, the top-level widget.
    QWidget *host = Window::columnOf(anchor);

    // The links are set before the show, so calls made during the appearance callbacks find the
    // new screen in the chain.
    vc->m_isPresented = true;
    vc->m_presenting = anchor;
    anchor->m_presented = vc;
    // setParent hides the widget, so the screen stays hidden until swap shows it.
    vc->setParent(host);
    vc->setGeometry(host->rect());
    // Each presentation gets its own fitter.
    new LayerFitter(vc, host);

    QPointer<ViewController> guard(vc);
    const auto swap = [guard] {
        if (guard) {
            guard->show();
            guard->raise();
        }
    };
    // When the anchor has not appeared, the new screen is only shown and raised, without
    // appearance callbacks.
    if (anchor->isAppeared())
        transition(anchor, vc, swap);
    else
        swap();
    // The completion runs synchronously, and not at all if the new screen was deleted during its
    // callbacks.
    if (guard && completion)
        completion();
}

void ViewController::dismissViewController(std::function<void()> completion)
{
    ViewController *anchor = presentationAnchor();
    // A screen that presents something dismisses that screen; a presented one asks its presenter
    // to dismiss it and everything above it; a screen in neither state does nothing.
    if (anchor->m_presented) {
        anchor->dismissPresented(std::move(completion));
        return;
    }
    if (!anchor->m_isPresented)
        return;
    if (ViewController *presenting = anchor->m_presenting) {
        presenting->dismissPresented(std::move(completion));
        return;
    }
    // The screen that presented this one is gone already: the layer goes on its own.
    anchor->hide();
    anchor->deleteLater();
    if (completion)
        completion();
}

void ViewController::dismissPresented(std::function<void()> completion)
{
    QList<QPointer<ViewController>> layers = presentationChain();
    // Leaves only the layers above this screen, from the nearest to the topmost.
    layers.removeFirst();
    if (layers.isEmpty())
        return;
    // Cleared first, so this screen can present again while the old layers are still being taken
    // down.
    m_presented = nullptr;

    ViewController *top = nullptr;
    for (const QPointer<ViewController> &layer : layers) {
        if (layer)
            top = layer;
    }
    QPointer<ViewController> self(this);
    const auto swap = [layers] {
        for (const QPointer<ViewController> &layer : layers) {
            if (layer)
                layer->hide();
        }
    };
    // The topmost live layer disappears and this screen reappears around the hiding of every
    // layer; the layers below the top get no callbacks.
    if (top && top->isAppeared())
        transition(top, this, swap);
    else
        swap();
    for (const QPointer<ViewController> &layer : layers) {
        if (layer) {
            // Cut from this screen, so these layers no longer lead back to it while they wait for
            // deletion.
            layer->m_presenting = nullptr;
            layer->deleteLater();
        }
    }
    if (self && completion)
        completion();
}

QString ViewController::describe() const
{
    // The class name and the address in hexadecimal, for log messages.
    return QStringLiteral("<%1: 0x%2>")
        .arg(QString::fromLatin1(metaObject()->className()),
             QString::number(reinterpret_cast<quintptr>(this), 16));
}

void ViewController::showEvent(QShowEvent *event)
{
    // Spontaneous shows from the window system are left alone; only the topmost screen in this
    // one's presentation chain goes through the appearing callbacks.
    QWidget::showEvent(event);
    // A screen shown as a top-level widget of its own appears (with what it presents).
    if (isWindow() && !event->spontaneous())
        transition(nullptr, topmostPresented(), {});
}

void ViewController::beginAppearanceTransition(bool appearing)
{
    QPointer<ViewController> self(this);
    if (appearing) {
        if (isAppeared())
            return;
        // viewDidLoad runs before the first viewWillAppear and may delete this screen or make it
        // appear, hence the second check.
        loadViewIfNeeded();
        if (!self || isAppeared())
            return;
        m_appearance = Appearance::Appearing;
        viewWillAppear();
    } else {
        // Disappearing does nothing unless the screen is appearing or has appeared.
        if (!isAppeared())
            return;
        m_appearance = Appearance::Disappearing;
        viewWillDisappear();
    }
    if (!self)
        return;
    // Children follow after this screen's own callback, in the same direction.
    for (const QPointer<ViewController> &child : guarded(visibleChildViewControllers())) {
        if (child)
            child->beginAppearanceTransition(appearing);
    }
}

void ViewController::endAppearanceTransition()
{
    QPointer<ViewController> self(this);
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear();
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear();
    } else {
        // An end without a matching begin does nothing.
        return;
    }
    if (!self)
        return;
    for (const QPointer<ViewController> &child : guarded(visibleChildViewControllers())) {
        if (child)
            child->endAppearanceTransition();
    }
}

void ViewController::transition(ViewController *from, ViewController *to,
                                const std::function<void()> &swap)
{
    QPointer<ViewController> going(from);
    QPointer<ViewController> coming(to);
    // When from and to are the same screen only the appearing half runs, and even that is skipped
    // if the screen has already appeared.
    if (from == to)
        going = nullptr;
    // Order, from A to B: A viewWillDisappear, B viewWillAppear, the swap, A viewDidDisappear, B
    // viewDidAppear.
    if (going)
        going->beginAppearanceTransition(false);
    if (coming)
        coming->beginAppearanceTransition(true);
    if (swap)
        swap();
    if (going)
        going->endAppearanceTransition();
    if (coming)
        coming->endAppearanceTransition();
}

} // namespace platform
