/*
 * Checks that Escape, Alt+Left and the mouse back button, sent through the window system to a
 * platform::Window, close the topmost overlay first, an alert with a cancel button, then the side
 * menu or a drop-down panel, and only then go back one screen in the NavigationController,
 * stopping at its first screen. It also checks where the keys do nothing: an alert without a
 * cancel button, a presented screen without a back action, a screen that hides its back button,
 * and a field with a Done bar that uses Escape to leave itself. Each case builds a fresh App.
 */
#include <platform/AlertView.h>
#include <platform/BackKeys.h>
#include <platform/DropDownPanel.h>
#include <platform/FloatingTextField.h>
#include <platform/NavigationController.h>
#include <platform/SideMenuController.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform;

namespace {

enum class Input { Escape, AltLeft, MouseBack };

// Names an input for failure messages; the final return covers values outside the enumeration.
const char *nameOf(Input input)
{
    switch (input) {
    case Input::Escape:
        return "Escape";
    case Input::AltLeft:
        return "Alt+Left";
    case Input::MouseBack:
        return "the mouse's back button";
    }
    return "";
}

// The app's window: a main screen with a side menu under a navigation bar.
struct App
{
    App()
    {
        // The side menu controller is the navigation root, so top() reads "home" on the first
        // screen.
        home = new SideMenuController;
        home->setObjectName(QStringLiteral("home"));
        home->setRootView(new QLabel(QStringLiteral("صفحه اصلی")));
        home->setLeftView(new QLabel(QStringLiteral("منو")));
        nav = new NavigationController(home);
        window.setRootViewController(nav);
        window.show();
        // Activated and awaited so key and mouse events sent to the window handle reach it.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Names the screen so top() can find it by object name.
    ViewController *push(const QString &name)
    {
        auto *screen = new ViewController;
        screen->setObjectName(name);
        screen->setTitle(name);
        nav->pushViewController(screen);
        return screen;
    }

    // The key or button as the customer presses it: through the window system.
    void press(Input input)
    {
        QWindow *handle = window.windowHandle();
        switch (input) {
        case Input::Escape:
            QTest::keyClick(handle, Qt::Key_Escape);
            break;
        case Input::AltLeft:
            QTest::keyClick(handle, Qt::Key_Left, Qt::AltModifier);
            break;
        case Input::MouseBack:
            // A back-button click at the centre of the window.
            QTest::mouseClick(handle, Qt::BackButton, {}, window.rect().center());
            break;
        }
        // Lets the events queued by the press be handled before the test checks.
        testsupport::pump();
    }

    [[nodiscard]] QString top() const
    {
        const ViewController *vc = nav->topViewController();
        // Empty when the navigation controller has no top screen.
        return vc ? vc->objectName() : QString();
    }

    Window window;
    SideMenuController *home = nullptr;
    NavigationController *nav = nullptr;
};

// The flag must outlive the alert, since the cancel action writes through the pointer.
AlertView *alertWithCancel(App &app, bool *cancelled)
{
    auto *alert = new AlertView(&app.window);
    alert->setMessage(QStringLiteral("از سبد خرید حذف شود؟"));
    alert->addButton(QStringLiteral("حذف"), {});
    alert->addButton(
        QStringLiteral("انصراف"), [cancelled] { *cancelled = true; },
        AlertView::ButtonStyle::Cancel);
    alert->show();
    return alert;
}

} // namespace

TEST(BackKeys, EscapeAltLeftAndTheMouseBackButtonGoBackOneScreenAndNoFurther)
{
    // For each input: product goes back to list, list to home, then a third press leaves home in
    // place and does not open the side menu.
    for (const Input input : {Input::Escape, Input::AltLeft, Input::MouseBack}) {
        App app;
        app.push(QStringLiteral("list"));
        app.push(QStringLiteral("product"));

        app.press(input);
        EXPECT_EQ(app.top(), QStringLiteral("list")) << nameOf(input);
        app.press(input);
        EXPECT_EQ(app.top(), QStringLiteral("home")) << nameOf(input);
        app.press(input);
        EXPECT_EQ(app.top(), QStringLiteral("home"))
            << nameOf(input) << ": the first screen stays";
        EXPECT_FALSE(app.home->isLeftViewVisible()) << nameOf(input);
    }
}

TEST(BackKeys, TheTopmostOverlayClosesFirstThenTheScreenGoesBack)
{
    for (const Input input : {Input::Escape, Input::AltLeft, Input::MouseBack}) {
        App app;
        app.home->showLeftView();
        bool cancelled = false;
        QPointer<AlertView> alert = alertWithCancel(app, &cancelled);
        ASSERT_EQ(AlertView::current(), alert.data());

        // First press: only the alert closes, through its cancel action; the side menu under it
        // stays open.
        app.press(input);
        EXPECT_TRUE(cancelled) << nameOf(input) << ": the alert's cancel button";
        EXPECT_TRUE(testsupport::waitUntil([&] { return alert.isNull(); }));
        EXPECT_TRUE(app.home->isLeftViewVisible()) << nameOf(input) << ": one at a time";

        // The second press closes the side menu.
        app.press(input);
        EXPECT_FALSE(app.home->isLeftViewVisible()) << nameOf(input);

        app.push(QStringLiteral("list"));
        DropDownPanel panel;
        // The panel hangs from the navigation controller over the list screen; the next press
        // closes the panel and leaves list on top, and the one after goes back.
        panel.showFrom(app.nav, new QLabel(QStringLiteral("مشخصات")));
        ASSERT_TRUE(panel.isShown());
        app.press(input);
        EXPECT_FALSE(panel.isShown()) << nameOf(input);
        EXPECT_EQ(app.top(), QStringLiteral("list")) << nameOf(input);
        app.press(input);
        EXPECT_EQ(app.top(), QStringLiteral("home")) << nameOf(input);
    }
}

TEST(BackKeys, AnAlertWithoutACancelButtonStaysAndSoDoesTheScreenUnderIt)
{
    App app;
    app.push(QStringLiteral("list"));
    auto *alert = new AlertView(&app.window);
    alert->addButton(QStringLiteral("ورود"), {});
    alert->addButton(QStringLiteral("ثبت نام"), {});
    alert->show();

    // Escape finds no cancel button, so the alert and the list screen both stay.
    app.press(Input::Escape);

    EXPECT_EQ(AlertView::current(), alert);
    EXPECT_EQ(app.top(), QStringLiteral("list"));
    // Closes the alert before the app is destroyed.
    alert->tapButton(0);
}

TEST(BackKeys, AScreenWithItsOwnWayBackTakesItAndOtherPresentedOrBackLessScreensStay)
{
    App app;
    // A presented screen with a close button: the keys do what that button does.
    auto *modal = new ViewController;
    QPointer<ViewController> guard(modal);
    // The back action dismisses the modal; Escape runs it, and the dismissed screen is deleted
    // later, which guard watches.
    modal->setBackAction([modal] { modal->dismissViewController(); });
    app.nav->presentViewController(modal);
    app.press(Input::Escape);
    EXPECT_EQ(app.nav->presentedViewController(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return guard.isNull(); }));

