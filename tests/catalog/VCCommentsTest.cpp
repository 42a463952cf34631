/*
 * Tests the product review screen, VCComments. openComments sets the product id and waits until
 * the gcomments_woo fetch has settled. Writing a review goes through the bar's send item, which
 * shows a CVSendComment form in the screen's drop-down panel. Real input fills the form and a tap,
 * double click or Return sends it as a scomments_woo request; sentReviews decodes the request's
 * "in" argument back into JSON. Outcomes are read from a ToastRecorder created before the send,
 * from the panel's shown state, and from faults the fixture's shop server injects.
 */
#include "CatalogScreenFixture.h"

#include "support/RealInput.h"

#include <catalog/CVSendComment.h>
#include <catalog/CellComment.h>
#include <catalog/VCComments.h>
#include <core/LInkMaker.h>
#include <core/UserSetting.h>

#include <platform/DropDownPanel.h>
#include <platform/FloatingTextField.h>
#include <platform/Toast.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class VCCommentsTest : public CatalogScreenTest
{
protected:
    // The pid property is set in open's setup callback, before the screen starts its fetch.
    VCComments *openComments(int pid)
    {
        auto *screen =
            open<VCComments>("VCComments", [pid](VCComments *c) { c->setProperty("pid", pid); });
        EXPECT_TRUE(waitUntil([&] { return settled(screen); }));
        return screen;
    }

    // The review form the screen's panel shows.
    static CVSendComment *shownForm(VCComments *screen)
    {
        // The form is looked up among the children of the screen's window by object name, not
        // among the screen's own children.
        return testsupport::child<CVSendComment>(screen->window(), "CVSendComment");
    }

    // Opens the form from the bar and types into it.
    CVSendComment *writeReview(VCComments *screen, const QString &name, const QString &email,
                               const QString &text)
    {
        // Fields are typed only after the bar item has shown the form. If no form appears, a
        // non-fatal failure is recorded and nullptr is returned.
        tapBarItem(screen->btn_send());
        CVSendComment *form = shownForm(screen);
        EXPECT_NE(form, nullptr);
        if (!form)
            return nullptr;
        realinput::type(form->txt_name(), name);
        realinput::type(form->txt_email(), email);
        realinput::type(form->txt_comment(), text);
        return form;
    }

    // The "in" argument of the reviews sent to the shop.
    std::vector<QJsonObject> sentReviews() const
    {
        std::vector<QJsonObject> out;
        for (const std::string &target : targets("scomments_woo")) {
            // Takes everything after "&in=" (4 characters), percent-decodes it and parses it as a
            // JSON object. For example, "...&in=%7B%7D" decodes to an empty object.
            const QString query = QString::fromStdString(target.substr(target.find("&in=") + 4));
            out.push_back(
                QJsonDocument::fromJson(QUrl::fromPercentEncoding(query.toUtf8()).toUtf8())
                    .object());
        }
        return out;
    }

    // A key pressed where the window sends it: to the widget that has the focus.
    void press(Qt::Key key)
    {
        QWidget *focused = QApplication::focusWidget();
        // Falls back to the window when nothing has focus, for example after Escape has closed the
        // form.
        QTest::keyClick(focused ? focused : window.get(), key);
        // Lets the event loop handle the key's effects before the caller checks focus or panel
        // state.
        testsupport::pump(1);
    }

    static bool toasted(const platform::ToastRecorder &toasts, const QString &text)
    {
        // Matches whole toast texts exactly. Refusals carry extra text, so they are matched with
        // startsWith instead.
        return std::any_of(toasts.entries().begin(), toasts.entries().end(),
                           [&](const platform::ToastEntry &t) { return t.text == text; });
    }
};

} // namespace

TEST_F(VCCommentsTest, ThePublishedReviewsOfTheProductAreListed)
{
    VCComments *screen = openComments(119);
    // Exactly one fetch is made, and its path is the getComments link for product 119 with the
    // shop base URL cut off.
    EXPECT_EQ(
        targets("gcomments_woo"),
        std::vector<std::string>{
            LInkMaker().getComments(100, 0, 119).mid(shop().baseUrl().size()).toStdString()});
    ASSERT_EQ(screen->arr().size(), 3);
    ASSERT_EQ(screen->table_v()->visibleCells().size(), 3);
    auto *first = static_cast<CellComment *>(screen->table_v()->cellForRow(0));
    EXPECT_EQ(first->lbl_name()->text(), "Sara");
    EXPECT_EQ(first->lbl_time()->text(), "2025-01-07 21:16:03");
    EXPECT_FALSE(first->lbl_content()->text().isEmpty());
    // The cell is tall enough for the whole review at the label's current width, so the text is
    // not clipped.
    EXPECT_GE(first->height(), first->lbl_content()->heightForWidth(first->lbl_content()->width()))
        << "the whole text shows";
    // An empty load-state text means the screen shows no empty or error message once the reviews
    // are listed.
    EXPECT_EQ(loadStateText(screen), QString());
}

