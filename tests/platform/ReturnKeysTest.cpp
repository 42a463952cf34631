/*
 * Tests chainReturnKeys, which links a list of line edits so that Return or keypad Enter moves
 * focus to the next visible field and runs the submit callback from the last one. A field with a
 * DownPicker that has choices opens its wheel when focus reaches it; Return there takes the
 * highlighted choice, closes the wheel and moves on, while a picker with no choices is passed
 * over.
 */
#include <platform/DownPicker.h>
#include <platform/ReturnKeys.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(ReturnKeys, ReturnMovesToTheNextShownFieldAndSubmitsFromTheLast)
{
    QWidget form;
    auto *column = new QVBoxLayout(&form);
    QList<QLineEdit *> fields;
    for (int i = 0; i < 3; ++i) {
        fields.append(new QLineEdit(&form));
        column->addWidget(fields.last());
    }
    int submitted = 0;
    platform::chainReturnKeys(fields, [&] { ++submitted; });
    form.show();
    // The window must be active for focus and key clicks to reach the fields.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    fields[1]->hide(); // a field the form does not show now is passed over

    fields[0]->setFocus();
    QTest::keyClick(fields[0], Qt::Key_Return);
    EXPECT_TRUE(fields[2]->hasFocus());
    EXPECT_EQ(submitted, 0);
    QTest::keyClick(fields[2], Qt::Key_Enter); // the keypad's key too
    EXPECT_EQ(submitted, 1);
}

TEST(ReturnKeys, AFieldWithAPickerOpensItsWheelAndReturnThereChoosesAndGoesOn)
{
    QWidget form;
    form.resize(375, 667);
    auto *column = new QVBoxLayout(&form);
    QList<QLineEdit *> fields;
    for (int i = 0; i < 4; ++i) {
        fields.append(new QLineEdit(&form));
        column->addWidget(fields.last());
    }
    auto *choice = new DownPicker(fields[1], {"تهران", "اصفهان"});
    new DownPicker(fields[2]); // nothing to choose from: passed over
    int submitted = 0;
    platform::chainReturnKeys(fields, [&] { ++submitted; });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    fields[0]->setFocus();
    QTest::keyClick(fields[0], Qt::Key_Return);
    EXPECT_TRUE(fields[1]->hasFocus());
    ASSERT_TRUE(choice->isOpen());
    // Down moves the highlight from the first choice to the second, so Return picks the second
    // choice.
    QTest::keyClick(fields[1], Qt::Key_Down);
    QTest::keyClick(fields[1], Qt::Key_Return);
    EXPECT_FALSE(choice->isOpen());
    EXPECT_EQ(fields[1]->text(), "اصفهان");
    // fields[2]'s picker has nothing to choose from, so focus goes straight to fields[3].
    EXPECT_TRUE(fields[3]->hasFocus());
    EXPECT_EQ(submitted, 0);
    QTest::keyClick(fields[3], Qt::Key_Return);
    EXPECT_EQ(submitted, 1);
}
