/*
 * Drives AlertView inside a shown, active host window and checks what each alert reports to an
 * AlertRecorder, the order its buttons stand on screen, which action a tap, Enter or Escape runs,
 * and where the keyboard focus goes. Alerts get their title, message, text field, buttons and
 * preferred button before show, and show returns at once. AlertView::current() is shared by all
 * alerts: it names the alert on screen, stays set while an action runs, and is cleared on close. A
 * second alert shown meanwhile waits unseen until the first has closed. Closed alerts are deleted
 * later, so tests that watch for that hold a QPointer and wait.
 */
#include <platform/AlertView.h>

#include <support/TestSupport.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::AlertView;

namespace {

struct Host
{
    Host()
    {
        // 375 by 667 points; the alert is expected to cover exactly this rectangle.
        window.resize(375, 667);
        // Placed inside the window so the focus test has a visible field under the alert to start
        // from.
        behind->setGeometry(10, 10, 200, 30);
        window.show();
        // Key clicks in press and type go to the window handle; waiting until the window is active
        // lets them reach its focus widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Keys as the keyboard gives them: to whatever holds the focus in the window.
    void press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
    // Each character is sent as its Latin-1 code, so only Latin-1 text such as "AB" or "X7" is
    // typed as written.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.windowHandle(), c.toLatin1());
    }
    // The destructor body runs before the members are destroyed, so pending events, such as the
    // deferred deletion of a closed alert, get a turn while the window still exists.
    ~Host() { testsupport::pump(); }

    QWidget window;
    // Declared after window, so window is already constructed when this initializer makes the
    // field its child.
    QLineEdit *behind = new QLineEdit(&window); // a field of the screen under the alert
};

// findChildren gives the buttons in object order, not screen order; sorting by each button's
// global top edge gives the order the customer sees, which the tests compare with the order of the
// addButton calls.
QList<QPushButton *> buttonsTopDown(const AlertView &alert)
{
    QList<QPushButton *> buttons = alert.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) {
        return a->mapToGlobal(QPoint(0, 0)).y() < b->mapToGlobal(QPoint(0, 0)).y();
    });
    return buttons;
}

} // namespace

TEST(AlertView, ShowRecordsTheAlertAndReturnsAtOnceWithTheButtonsStackedInOrder)
{
    Host host;
    // Made before show so it captures the one entry that show records.
    platform::AlertRecorder recorder;
    auto *alert = new AlertView(&host.window);
    alert->setTitle(QStringLiteral("حساب کاربری"));
    alert->setMessage(QStringLiteral("یک گزینه را انتخاب کنید"));
    for (const char *title : {"ویرایش اطلاعات", "خروج از حساب", "بازگشت"})
        alert->addButton(QString::fromUtf8(title), {});
    alert->show();

    // Checked straight after show, with no event loop run: show records the alert and returns
    // without waiting for a tap.
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].title, QStringLiteral("حساب کاربری"));
    EXPECT_EQ(recorder.entries()[0].message, QStringLiteral("یک گزینه را انتخاب کنید"));
    const QStringList titles{QStringLiteral("ویرایش اطلاعات"), QStringLiteral("خروج از حساب"),
                             QStringLiteral("بازگشت")};
    EXPECT_EQ(recorder.entries()[0].buttons, titles);
    EXPECT_EQ(AlertView::current(), alert);
    EXPECT_TRUE(alert->isVisible());
    // The alert fills the whole host window, 375 by 667.
    EXPECT_EQ(alert->geometry(), host.window.rect());
    QStringList shown;
    for (QPushButton *button : buttonsTopDown(*alert))
        shown.append(button->text());
    EXPECT_EQ(shown, titles);
}

TEST(AlertView, ATapRunsTheActionOfThatButtonWhileTheAlertIsUpThenClosesIt)
{
    Host host;
    // A QPointer, because the alert deletes itself some time after closing and the test waits for
    // that.
    QPointer<AlertView> alert = new AlertView(&host.window);
    QStringList ran;
    AlertView *currentDuringAction = nullptr;
    alert->addButton(QStringLiteral("a"), [&] { ran.append(QStringLiteral("a")); });
    alert->addButton(QStringLiteral("b"), [&] {
        ran.append(QStringLiteral("b"));
        currentDuringAction = AlertView::current();
    });
    alert->show();

    // Index 1 from the top is button b, the second one added.
    QTest::mouseClick(buttonsTopDown(*alert).at(1), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{QStringLiteral("b")});
    // The alert is still current inside its own action and is cleared only after the action
    // returns.
    EXPECT_EQ(currentDuringAction, alert.data());
    EXPECT_EQ(AlertView::current(), nullptr);
    // Deletion is deferred, so the event loop has to run before the pointer turns null.
    ASSERT_TRUE(testsupport::waitUntil([&] { return alert.isNull(); }));

    auto *second = new AlertView(&host.window);
    second->addButton(QStringLiteral("only"), {});
    second->show();
    second->tapButton(5); // no such button: nothing happens
    EXPECT_EQ(AlertView::current(), second);
    second->tapButton(0);
    EXPECT_EQ(AlertView::current(), nullptr);
}