TEST_F(VCCommentsTest, ReviewTextsAreShownAsTheyAreWritten)
{
    VCComments *screen = openComments(119);
    auto *first = static_cast<CellComment *>(screen->table_v()->cellForRow(0));
    ASSERT_NE(first, nullptr);
    for (QLabel *label : {first->lbl_name(), first->lbl_time(), first->lbl_content()})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

TEST_F(VCCommentsTest, AReviewOfAGuestIsSentAsTypedAndAnnouncedAsWaitingForModeration)
{
    VCComments *screen = openComments(119);
    platform::ToastRecorder toasts;
    CVSendComment *form =
        writeReview(screen, "نگار", "negar@example.com", "رنگش & کیفیتش عالی است");
    ASSERT_NE(form, nullptr);
    // The name is exactly what was typed, so nothing was prefilled for a guest.
    EXPECT_TRUE(form->txt_name()->text() == "نگار") << "nothing filled in for a guest";
    tap(form->btn_send());
    ASSERT_TRUE(waitUntil(
        [&] { return toasted(toasts, QStringLiteral("نظر شما پس از بازبینی منتشر میشود")); }));
    // A kept review closes the panel.
    EXPECT_FALSE(screen->dropdownView_send()->isShown());

    const std::vector<QJsonObject> sent = sentReviews();
    ASSERT_EQ(sent.size(), 1u);
    // The "&" in the content survives the query encoding. Post id and parent go as strings, not
    // numbers.
    EXPECT_EQ(sent[0], QJsonObject({{"comment_author_email", "negar@example.com"},
                                    {"comment_author", "نگار"},
                                    {"comment_content", "رنگش & کیفیتش عالی است"},
                                    {"comment_post_id", "119"},
                                    {"comment_parent", "0"}}));
    // The list is not refetched or extended after sending; it still holds the 3 reviews.
    EXPECT_EQ(screen->arr().size(), 3) << "not listed before moderation";
}

TEST_F(VCCommentsTest, ALoggedInCustomerWritesUnderTheNameAndEmailTheShopKnows)
{
    UserSetting user;
    // The customer is stored and logged in before the screen opens, so the form opens prefilled
    // and empty name and e-mail are typed.
    user.setCustomer(QJsonObject{
        {"id", 7}, {"email", "sima@example.com"}, {"first_name", "سیما"}, {"last_name", "رحیمی"}});
    user.setLogin(true);
    VCComments *screen = openComments(119);
    platform::ToastRecorder toasts;
    CVSendComment *form = writeReview(screen, {}, {}, "از خریدم راضی‌ام");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->txt_name()->text(), user.getFullName());
    tap(form->btn_send());
    ASSERT_TRUE(waitUntil(
        [&] { return toasted(toasts, QStringLiteral("نظر شما پس از بازبینی منتشر میشود")); }));
    ASSERT_EQ(sentReviews().size(), 1u);
    EXPECT_EQ(sentReviews()[0]["comment_author_email"], QJsonValue("sima@example.com"));
    EXPECT_EQ(sentReviews()[0]["comment_author"], QJsonValue(user.getFullName()));
}

TEST_F(VCCommentsTest, AReviewTheShopRefusesIsNotAnnouncedAsSentAndTheFormStays)
{
    VCComments *screen = openComments(119);
    platform::ToastRecorder toasts;
    tapBarItem(screen->btn_send());
    CVSendComment *form = shownForm(screen);
    ASSERT_NE(form, nullptr);
    // The form does not check the empty fields: the request still goes out and the shop's refusal
    // is shown as a toast.
    tap(form->btn_send()); // all three fields empty, sent as they are
    ASSERT_TRUE(waitUntil([&] { return !toasts.entries().empty(); }));
    EXPECT_TRUE(toasts.entries()[0].text.startsWith(QStringLiteral("نظر شما ثبت نشد")));
    EXPECT_FALSE(toasted(toasts, QStringLiteral("نظر شما پس از بازبینی منتشر میشود")));
    // After a refusal the panel stays open with the same form for another try.
    EXPECT_TRUE(screen->dropdownView_send()->isShown());
    ASSERT_EQ(sentReviews().size(), 1u);
    EXPECT_EQ(sentReviews()[0]["comment_author"], QJsonValue(""));
    EXPECT_EQ(sentReviews()[0]["comment_content"], QJsonValue(""));

    // Typed in, the same form sends again.
    realinput::type(form->txt_name(), "آرش");
    realinput::type(form->txt_email(), "arash@example.com");
    realinput::type(form->txt_comment(), "خوب");
    tap(form->btn_send());
    ASSERT_TRUE(waitUntil(
        [&] { return toasted(toasts, QStringLiteral("نظر شما پس از بازبینی منتشر میشود")); }));
}

