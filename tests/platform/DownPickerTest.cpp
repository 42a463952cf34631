/*
 * Drives DownPicker with user input and checks the order of its signals, the field's text and
 * placeholder, and where the wheel sits. The fixture writes valueChanged as "changed:" plus the
 * field text at that moment, and editingDidBegin and editingDidEnd as "began" and "ended". Each
 * test therefore compares one list that shows both order and values. The form tests use the app's
 * Window, NavigationController and LinearLayout. They check that the wheel sits in the centred
 * column, that Escape closes an open wheel before it navigates back, that the form's bottom inset
 * follows the wheel, and that a picker goes away with its field.
 */
#include <platform/DownPicker.h>

#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationController.h>
#include <platform/Window.h>

#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A shown window with the picker's field and another field to move the focus to; the events
// the picker sends, in order.
class DownPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        auto *column = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        other = new QLineEdit(window.get());
        column->addWidget(field);
        column->addWidget(other);
        column->addStretch(1);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Focus changes need an active window, and ending the edit by clicking the other field
        // depends on them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The signals are connected after construction, so nothing the constructor emits is recorded.
    // Each lambda reads field->text() when it runs, so an entry shows the text after the change.
    void bind(const QStringList &options)
    {
        picker = new DownPicker(field, options);
        QObject::connect(picker, &DownPicker::valueChanged,
                         [this] { events.append("changed:" + field->text()); });
        QObject::connect(picker, &DownPicker::editingDidBegin, [this] { events.append("began"); });
        QObject::connect(picker, &DownPicker::editingDidEnd, [this] { events.append("ended"); });
    }

    void tapField() { QTest::mouseClick(field, Qt::LeftButton); }
    // Item views take mouse input on their viewport, so the click goes to the centre of the row's
    // visual rect there. The assertion stops the test if the picker gives no list.
    void tapRow(int row)
    {
        QListWidget *wheel = picker->pickerView();
        ASSERT_NE(wheel, nullptr);
        QTest::mouseClick(wheel->viewport(), Qt::LeftButton, {},
                          wheel->visualItemRect(wheel->item(row)).center());
    }

    // Destroying the window at teardown deletes its child fields.
    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
    QLineEdit *other = nullptr;
    DownPicker *picker = nullptr;
    QStringList events;
};

} // namespace

TEST_F(DownPickerTest, BindingMakesTheFieldAChoiceWithPlaceholderAndArrow)
{
    bind({"یک", "دو"});
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->placeholderText(), DownPicker::DefaultPlaceholder);
    EXPECT_TRUE(picker->isArrowShown());
    picker->showArrowImage(false);
    EXPECT_FALSE(picker->isArrowShown());
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(field->text(), "") << "typing changes nothing";
}

TEST_F(DownPickerTest, OpeningAnEmptyFieldChoosesTheFirstOptionAtOnce)
{
    bind({"قرمز", "آبی"});
    tapField();
    ASSERT_TRUE(picker->isOpen());
    // Opening an empty field picks the first option before editing begins, so "changed" comes
    // ahead of "began".
    EXPECT_EQ(events, (QStringList{"changed:قرمز", "began"}));
    EXPECT_EQ(field->placeholderText(), DownPicker::DefaultPlaceholderWhileSelecting);
    EXPECT_EQ(picker->doneButton()->text(), QStringLiteral("انتخاب"));
    EXPECT_EQ(picker->cancelButton()->text(), QStringLiteral("انصراف"));
    EXPECT_EQ(picker->selectedIndex(), 0);
}

TEST_F(DownPickerTest, CancelRestoresThePreviousTextWithoutAnEvent)
{
    bind({"قرمز", "آبی"});
    tapField();
    // Turning the wheel writes into the field at once, before Done or Cancel.
    tapRow(1);
    EXPECT_EQ(field->text(), "آبی");
    events.clear();
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(events, QStringList{"ended"});
    // Cancel restores the text the field had when it opened, here empty, and reports only "ended".
    EXPECT_EQ(field->text(), "") << "the field was empty when it opened";
    EXPECT_EQ(field->placeholderText(), DownPicker::DefaultPlaceholder);
}

