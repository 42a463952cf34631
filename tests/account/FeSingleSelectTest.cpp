// A choice from a list in the shop's forms: the picker over the element's values.
#include "FormElementFixture.h"

#include <views/forms/FeSingleSelect.h>

#include <platform/DownPicker.h>

#include <platform/FloatingTextField.h>

#include <QJsonArray>
#include <QListWidget>

using formtest::element;

namespace {

// Adds pick, which drives the picker through real clicks rather than by setting the value
// directly.
class FeSingleSelectTest : public formtest::FormElementTest
{
protected:
    // Opens the wheel with a tap and picks the row, as a customer does.
    static void pick(FeSingleSelect *view, int row)
    {
        // A click in the middle of the text field is what opens the picker.
        realinput::click(view->txtText(), view->txtText()->rect().center());
        DownPicker *picker = view->sPicker();
        // A fatal failure here returns from pick only, and the calling test then carries on.
        ASSERT_TRUE(picker->isOpen());
        QListWidget *wheel = picker->pickerView();
        // Clicks the row at its place in the wheel's viewport, so it must be visible there.
        realinput::click(wheel->viewport(), wheel->visualItemRect(wheel->item(row)).center());
        // The choice counts only once the done button confirms it.
        realinput::click(picker->doneButton(), picker->doneButton()->rect().center());
    }
};

} // namespace

TEST_F(FeSingleSelectTest, TheDefaultIsTheAnswerUntilTheCustomerPicks)
{
    auto *view = show<FeSingleSelect>(
        element("radio_button", {{"values", QJsonArray{"صبح", "عصر"}}, {"default", "عصر"}}));
    EXPECT_EQ(view->values(), QStringList({"صبح", "عصر"}));
    // The arrow stays hidden for this element.
    EXPECT_FALSE(view->sPicker()->isArrowShown());
    // The element is not required, so the placeholder is the title alone, with no " *".
    EXPECT_EQ(view->txtText()->placeholderText(), "عنوان");
    EXPECT_EQ(view->getValue(), "عصر");
    pick(view, 0);
    EXPECT_EQ(view->getValue(), "صبح");
}

TEST_F(FeSingleSelectTest, ARequiredChoiceLeftEmptyIsRefused)
{
    auto *view = show<FeSingleSelect>(
        element("list", {{"values", QJsonArray{"قم", "تهران"}}, {"required", "1"}}));
    // The refusal message is built from the element's title.
    EXPECT_EQ(check(view), std::make_pair(false, QString("عنوان را وارد کنید")));
    pick(view, 1);
    EXPECT_EQ(check(view), std::make_pair(true, QString()));
    EXPECT_EQ(view->getValue(), "تهران");

    // An optional list with no default answers with an empty text and still passes.
    auto *optional = show<FeSingleSelect>(element("list", {{"values", QJsonArray{"قم"}}}));
    EXPECT_TRUE(check(optional).first);
    EXPECT_EQ(optional->getValue(), "");
}