TEST_F(VCCommentsTest, TwoTapsBeforeTheReplySendTwiceAndBothRepliesAreTold)
{
    VCComments *screen = openComments(119);
    platform::ToastRecorder toasts;
    // The 300 ms reply delay lets the second tap land before the first reply arrives, so nothing
    // blocks a repeated send.
    shop().server().setFault("scomments_woo", {.delayMs = 300, .body = {}});
    CVSendComment *form = writeReview(screen, "بهار", "bahar@example.com", "بسیار خوب");
    ASSERT_NE(form, nullptr);
    tap(form->btn_send());
    tap(form->btn_send());
    ASSERT_TRUE(waitUntil([&] { return toasts.entries().size() == 2; }));
    EXPECT_EQ(targets("scomments_woo").size(), 2u);
    // The shop keeps the review once: whichever reply comes first, one tells it was kept.
    EXPECT_TRUE(toasted(toasts, QStringLiteral("نظر شما پس از بازبینی منتشر میشود")));
    EXPECT_TRUE(std::any_of(toasts.entries().begin(), toasts.entries().end(),
                            [](const platform::ToastEntry &t) {
                                return t.text.startsWith(QStringLiteral("نظر شما ثبت نشد"));
                            }));
}

TEST_F(VCCommentsTest, ADoubleClickOnSendIsTwoTaps)
{
    VCComments *screen = openComments(119);
    platform::ToastRecorder toasts;
    shop().server().setFault("scomments_woo", {.delayMs = 300, .body = {}});
    CVSendComment *form = writeReview(screen, "بهار", "bahar@example.com", "بسیار خوب");
    ASSERT_NE(form, nullptr);
    // A real double click reaches the button as two sends, the same as two taps.
    realinput::doubleClick(form->btn_send());
    ASSERT_TRUE(waitUntil([&] { return toasts.entries().size() == 2; }));
    EXPECT_EQ(targets("scomments_woo").size(), 2u);
}

TEST_F(VCCommentsTest, ASendingThatFailsKeepsWhatWasTypedAndSaysWhy)
{
    VCComments *screen = openComments(119);
    platform::ToastRecorder toasts;
    // A dropped connection is reported in the form's lblError label, not in a toast, and the panel
    // stays open.
    shop().server().setFault("scomments_woo", {.dropConnection = true, .body = {}});
    CVSendComment *form = writeReview(screen, "مینا", "mina@example.com", "جنسش خوب است");
    ASSERT_NE(form, nullptr);
    tap(form->btn_send());
    auto *error = form->findChild<QLabel *>("lblError");
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(waitUntil([&] { return error->isVisible(); }));
    EXPECT_EQ(error->text(), "نظر شما ثبت نشد: ارتباط با فروشگاه برقرار نشد");
    EXPECT_TRUE(screen->dropdownView_send()->isShown());
    // Every field keeps its text, so the same form can be sent again unchanged once the fault is
    // cleared.
    EXPECT_EQ(form->txt_name()->text(), "مینا");
    EXPECT_EQ(form->txt_email()->text(), "mina@example.com");
    EXPECT_EQ(form->txt_comment()->toPlainText(), "جنسش خوب است");
    EXPECT_TRUE(toasts.entries().empty());

    shop().server().clearFaults();
    tap(form->btn_send());
    ASSERT_TRUE(waitUntil(
        [&] { return toasted(toasts, QStringLiteral("نظر شما پس از بازبینی منتشر میشود")); }));
    EXPECT_FALSE(screen->dropdownView_send()->isShown());
}

TEST_F(VCCommentsTest, TheCloseButtonPutsTheFormAwayWithoutSending)
{
    VCComments *screen = openComments(119);
    tapBarItem(screen->btn_send());
    ASSERT_NE(shownForm(screen), nullptr);
    tap(testsupport::child<QPushButton>(shownForm(screen), "btn_close"));
    EXPECT_FALSE(screen->dropdownView_send()->isShown());
    EXPECT_TRUE(targets("scomments_woo").empty());
}

