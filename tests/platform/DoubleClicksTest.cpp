/*
 * Checks that a real double click sends its second click only to a widget that was already under
 * the pointer at the first click. If the first click pushes a new screen or shows a widget over
 * the button, the second click must reach neither it nor the old button. If nothing changes under
 * the pointer, the button counts two clicks and a line edit selects a word. Each test builds a
 * OneButtonApp, adds handlers to the first screen's button, then sends input through realinput.
 */
#include <platform/DoubleClicks.h>
#include <platform/NavigationController.h>
#include <platform/Window.h>

#include <support/RealInput.h>
#include <support/TestSupport.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A screen with one button filling it that counts its clicks.
class ClickCountingScreen final : public ViewController
{
public:
    ClickCountingScreen()
    {
        auto *layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("بعدی"), this);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
        // The tests read this counter. It moves only on the clicked signal, so a press the
        // platform holds back never counts.
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    QPushButton *button;
    int clicks = 0;
};

struct OneButtonApp
{
    // The screen becomes the navigation controller's root before the controller becomes the
    // window's root. Waiting for exposure makes sure the real input lands on a mapped window.
    OneButtonApp()
    {
        first = new ClickCountingScreen;
        navigation = new NavigationController(first);
        window.setRootViewController(navigation);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    Window window;
    ClickCountingScreen *first;
    NavigationController *navigation;
};

} // namespace

TEST(DoubleClicks, TheSecondClickDoesNotReachTheScreenTheFirstClickOpened)
{
    OneButtonApp app;
    ClickCountingScreen *second = nullptr;
    // This handler is connected after the constructor's counter, so the first click is counted
    // before the push. Passing app.first as context ties the connection to the first screen's
    // lifetime.
    QObject::connect(app.first->button, &QPushButton::clicked, app.first, [&] {
        second = new ClickCountingScreen;
        app.navigation->pushViewController(second);
    });

    realinput::doubleClick(app.first->button);

    ASSERT_NE(second, nullptr);
    EXPECT_EQ(app.navigation->viewControllers().size(), 2);
    EXPECT_EQ(app.first->clicks, 1);
    EXPECT_EQ(second->clicks, 0);
    // A click after the double click is a click again.
    realinput::tap(second->button);
    EXPECT_EQ(second->clicks, 1);
}

TEST(DoubleClicks, TheSecondClickDoesNotReachWhatTheFirstClickShowedInPlaceOfTheButton)
{
    OneButtonApp app;
    auto *stepper = new QPushButton(QStringLiteral("+"), app.first);
    stepper->hide();
    int stepperClicks = 0;
    QObject::connect(stepper, &QPushButton::clicked, stepper, [&] { ++stepperClicks; });
    QObject::connect(app.first->button, &QPushButton::clicked, app.first, [&] {
        // The stepper takes the button's exact geometry and is raised, so by position the second
        // press lands on it.
        stepper->setGeometry(app.first->button->geometry());
        stepper->show();
        stepper->raise();
    });

    realinput::doubleClick(app.first->button);

    EXPECT_EQ(app.first->clicks, 1);
    EXPECT_EQ(stepperClicks, 0);
}

TEST(DoubleClicks, ADoubleClickOnWhatStaysUnderThePointerReachesIt)
{
    OneButtonApp app;
    realinput::doubleClick(app.first->button);
    EXPECT_EQ(app.first->clicks, 2);

    // The field is added only after the plain double click, so it does not cover the button during
    // that check. Point (20, 15) in field coordinates falls inside the text, near its left.
    auto *field = new QLineEdit(QStringLiteral("one two"), app.first);
    field->setGeometry(10, 10, 200, 30);
    field->show();
    field->raise();
    realinput::doubleClick(field, QPoint(20, 15));
    EXPECT_FALSE(field->selectedText().isEmpty()) << "a word is selected";
}