TEST_F(DownPickerTest, OpeningOnTheSecondOptionTurnsTheWheelSilentlyAndDoneReportsIt)
{
    bind({"قرمز", "آبی"});
    // Setting an index while the wheel is closed reports the change at once. Opening a field that
    // is not empty then adds only "began".
    picker->setSelectedIndex(1);
    EXPECT_EQ(events, QStringList{"changed:آبی"});
    events.clear();
    tapField();
    EXPECT_EQ(events, QStringList{"began"});
    EXPECT_EQ(picker->pickerView()->currentRow(), 1);
    QTest::mouseClick(picker->doneButton(), Qt::LeftButton);
    // Done reports "ended" and then "changed", even though the value did not change while the
    // wheel was open.
    EXPECT_EQ(events, (QStringList{"began", "ended", "changed:آبی"}));
    EXPECT_EQ(picker->selectedIndex(), 1);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(DownPickerTest, KeysTurnTheWheelEnterIsDoneAndEscapeIsCancel)
{
    bind({"الف", "ب", "پ"});
    tapField();
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    // No fourth entry appears, so moving past the last row changes nothing and reports nothing.
    QTest::keyClick(field, Qt::Key_Down); // already at the last row
    EXPECT_EQ(events, (QStringList{"changed:الف", "began", "changed:ب", "changed:پ"}));
    QTest::keyClick(field, Qt::Key_Return);
    // mid(4) skips the four entries already checked, leaving only what Return added.
    EXPECT_EQ(events.mid(4), (QStringList{"ended", "changed:پ"}));

    events.clear();
    tapField();
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Escape);
    // The wheel's move to the second option is still reported, but Escape restores the text the
    // field had at opening, with no further change event.
    EXPECT_EQ(events, (QStringList{"began", "changed:ب", "ended"}));
    EXPECT_EQ(field->text(), "پ");
}

TEST_F(DownPickerTest, MovingTheFocusAwayEndsEditingAndKeepsTheChoice)
{
    bind({"الف", "ب"});
    tapField();
    tapRow(1);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(picker->isOpen());
    // Losing focus ends the edit and keeps the text. Unlike Done, it adds no trailing "changed".
    EXPECT_EQ(events, (QStringList{"changed:الف", "began", "changed:ب", "ended"}));
    EXPECT_EQ(field->text(), "ب");
}

TEST_F(DownPickerTest, WithoutOptionsTheFieldNeverOpens)
{
    bind({});
    tapField();
    EXPECT_FALSE(picker->isOpen());
    EXPECT_TRUE(events.isEmpty());
    // Options set while the wheel is closed take effect at the next opening.
    picker->setData({"یک"});
    tapField();
    EXPECT_TRUE(picker->isOpen()) << "options count from the next opening";
}