TEST(AlertView, TheTextFieldGivesWhatWasTypedToTheAction)
{
    Host host;
    auto *alert = new AlertView(&host.window);
    alert->setTextField(QStringLiteral("کد معرف"));
    QString seen;
    // The action reads the field while the alert is still current, before it closes.
    alert->addButton(QStringLiteral("ثبت"), [&] { seen = alert->textFieldText(); });
    alert->show();
    auto *field = alert->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("کد معرف"));
    // Typed straight into the field found among the alert's children.
    QTest::keyClicks(field, QStringLiteral("AB12"));
    alert->tapButton(0);
    EXPECT_EQ(seen, QStringLiteral("AB12"));
}

TEST(AlertView, ACustomAlertWithoutACloseTitleHasOnlyTheButtonsAddedBefore)
{
    Host host;
    platform::AlertRecorder recorder;
    auto *alert = new AlertView(&host.window);
    alert->addButton(QStringLiteral("بازگشت"), {});
    QPixmap avatar(40, 40);
    avatar.fill(Qt::gray);
    // Empty title, a message of spaces around a zero-width non-joiner, and an empty close title:
    // the recorder gets title and message exactly as passed, and no close button is added to the
    // one added before.
    alert->showCustom(avatar, QColor(0x11, 0x22, 0x33), QString(), QStringLiteral("  \u200c "),
                      QString());
    ASSERT_EQ(recorder.entries().size(), 1u);
    EXPECT_EQ(recorder.entries()[0].title, QString());
    EXPECT_EQ(recorder.entries()[0].message, QStringLiteral("  \u200c "));
    EXPECT_EQ(recorder.entries()[0].buttons, QStringList{QStringLiteral("بازگشت")});
    EXPECT_EQ(AlertView::current(), alert);
    // Closes the alert so it is not left current.
    alert->tapButton(0);
}

TEST(AlertView, AnAlertTakesTheFocusFromTheScreenBehindAndGivesItBackWhenItCloses)
{
    Host host;
    host.behind->setFocus();
    ASSERT_TRUE(host.behind->hasFocus());
    auto *alert = new AlertView(&host.window);
    alert->setTextField(QStringLiteral("کد معرف"));
    alert->addButton(QStringLiteral("ثبت"), {});
    alert->addButton(QStringLiteral("انصراف"), {}, AlertView::ButtonStyle::Cancel);
    alert->show();
    auto *field = alert->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    // Showing the alert moves the focus from the field behind to the alert's text field.
    EXPECT_TRUE(field->hasFocus());

    // Typed through the window, so the keys go to whatever has the focus, here the alert's field.
    host.type(QStringLiteral("AB"));
    for (int i = 0; i < 4; ++i)
        host.press(Qt::Key_Tab); // the focus goes round inside the alert
    host.type(QStringLiteral("C"));
    // None of the typing, before or after the tabs, reached the field behind.
    EXPECT_EQ(host.behind->text(), QString());
    EXPECT_TRUE(alert->isAncestorOf(QApplication::focusWidget()));

    // Escape taps the cancel button, which closes the alert; the focus then goes back to the field
    // that had it before.
    host.press(Qt::Key_Escape);
    EXPECT_EQ(AlertView::current(), nullptr);
    EXPECT_TRUE(host.behind->hasFocus());
}

