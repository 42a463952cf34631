// A customer opens the category tree from the main page, walks down to a sub-category's
// products, narrows them with the product filter, opens a product, looks through its pictures,
// reads its reviews and sends one; the demo shop keeps the review for moderation.
#include "JourneyFixture.h"

#include "support/RealInput.h"

#include <catalog/CVSendComment.h>
#include <catalog/CVShowPContent.h>
#include <catalog/CVShowPSlider.h>
#include <catalog/CategoryCell.h>
#include <catalog/CellFilterItems.h>
#include <catalog/VCCats.h>
#include <catalog/VCComments.h>
#include <catalog/VCPicGallery.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCProfFilter.h>
#include <catalog/VCShowProduct.h>
#include <core/LInkMaker.h>

#include <platform/BarButtonItem.h>
#include <platform/BuildSettings.h>
#include <platform/DropDownPanel.h>
#include <platform/FitLabel.h>
#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationBar.h>
#include <platform/SlideShow.h>
#include <platform/TableView.h>
#include <platform/Toast.h>

#include <views/LoadStateView.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <httplib.h>

using journeytest::tap;
using journeytest::type;
using mainpagetest::demoDocument;
using testsupport::waitUntil;

namespace {

// Whether the screen's load-state view has stopped loading.
bool settled(QWidget *screen)
{
    // Only the screen's own direct child named "loadState" counts, so a load-state view inside a
    // nested cell or block is ignored; a screen with no such view never counts as settled.
    const auto *state = screen->findChild<LoadStateView *>(QStringLiteral("loadState"),
                                                           Qt::FindDirectChildrenOnly);
    return state && state->state() != LoadStateView::State::Loading;
}

class CatalogueJourney : public journeytest::JourneyTest
{
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        // The settings are rebuilt from the demo shop's address and the whole "MODULES" entry is
        // replaced, so the product filter is the only module switched on; this must run after the
        // base SetUp.
        QJsonObject settings = testsupport::DemoShop::buildSettings(shop().baseUrl());
        settings.insert("MODULES", QJsonObject{{"velmora_prd_filter", true}});
        platform::BuildSettings::setCurrent(settings);
    }

    void tapCategory(CategoryBrowser *browser, const QString &name)
    {
        // Waits until the browser has categories to show, then searches only the cells currently
        // visible, so a category scrolled out of view is reported as missing. Every visible cell
        // is assumed to be a CategoryCell.
        ASSERT_TRUE(waitUntil([&] { return !browser->arr_show().isEmpty(); }));
        for (platform::CollectionViewCell *cell : browser->colV()->visibleCells()) {
            if (static_cast<CategoryCell *>(cell)->lbl()->text() == name) {
                tap(cell);
                return;
            }
        }
        // ADD_FAILURE lets the caller go on; its next opened<> check then fails.
        ADD_FAILURE() << "no category " << name.toStdString();
    }

    // The bar's button showing the text (the back button starts with its arrow).
    void tapBar(const std::function<bool(const QString &)> &shows)
    {
        // The first visible bar button whose text matches is tapped; hidden buttons left from
        // earlier screens are skipped.
        for (QToolButton *button : navigation()->navigationBar()->findChildren<QToolButton *>()) {
            if (button->isVisible() && shows(button->text())) {
                tap(button);
                return;
            }
        }
        ADD_FAILURE() << "no such bar button";
    }
    void goBack()
    {
        tapBar([](const QString &text) { return text.startsWith(QStringLiteral("→")); });
    }
};

} // namespace