TEST_F(VCCommentsTest, TheFormReadsFromTheRightAndItsFieldsKeepRoomForTheirText)
{
    VCComments *screen = openComments(119);
    CVSendComment *form = writeReview(screen, "Maryam", "maryam@example.com", "Good phone, X9");
    ASSERT_NE(form, nullptr);
    for (platform::FloatingTextField *field : {form->txt_name(), form->txt_email()}) {
        // A floating field must be at least as tall as its size hint so the text clears its
        // underline.
        EXPECT_GE(field->height(), field->sizeHint().height())
            << field->objectName().toStdString() << ": the text clear of the line under it";
    }
    // Even a review that starts with Latin letters stands against the right edge.
    QWidget *page = form->txt_comment()->viewport();
    // The ink span of the review viewport must be non-negative before its edges are compared. Its
    // right edge must lie within 20 px of the viewport's right side and its left edge beyond a
    // third of the width, which means the Latin text is right-aligned.
    const auto [left, right] = inkSpan(page);
    ASSERT_GE(right, 0);
    EXPECT_GT(right, page->width() - 20);
    EXPECT_GT(left, page->width() / 3);
}

TEST_F(VCCommentsTest, ReturnGoesThroughTheFormAndSendsAWrittenReview)
{
    VCComments *screen = openComments(119);
    tapBarItem(screen->btn_send());
    CVSendComment *form = shownForm(screen);
    ASSERT_NE(form, nullptr);
    realinput::click(form->txt_name(), form->txt_name()->rect().center());
    realinput::type(form->txt_name(), QStringLiteral("آرش"));
    // Return in the name field moves the focus to the e-mail field.
    press(Qt::Key_Return);
    EXPECT_TRUE(form->txt_email()->hasFocus());
    realinput::type(form->txt_email(), QStringLiteral("arash@example.com"));
    // Return in the e-mail field moves to the still empty review and sends nothing.
    press(Qt::Key_Return);
    EXPECT_TRUE(form->txt_comment()->hasFocus()) << "the review is still to be written";
    EXPECT_TRUE(targets("scomments_woo").empty());

    realinput::type(form->txt_comment(), QStringLiteral("خوب است"));
    // Once the review is written, Return from the e-mail field sends the form instead of moving
    // the focus.
    realinput::click(form->txt_email(), form->txt_email()->rect().center());
    platform::ToastRecorder toasts;
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return toasted(toasts, QStringLiteral("نظر شما پس از بازبینی منتشر میشود")); }));
    ASSERT_EQ(sentReviews().size(), 1u);
    EXPECT_EQ(sentReviews()[0].value("comment_content"), "خوب است");
}

TEST_F(VCCommentsTest, EscapePutsTheFormAwayWithoutSending)
{
    VCComments *screen = openComments(119);
    // With the focus in a field, in the review, and nowhere in the form.
    for (int place = 0; place < 3; ++place) {
        tapBarItem(screen->btn_send());
        CVSendComment *form = shownForm(screen);
        ASSERT_NE(form, nullptr);
        QWidget *field = place == 0   ? static_cast<QWidget *>(form->txt_name())
                         : place == 1 ? static_cast<QWidget *>(form->txt_comment())
                                      : nullptr;
        if (field) {
            realinput::click(field, field->rect().center());
            realinput::type(field, QStringLiteral("سلام"));
        }
        press(Qt::Key_Escape);
        EXPECT_FALSE(screen->dropdownView_send()->isShown()) << place;
    }
    // Escape closes only the panel; the review screen stays on top and nothing is sent.
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(targets("scomments_woo").empty());
}

TEST_F(VCCommentsTest, TheOpenedFormTakesTypingAtOnceInItsFirstEmptyField)
{
    // A guest starts with the name; a logged-in customer, whose name and e-mail are filled
    // in, with the review.
    for (const bool loggedIn : {false, true}) {
        if (loggedIn) {
            UserSetting user;
            user.setCustomer(QJsonObject{{"id", 7},
                                         {"email", "sima@example.com"},
                                         {"first_name", "سیما"},
                                         {"last_name", "رحیمی"}});
            user.setLogin(true);
        }
        VCComments *screen = openComments(119);
        tapBarItem(screen->btn_send());
        CVSendComment *form = shownForm(screen);
        ASSERT_NE(form, nullptr);
        // A null target types into whatever widget has the focus, so this checks which field the
        // opened form focused.
        realinput::type(nullptr, QStringLiteral("عالی"));
        if (loggedIn)
            EXPECT_EQ(form->txt_comment()->toPlainText(), QStringLiteral("عالی"));
        else
            EXPECT_EQ(form->txt_name()->text(), QStringLiteral("عالی"));
        // Closes the form so the next pass opens a fresh one.
        press(Qt::Key_Escape);
    }
}