TEST_F(DownPickerTest, ANegativeIndexClearsSilentlyAndATooLargeOneChangesNothing)
{
    bind({"یک", "یک", "دو"});
    picker->setSelectedIndex(1);
    // The index is found from the field text, so with equal options the earliest one wins.
    EXPECT_EQ(picker->selectedIndex(), 0) << "two equal options: the first counts";
    events.clear();
    // The events were cleared above, so the final isEmpty covers both this out-of-range call and
    // the -1 call.
    picker->setSelectedIndex(5);
    EXPECT_EQ(field->text(), "یک");
    picker->setSelectedIndex(-1);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(picker->selectedIndex(), -1);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(DownPickerTest, DoneWithATextThatIsNoOptionClearsItAndReportsTheChange)
{
    bind({"یک", "دو"});
    tapField();
    // After this the field holds text that matches no option.
    picker->setData({"سه"}); // the options change while the wheel is open
    events.clear();
    QTest::mouseClick(picker->doneButton(), Qt::LeftButton);
    EXPECT_EQ(events, (QStringList{"ended", "changed:"}));
    EXPECT_EQ(picker->selectedIndex(), -1);
    EXPECT_EQ(field->placeholderText(), DownPicker::DefaultPlaceholder);
}

// The picker on a form of the app: a floating caption field on a pushed screen, in a wide window.
TEST(DownPickerOnAForm, TheWheelLiesInTheAppsColumnEscapeClosesItAndTheCaptionStays)
{
    platform::Window window;
    auto *nav = new platform::NavigationController(new platform::ViewController);
    window.setRootViewController(nav);
    auto *form = new platform::ViewController;
    auto *field = new platform::FloatingTextField(form);
    field->setGeometry(16, 16, 300, field->sizeHint().height());
    nav->pushViewController(form);
    window.resize(1280, 800);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The placeholder is set after construction and replaces the default, both while closed and
    // while the wheel is open.
    auto *picker = new DownPicker(field, {"تهران", "اصفهان"});
    picker->setPlaceholder(QStringLiteral("استان"));

    realinput::click(field, field->rect().center());
    ASSERT_TRUE(picker->isOpen());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("استان")) << "the caption names the field";
    const QRect wheel(picker->inputView()->mapTo(&window, QPoint(0, 0)),
                      picker->inputView()->size());
    // In the 1280-wide window the wheel fills the centred column of MaximumWidth. Its bottom is
    // 799, the last pixel row of the 800-high window, because QRect::bottom is top + height - 1.
    EXPECT_EQ(wheel.left(), (1280 - platform::Screen::MaximumWidth) / 2);
    EXPECT_EQ(wheel.width(), platform::Screen::MaximumWidth);
    EXPECT_EQ(wheel.bottom(), 799);

    // The first Escape goes to the open wheel, so the navigation stays on the form.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isOpen()) << "Escape is the wheel's Cancel";
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(nav->topViewController(), form);

    realinput::click(field, field->rect().center());
    ASSERT_TRUE(picker->isOpen());
    picker->doneButton()->click();
    EXPECT_EQ(field->text(), QStringLiteral("تهران"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("استان"));

    // With the wheel closed, Escape reaches the navigation. The test polls until the top
    // controller changes rather than checking once.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() != form; }))
        << "with the wheel closed, Escape goes back";
    // Screen is set back to its default size so later tests start from it.
    platform::Screen::setSize(platform::Screen::DefaultWidth, platform::Screen::DefaultHeight);
}

TEST(DownPickerOnAForm, TheFormMakesRoomForTheWheelAndGivesItBackWhenThePickerGoesWhileOpen)
{
    QWidget window;
    window.resize(375, 667);
    auto *form = new platform::LinearLayout(&window);
    form->setGeometry(window.rect());
    auto *field = new QLineEdit;
    field->setFixedSize(300, 40);
    // A top margin of 560 puts the field low in the 667-high window, where the wheel would cover
    // it.
    form->addView(field, QMargins(0, 560, 0, 0));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QObject owner;
    // A plain QObject owns the picker, so the test can delete the picker on its own while the
    // wheel is open.
    auto *picker = new DownPicker(field, {"تهران", "اصفهان"}, &owner);

    realinput::click(field, field->rect().center());
    ASSERT_TRUE(picker->isOpen());
    EXPECT_EQ(form->bottomInset(), picker->inputView()->height()) << "room below the last view";
    picker->doneButton()->click();
    EXPECT_EQ(form->bottomInset(), 0) << "the wheel closed";

    realinput::click(field, field->rect().center());
    ASSERT_TRUE(picker->isOpen());
    delete picker; // the owner drops it while the wheel is up
    EXPECT_EQ(form->bottomInset(), 0) << "no empty band stays under the form";
}

TEST(DownPickerOnAForm, AScreenClosedWithTheWheelOpenTakesItsPickerAlongQuietly)
{
    // The picker lives as the field's child: the screen's form, field and picker go together,
    // the form first (a customer leaving the screen while the wheel is up).
    auto window = std::make_unique<QWidget>();
    window->resize(375, 667);
    auto *form = new platform::LinearLayout(window.get());
    form->setGeometry(window->rect());
    auto *field = new QLineEdit;
    field->setFixedSize(300, 40);
    form->addView(field, QMargins(0, 560, 0, 0));
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // No parent is passed here. The QPointer shows whether the picker goes when the form and field
    // are deleted.
    QPointer<DownPicker> picker = new DownPicker(field, {"تهران", "اصفهان"});

    realinput::click(field, field->rect().center());
    ASSERT_TRUE(picker->isOpen());
    // Deleting the form while the wheel is open must also destroy the picker. Resetting the window
    // afterwards deletes what is left.
    delete form;
    EXPECT_TRUE(picker.isNull());
    window.reset();
}

TEST(DownPickerOnAForm, EscapeClosesTheWheelAndTheFocusStaysOnTheFieldForTheNextKey)
{
    platform::Window window;
    auto *nav = new platform::NavigationController(new platform::ViewController);
    window.setRootViewController(nav);
    auto *form = new platform::ViewController;
    auto *column = new QVBoxLayout(form);
    auto *before = new platform::FloatingTextField(form);
    auto *field = new platform::FloatingTextField(form);
    auto *after = new platform::FloatingTextField(form);
    column->addWidget(before);
    column->addWidget(field);
    column->addWidget(after);
    column->addStretch(1);
    nav->pushViewController(form);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *picker = new DownPicker(field, {"تهران", "اصفهان"});

    // Tab from the field before opens the wheel; Escape puts it away and the keyboard stays
    // where it was, so that Tab goes on to the field after.
    realinput::click(before, before->rect().center());
    // Moving focus into the field with Tab opens the wheel, with no click.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(picker->isOpen());
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isOpen());
    // Closing with Escape leaves the keyboard focus on the field, so the next Tab moves on from
    // it.
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(nav->topViewController(), form);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_FALSE(picker->isOpen());

    // Shift+Tab comes back and opens it again; Escape closes it, and another goes back.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(picker->isOpen());
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() != form; }));
}