TEST(AlertView, EnterTapsThePreferredButtonAndEscapeTheCancelButton)
{
    struct Case
    {
        Qt::Key key;
        int preferred; // -1: left unset
        bool withCancel;
        const char *ran; // "" for nothing (the alert stays up)
    };
    // Buttons depend on the case: a always; b only when a preferred index is set or there is no
    // cancel button; cancel last when withCancel is set. So case one prefers index 1, b; case two
    // has just a and cancel, and Enter picks a; case three has a and b with no preference, so
    // Enter runs nothing.
    const Case cases[] = {
        {Qt::Key_Return, 1, true, "b"},
        {Qt::Key_Enter, -1, true, "a"},  // the only button that is not a cancel button
        {Qt::Key_Return, -1, false, ""}, // two equal buttons: Enter chooses none
        {Qt::Key_Escape, 0, true, "cancel"},
        {Qt::Key_Escape, 0, false, ""},
    };
    for (const Case &c : cases) {
        Host host;
        QString ran;
        auto *alert = new AlertView(&host.window);
        alert->addButton(QStringLiteral("a"), [&] { ran = QStringLiteral("a"); });
        if (c.preferred != -1 || !c.withCancel)
            alert->addButton(QStringLiteral("b"), [&] { ran = QStringLiteral("b"); });
        if (c.withCancel) {
            alert->addButton(
                QStringLiteral("cancel"), [&] { ran = QStringLiteral("cancel"); },
                AlertView::ButtonStyle::Cancel);
        }
        if (c.preferred >= 0)
            alert->setPreferredButton(c.preferred);
        alert->show();
        host.press(c.key);
        EXPECT_EQ(ran, QString::fromUtf8(c.ran)) << c.key << " " << c.preferred;
        // The alert stays current exactly when no action ran.
        EXPECT_EQ(AlertView::current() == alert, ran.isEmpty());
        // Closes an alert left up so it does not stay current into the next case.
        if (AlertView::current())
            AlertView::current()->tapButton(0);
    }
}

TEST(AlertView, EnterInTheTextFieldGivesWhatWasTypedToThePreferredAction)
{
    Host host;
    auto *alert = new AlertView(&host.window);
    // An empty placeholder; the field is still shown and takes the focus.
    alert->setTextField({});
    QString seen;
    alert->addButton(QStringLiteral("ثبت"), [&] { seen = alert->textFieldText(); });
    alert->addButton(QStringLiteral("انصراف"), {}, AlertView::ButtonStyle::Cancel);
    alert->show();
    host.type(QStringLiteral("X7"));
    // Return taps the preferred button even though the text field has the focus; with none set,
    // the only non-cancel button is chosen, as in the Enter cases above.
    host.press(Qt::Key_Return);
    EXPECT_EQ(seen, QStringLiteral("X7"));
}

TEST(AlertView, ASecondAlertWaitsUntilTheFirstHasClosed)
{
    Host host;
    platform::AlertRecorder recorder;
    QStringList ran;
    QPointer<AlertView> first = new AlertView(&host.window);
    first->setTitle(QStringLiteral("اول"));
    first->addButton(QStringLiteral("باشه"), [&] { ran.append(QStringLiteral("first")); });
    first->show();
    QPointer<AlertView> second = new AlertView(&host.window);
    second->setTitle(QStringLiteral("دوم"));
    second->addButton(QStringLiteral("باشه"), [&] { ran.append(QStringLiteral("second")); });
    second->show();

    EXPECT_EQ(AlertView::current(), first.data());
    EXPECT_TRUE(first->isVisible());
    // Waiting means not shown and not yet recorded, so the recorder still holds one entry.
    EXPECT_TRUE(second->isWaiting());
    EXPECT_FALSE(second->isVisible());
    ASSERT_EQ(recorder.entries().size(), 1u);

    // Closing the first shows the waiting one at once, before the loop runs, and records it then.
    QTest::mouseClick(buttonsTopDown(*first).at(0), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{QStringLiteral("first")});
    EXPECT_EQ(AlertView::current(), second.data());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    ASSERT_EQ(recorder.entries().size(), 2u);
    EXPECT_EQ(recorder.entries()[1].title, QStringLiteral("دوم"));

    // Return goes to the second alert's only button, which has no cancel button beside it.
    host.press(Qt::Key_Return);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(AlertView::current(), nullptr);
}

TEST(AlertView, AnAlertShownFromAnActionWaitsForTheAlertThatRunsIt)
{
    Host host;
    auto *first = new AlertView(&host.window);
    QPointer<AlertView> next;
    first->addButton(QStringLiteral("بعدی"), [&] {
        next = new AlertView(&host.window);
        next->addButton(QStringLiteral("باشه"), {});
        next->show();
        // Shown while the first is still current during its own action, so it queues instead of
        // appearing.
        EXPECT_TRUE(next->isWaiting());
    });
    first->show();
    host.press(Qt::Key_Return);
    ASSERT_FALSE(next.isNull());
    // Once the first has closed after its action, the queued alert comes up.
    EXPECT_EQ(AlertView::current(), next.data());
    EXPECT_TRUE(next->isVisible());
    next->tapButton(0);
}