TEST_F(CatalogueJourney, CategoryTreeToFilteredListToProductPicturesAndAReviewKeptByTheShop)
{
    VCMainPage *main = start(demoDocument());
    ASSERT_NE(main, nullptr);

    // The category tree, three levels down.
    ASSERT_NE(main->btn_cat(), nullptr);
    main->linearLayoutView()->scrollArea()->ensureWidgetVisible(main->btn_cat());
    tap(main->btn_cat());
    auto *cats = opened<VCCats>();
    ASSERT_NE(cats, nullptr);
    tapCategory(cats, "لوازم جانبی");
    auto *accessories = opened<VCCats>();
    ASSERT_TRUE(accessories && accessories != cats);
    tapCategory(accessories, "هدفون و هندزفری");
    auto *headphones = opened<VCCats>();
    ASSERT_TRUE(headphones && headphones != accessories);
    tapCategory(headphones, "هندزفری");
    auto *list = opened<VCProductsByCat>();
    ASSERT_NE(list, nullptr);
    // The headphone sub-category holds two products. One request to "woocats" over all three
    // levels shows the tree was fetched once.
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 2; }));
    EXPECT_EQ(shop().server().requestsTo("woocats").size(), 1u);

    // Black earbuds only.
    tap(list->btnFilter());
    auto *filter = opened<VCProfFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(waitUntil([&] { return filter->arr().size() == 3; }));
    // The property row is tapped before its label is checked, so row 2 must be the colour property
    // for the first item tapped next to mean black.
    tap(filter->tblProperty()->cellForRow(2));
    ASSERT_EQ(filter->arr()[2]["label"], QJsonValue("رنگ"));
    tap(filter->tblItems()->cellForRow(0));
    tap(filter->btnFilter());
    EXPECT_EQ(openedScreen(), list);
    // Waiting for the load-state too keeps a count of one seen mid-reload from passing.
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 1 && settled(list); }));
    EXPECT_EQ(list->arr()[0].id, 119);
    // The filtered list is asked for with a POST, unlike the plain list.
    EXPECT_EQ(shop().server().requestsTo("velmora_product_cat").back().method, "POST");

    // The product and its two pictures.
    ASSERT_TRUE(waitUntil([&] { return list->collectionView()->cellForItem(0) != nullptr; }));
    tap(list->collectionView()->cellForItem(0));
    auto *page = opened<VCShowProduct>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return testsupport::childIfAny<CVShowPSlider>(page, "CVShowPSlider") &&
               testsupport::childIfAny<CVShowPContent>(page, "CVShowPContent");
    }));
    tap(testsupport::child<CVShowPSlider>(page, "CVShowPSlider")->slideshow());
    auto *gallery = opened<VCPicGallery>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->lbl_counter()->text(), "1/2");
    QWidget *pictures = gallery->slidShow();
    // Dragging from a quarter to three quarters of the width, in six steps, swipes to the second
    // picture; the counter gets up to three seconds to read 2/2.
    realinput::drag(pictures, QPoint(pictures->width() / 4, pictures->height() / 2),
                    QPoint(pictures->width() * 3 / 4, pictures->height() / 2), 6);
    EXPECT_TRUE(waitUntil([&] { return gallery->lbl_counter()->text() == "2/2"; }, 3000));
    goBack();
    ASSERT_EQ(openedScreen(), page);

    // Its reviews, and one more.
    page->linearLayoutView()->scrollArea()->ensureWidgetVisible(
        testsupport::child<CVShowPContent>(page, "CVShowPContent")->btn_comments());
    // Lets the scroll settle before the button is tapped at its new place.
    testsupport::pump(10);
    tap(testsupport::child<CVShowPContent>(page, "CVShowPContent")->btn_comments());
    auto *comments = opened<VCComments>();
    ASSERT_NE(comments, nullptr);
    ASSERT_TRUE(waitUntil([&] { return comments->arr().size() == 3; }));

    platform::ToastRecorder toasts;
    tapBar([](const QString &text) { return text == QStringLiteral("ثبت نظر"); });
    // The review form is looked up from the window, not from the comments screen.
    auto *form = testsupport::child<CVSendComment>(comments->window(), "CVSendComment");
    ASSERT_NE(form, nullptr);
    realinput::type(form->txt_name(), "پریسا");
    realinput::type(form->txt_email(), "parisa@example.com");
    realinput::type(form->txt_comment(),
                    "صدای شفاف و باتری خوب؛ پیشنهاد می‌کنم.");
    tap(form->btn_send());
    ASSERT_TRUE(waitUntil([&] {
        return !toasts.entries().empty() &&
               toasts.entries().back().text == QStringLiteral("نظر شما پس از بازبینی منتشر میشود");
    }));
    // After the moderation notice, the send dropdown is closed.
    EXPECT_FALSE(comments->dropdownView_send()->isShown());

    // At the shop: the review arrived as typed and is held, not published.
    const auto sent = shop().server().requestsTo("scomments_woo");
    ASSERT_EQ(sent.size(), 1u);
    // The request target carries the review as percent-encoded JSON after "&in="; the 4 skips
    // those four characters before decoding.
    const std::string target = sent[0].target;
    const QJsonObject review =
        QJsonDocument::fromJson(QUrl::fromPercentEncoding(QByteArray::fromStdString(target.substr(
                                                              target.find("&in=") + 4)))
                                    .toUtf8())
            .object();
    EXPECT_EQ(review["comment_post_id"], QJsonValue("119"));
    EXPECT_EQ(review["comment_author"], QJsonValue("پریسا"));
    httplib::Client client("127.0.0.1", shop().server().port());
    // URL encoding is off so the already-encoded target is sent again byte for byte.
    client.set_url_encode(false);
    auto again = client.Get(target.c_str());
    ASSERT_TRUE(again);
    // Sending the same review a second time is refused with 409.
    EXPECT_EQ(again->status, 409) << "the shop keeps the review it was sent";
    // The comment list address from LInkMaker starts with the shop's base URL; cutting it off
    // leaves the path and query the local client needs.
    const std::string list119 =
        LInkMaker().getComments(100, 0, 119).mid(shop().baseUrl().size()).toStdString();
    auto published = client.Get(list119.c_str());
    ASSERT_TRUE(published);
    // Three published comments, as before the review was sent, so the new one is still held.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(published->body))["comments"]
                  .toArray()
                  .size(),
              3)
        << "held for moderation";
}
