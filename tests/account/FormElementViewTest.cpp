// How a form builds its element views and collects their answers.
#include "FormElementFixture.h"

#include <views/forms/FeMap.h>
#include <views/forms/FeParag.h>
#include <views/forms/FeSingleSelect.h>
#include <views/forms/FeText.h>
#include <views/forms/ServerForm.h>

#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTextCursor>

using formtest::element;

namespace {

class FormElementViewTest : public formtest::FormElementTest
{
};

} // namespace

TEST_F(FormElementViewTest, EachKnownTypeGetsItsViewAndOthersNone)
{
    EXPECT_NE(show<FeText>(element("text")), nullptr);
    EXPECT_NE(show<FeParag>(element("paragraph")), nullptr);
    EXPECT_NE(show<FeSingleSelect>(element("list")), nullptr);
    EXPECT_NE(show<FeSingleSelect>(element("radio_button")), nullptr);
    EXPECT_NE(show<FeMap>(element("map")), nullptr);
    for (const char *type : {"checkbox", "", "Text", "date"})
        EXPECT_EQ(ServerForm::createView(element(type)), nullptr) << type;
}

TEST_F(FormElementViewTest, AParagraphIsRequiredLikeAnyOtherAndReadOnlyWhenNotActive)
{
    auto *paragraph = show<FeParag>(element("paragraph", {{"required", "1"}}));
    EXPECT_EQ(check(paragraph), std::make_pair(false, QString("عنوان را وارد کنید")));
    typeInto(paragraph->txtText(), "خط اول");
    EXPECT_EQ(paragraph->getValue(), "خط اول");
    EXPECT_TRUE(check(paragraph).first);

    auto *fixed = show<FeParag>(element("paragraph", {{"active", "0"}, {"default", "ثابت"}}));
    EXPECT_TRUE(fixed->txtText()->isReadOnly());
    EXPECT_EQ(fixed->getValue(), "ثابت");
}

TEST_F(FormElementViewTest, AParagraphIsWrittenFromTheRight)
{
    auto *paragraph = show<FeParag>(element("paragraph"));
    QPlainTextEdit *text = paragraph->txtText();
    const int right = text->viewport()->width();
    // The caret of the empty field waits at the right edge.
    realinput::click(text->viewport(), text->viewport()->rect().center());
    ASSERT_TRUE(text->hasFocus());
    EXPECT_GT(text->cursorRect().center().x(), right - 12);
    // A line that starts with a Latin word keeps the Persian order: the word stands at the
    // right, where the line begins, and the Persian after it to its left.
    realinput::type(text, "H3 هدفون");
    QTextCursor inWord = text->textCursor();
    inWord.setPosition(1);
    EXPECT_GT(text->cursorRect(inWord).center().x(), right - 20);
    EXPECT_LT(text->cursorRect().center().x(), text->cursorRect(inWord).center().x() - 20);
}

TEST_F(FormElementViewTest, AnswersComeInFormOrderAndTheFirstRefusalStopsThem)
{
    auto *layout = new platform::LinearLayout(window.get());
    column->addWidget(layout);
    ServerForm form;
    const QJsonArray elements{
        element("text", {{"name", "a"}, {"default", "1"}}),
        element("checkbox", {{"name", "skipped"}}),
        element("text", {{"name", "hidden"}, {"required", "1"}, {"validate", "phone"}}),
        element("paragraph", {{"name", "b"}, {"required", "1"}, {"title", "نشانی"}}),
        element("text", {{"name", "c"}, {"required", "1"}, {"title", "نام"}}),
    };
    form.build(
        layout, elements,
        [](const QJsonObject &e) {
            return e.value("name") == "hidden" ? ServerForm::Place::Hidden
                                               : ServerForm::Place::Shown;
        },
        nullptr);
    ASSERT_EQ(form.views().size(), 4);
    EXPECT_FALSE(form.views().at(1)->isVisible());

    platform::ToastRecorder toasts;
    EXPECT_FALSE(form.answers().has_value());
    // The first shown element that refuses says why; the hidden one is not held against the
    // customer, who cannot see it.
    ASSERT_EQ(toasts.entries().size(), 1u);
    EXPECT_EQ(toasts.entries().front().text, "نشانی را وارد کنید");
    // The customer is taken to it.
    EXPECT_EQ(window->focusWidget(), qobject_cast<FeParag *>(form.viewNamed("b"))->txtText());

    typeInto(qobject_cast<FeParag *>(form.viewNamed("b"))->txtText(), "تهران");
    typeInto(qobject_cast<FeText *>(form.viewNamed("c"))->txtText(), "سارا");
    const std::optional<QJsonArray> answers = form.answers();
    ASSERT_TRUE(answers.has_value());
    EXPECT_EQ(*answers, QJsonArray({QJsonObject{{"key", "a"}, {"val", "1"}},
                                    QJsonObject{{"key", "hidden"}, {"val", ""}},
                                    QJsonObject{{"key", "b"}, {"val", "تهران"}},
                                    QJsonObject{{"key", "c"}, {"val", "سارا"}}}));
}