    // A presented screen without one (the main navigation over the start screen) stays.
    auto *layer = new ViewController;
    app.nav->presentViewController(layer);
    // Without a back action the mouse back button leaves it presented; it is dismissed by hand
    // before the next part.
    app.press(Input::MouseBack);
    EXPECT_EQ(app.nav->presentedViewController(), layer);
    layer->dismissViewController();

    // A pushed screen that hides its back button keeps the customer there.
    app.push(QStringLiteral("submitted"))->setHidesBackButton(true);
    // Alt+Left does not pop a screen whose back button is hidden.
    app.press(Input::AltLeft);
    EXPECT_EQ(app.top(), QStringLiteral("submitted"));
}

TEST(BackKeys, AFieldWithADoneBarKeepsEscapeForItself)
{
    App app;
    ViewController *form = app.push(QStringLiteral("form"));
    auto *field = new FloatingTextField(QStringLiteral("نام"), form);
    field->setHasDoneBar(true);
    field->setGeometry(16, 16, 300, field->sizeHint().height());
    field->show();
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->hasFocus());

    // The first Escape goes to the focused field, not to the navigation.
    app.press(Input::Escape);
    EXPECT_FALSE(field->hasFocus()) << "the Done bar's work: the field is left";
    EXPECT_EQ(app.top(), QStringLiteral("form"));

    // With no field focused, Escape goes back as usual.
    app.press(Input::Escape);
    EXPECT_EQ(app.top(), QStringLiteral("home"));
}
