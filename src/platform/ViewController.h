#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace platform {

class BackKeys;
class BarButtonItem;
class NavigationController;
class Storyboard;

// A screen. Subclasses build their content in viewDidLoad() and react to the appearance
// calls, which come in their natural order whenever a container (window, navigation
// controller, modal presentation) shows or covers the screen:
//   the screen that goes: viewWillDisappear, the screen that comes: viewWillAppear,
//   then viewDidDisappear on the first and viewDidAppear on the second.
// A screen that is not on a shown window receives no appearance calls.
class ViewController : public QWidget
{
    Q_OBJECT
public:
    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    // Calls viewDidLoad() the first time; later calls do nothing.
    void loadViewIfNeeded();
    [[nodiscard]] bool isViewLoaded() const { return m_viewLoaded; }
    // True between viewWillAppear and viewWillDisappear.
    [[nodiscard]] bool isAppeared() const;

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);

    // The identifier the storyboard made this screen by (empty when made by hand).
    [[nodiscard]] QString storyboardIdentifier() const { return m_storyboardIdentifier; }
    // The storyboard that made this screen, or nullptr.
    [[nodiscard]] Storyboard *storyboard() const;

    // The nearest enclosing navigation controller; for a presented screen outside any,
    // the navigation controller of the screen that presents it.
    [[nodiscard]] NavigationController *navigationController() const;

    // Items shown by the navigation bar while this screen is on top. "Left" is the leading
    // side, which the right-to-left bar draws on the right. Items without a parent become
    // this screen's; owned items that are replaced are deleted later.
    void setLeftBarButtonItems(const QList<BarButtonItem *> &items);
    void setRightBarButtonItems(const QList<BarButtonItem *> &items);
    [[nodiscard]] QList<BarButtonItem *> leftBarButtonItems() const;
    [[nodiscard]] QList<BarButtonItem *> rightBarButtonItems() const;
    // The title the back button of the next screen shows (empty: «بازگشت»). Keep it short: the
    // bar gives the rest to the next screen's title.
    void setBackBarButtonTitle(const QString &title);
    [[nodiscard]] QString backBarButtonTitle() const { return m_backTitle; }
    // Without left items a screen that is not the root gets a back button, unless hidden.
    void setHidesBackButton(bool hides);
    [[nodiscard]] bool hidesBackButton() const { return m_hidesBackButton; }

    // What the back keys (BackKeys: Escape, Alt+Left, the mouse's back button) do while this
    // screen is shown on top: a screen with its own way back (a cancel item, a close button)
    // names it here. Unset: a pushed screen is popped as its back button does, a presented one
    // stays.
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    // Looks the segue up in the storyboard by this screen's identifier, makes the destination,
    // calls prepareForSegue and then pushes it on navigationController() or presents it.
    // An unknown segue is logged and does nothing.
    void performSegue(const QString &identifier, const QVariant &sender = {});

    // Shows vc over the whole window and takes ownership of it. A screen that already presents
    // another refuses (logged) and deletes vc later.
    void presentViewController(ViewController *vc, std::function<void()> completion = {});
    // Dismisses the screen this one presents (with everything above it), or, when it presents
    // nothing, this screen itself. Dismissed screens are deleted later.
    void dismissViewController(std::function<void()> completion = {});
    [[nodiscard]] ViewController *presentedViewController() const;
    [[nodiscard]] ViewController *presentingViewController() const;

    // "<ClassName: 0x...>" as log lines name screens.
    [[nodiscard]] QString describe() const;

signals:
    void titleChanged(const QString &title);
    // Bar items, back button title or back button visibility changed.
    void navigationItemChanged();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}
    virtual void prepareForSegue(const QString &identifier, ViewController *destination,
                                 const QVariant &sender);

    // Containers name the child screens that appear and disappear with them.
    [[nodiscard]] virtual QList<ViewController *> visibleChildViewControllers() const
    {
        return {};
    }

    // For containers that change which child is shown: runs swap between the will- and
    // did-calls of the screen that goes and the one that comes (either may be null, or be
    // destroyed on the way). Call it only while the container itself isAppeared().
    static void transition(ViewController *from, ViewController *to,
                           const std::function<void()> &swap);

    void showEvent(QShowEvent *event) override;

private:
    friend class BackKeys;
    friend class NavigationController;
    friend class Storyboard;
    friend class Window;

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    void beginAppearanceTransition(bool appearing);
    void endAppearanceTransition();
    // The outermost screen of this screen's layer: where presentations hang.
    [[nodiscard]] ViewController *presentationAnchor() const;
    // This screen and the screens presented above it, bottom first.
    [[nodiscard]] QList<QPointer<ViewController>> presentationChain();
    [[nodiscard]] ViewController *topmostPresented();
    void dismissPresented(std::function<void()> completion);
    void setItems(QList<QPointer<BarButtonItem>> &slot, const QList<BarButtonItem *> &items);

    bool m_viewLoaded = false;
    Appearance m_appearance = Appearance::Disappeared;
    QString m_title;
    QString m_storyboardIdentifier;
    QString m_storyboardName;
    QString m_backTitle;
    bool m_hidesBackButton = false;
    QList<QPointer<BarButtonItem>> m_leftItems;
    QList<QPointer<BarButtonItem>> m_rightItems;
    bool m_isPresented = false;
    QPointer<ViewController> m_presenting;
    QPointer<ViewController> m_presented;
    std::function<void()> m_backAction;
};

} // namespace platform
