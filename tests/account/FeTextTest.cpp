// The single-line element of the shop's forms: its keyboard, its checks and its messages.
#include "FormElementFixture.h"

#include <views/forms/FeText.h>

#include <platform/FloatingTextField.h>

using formtest::element;
using platform::FloatingTextField;

namespace {

// Adds nothing to the form-element fixture; each case builds one text element from element().
class FeTextTest : public formtest::FormElementTest
{
};

} // namespace

// Each row gives the "validate" rule, the text set as the default and whether the element is
// required. Persian digits fail the phone rule, and ten digits fail it for length. The number rule
// takes only digits, so "007" passes while a decimal point or a minus sign fails. An optional
// empty email skips the format check, and "password" and an unknown rule let spaces through.
TEST_F(FeTextTest, EachFormatRuleAcceptsAndRefusesWithItsMessage)
{
    const struct
    {
        const char *validate;
        const char *text;
        const char *required;
        // Also means no toast is expected.
        const char *toast; // nullptr: accepted
    } cases[] = {
        {"phone", "0912123456", "1", "فرمت تلفن برای عنوان باید ۱۱ رقم باشد"},
        {"phone", "۰۹۱۲۱۲۳۴۵۶۷", "1",
         "فرمت تلفن برای عنوان صحیح نیست ٬ اعداد را انگلیسی وارد کنید"},
        {"phone", "09121234567", "1", nullptr},
        {"number", "12.5", "0", "فرمت عددی برای عنوان صحیح نیست اعداد را انگلیسی وارد کنید"},
        {"number", "-3", "0", "فرمت عددی برای عنوان صحیح نیست اعداد را انگلیسی وارد کنید"},
        {"number", "007", "0", nullptr},
        {"email", "sara@shop", "0", "فرمت ایمیل برای عنوان صحیح نیست"},
        {"email", "sara@shop.ir", "1", nullptr},
        {"email", "", "0", nullptr}, // optional and empty: no format check
        {"password", "a b", "1", nullptr},
        {"general", "", "1", "عنوان را وارد کنید"},
        {"anything", "x y", "1", nullptr},
    };
    for (const auto &c : cases) {
        // Names the case in every failure message of this loop pass.
        SCOPED_TRACE(std::string(c.validate) + " '" + c.text + "'");
        // The text comes in through "default", so it is the element's starting text that is
        // checked, not typed input.
        auto *view = show<FeText>(element(
            "text", {{"validate", c.validate}, {"default", c.text}, {"required", c.required}}));
        ASSERT_NE(view, nullptr);
        const auto [valid, toast] = check(view);
        // A case is valid exactly when no message is expected.
        EXPECT_EQ(valid, c.toast == nullptr);
        EXPECT_EQ(toast, c.toast ? QString::fromUtf8(c.toast) : QString());
        // The text stays as the customer left it.
        EXPECT_EQ(view->getValue(), QString::fromUtf8(c.text));
    }
}

// A missing display flag counts as shown. So a required empty element passes only when both
// "display_register" and "display_edit" are "0".
TEST_F(FeTextTest, ARequiredEmptyElementPassesOnlyWhenNeitherFormShowsIt)
{
    const struct
    {
        QJsonObject flags;
        bool valid;
    } cases[] = {
        {{{"display_register", "0"}, {"display_edit", "0"}}, true},
        {{{"display_register", "0"}}, false},
        {{{"display_register", "0"}, {"display_edit", "1"}}, false},
        {{{"display_register", "1"}, {"display_edit", "0"}}, false},
        {{}, false},
    };
    for (const auto &c : cases) {
        QJsonObject e = element("text", c.flags);
        // "required" is added after element(), so every row is required whatever its flags.
        e.insert("required", "1");
        auto *view = show<FeText>(e);
        EXPECT_EQ(check(view).first, c.valid) << QJsonDocument(c.flags).toJson().toStdString();
    }
}

TEST_F(FeTextTest, TheElementSetsUpTheFieldAndTypingFillsIt)
{
    // A null default leaves the field empty.
    auto *phone = show<FeText>(element(
        "text", {{"validate", "phone"}, {"required", "1"}, {"default", QJsonValue::Null}}));
    EXPECT_EQ(phone->getValue(), "");
    EXPECT_FALSE(phone->lblReq()->isHidden());
    // Being required adds " *" to the placeholder, and the title label keeps the bare title.
    EXPECT_EQ(phone->txtText()->placeholderText(), "عنوان *");
    EXPECT_EQ(phone->lblTitle()->text(), "عنوان");
    // The phone rule picks the phone keyboard.
    EXPECT_EQ(phone->txtText()->inputKind(), FloatingTextField::InputKind::Phone);
    // Real clicks and keys, so the value comes from the field's own handling of the keys.
    typeInto(phone->txtText(), "09121234567");
    EXPECT_EQ(phone->getValue(), "09121234567");
    EXPECT_TRUE(check(phone).first);

    // The password rule makes the field secure, "active" "0" disables it, and not being required
    // hides the required mark.
    auto *secret = show<FeText>(element("text", {{"validate", "password"}, {"active", "0"}}));
    EXPECT_EQ(secret->txtText()->inputKind(), FloatingTextField::InputKind::Secure);
    EXPECT_FALSE(secret->txtText()->isEnabled());
    EXPECT_TRUE(secret->lblReq()->isHidden());
}
