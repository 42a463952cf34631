/*
 * Checks the product page VCShowProduct: which views it stacks in its linear layout, and its add
 * button's title and action for each kind of product. It also covers loading by id, the
 * description's HTML and links, the picture slider and gallery, the related-products strip, the
 * navigation bar and layout across window sizes. The fixture opens the page either with a whole
 * product as prd or with only an id as pid. It lists the stacked views by class name and treats
 * the page as built once the related strip exists and the page has settled. Products come from the
 * fixture shop, optionally altered with changed, and most checks wait on asynchronous replies with
 * waitUntil.
 */
#include "CatalogScreenFixture.h"

#include <catalog/CVShowPContent.h>
#include <catalog/CVShowPRelated.h>
#include <catalog/CVShowPSlider.h>
#include <catalog/VCSelectVar.h>
#include <catalog/VCPicGallery.h>
#include <catalog/VCShowProduct.h>
#include <core/AppSetting.h>
#include <core/BasketRules.h>
#include <core/ModulesManager.h>
#include <core/ParseData.h>
#include <core/PrefSetting.h>

#include <platform/BarButtonItem.h>
#include <platform/HtmlView.h>
#include <platform/Http.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NavigationBar.h>
#include <platform/SlideShow.h>
#include <platform/SystemOpener.h>
#include <platform/Timer.h>
#include <platform/Toast.h>

#include <QAbstractTextDocumentLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class VCShowProductTest : public CatalogScreenTest
{
protected:
    // A product of the shop changed by the members given.
    ObjProduct changed(int id, const QJsonObject &changes) { return shopProduct(id, changes); }

    VCShowProduct *openProduct(const ObjProduct &product)
    {
        return open<VCShowProduct>("VCShowProduct", [&](VCShowProduct *page) {
            page->setProperty("prd", QVariant::fromValue(product));
        });
    }

    // Takes a QVariant, so tests can pass strings, numbers, booleans or an invalid value as the
    // id.
    VCShowProduct *openById(const QVariant &pid)
    {
        return open<VCShowProduct>("VCShowProduct",
                                   [&](VCShowProduct *page) { page->setProperty("pid", pid); });
    }

    // Class names come from the meta-object, so namespaced views appear in full, as
    // platform::HtmlView.
    static QStringList stack(VCShowProduct *page)
    {
        QStringList names;
        for (QWidget *view : page->linearLayoutView()->views())
            names.append(QString::fromLatin1(view->metaObject()->className()));
        return names;
    }

    // The related strip is the last view in each stack these tests list, so its presence together
    // with settled marks the page as fully built.
    static bool built(VCShowProduct *page)
    {
        return testsupport::childIfAny<CVShowPRelated>(page, "CVShowPRelated") != nullptr &&
               settled(page);
    }

    static bool logged(const platform::LogRecorder &log, const QString &part)
    {
        return std::any_of(log.entries().begin(), log.entries().end(),
                           [&](const platform::LogLine &l) { return l.text.contains(part); });
    }
};

} // namespace

TEST(VCShowProductDescription, IsTheTwentyThreeLineTemplateFilledInOnePass)
{
    const QString html = VCShowProduct::prepareHTMLContent("Noto", "<p>۵۰% تخفیف %1</p>");
    const QStringList lines = html.split(u'\n');
    ASSERT_EQ(lines.size(), 24) << "23 lines, each ending with a line feed";
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(lines[0], "<html> ");
    EXPECT_EQ(lines[4], "font-family: \"Noto\"; ");
    EXPECT_EQ(lines[5], "font-size: 13; ");
    EXPECT_EQ(lines[9], "width:100%; ");
    EXPECT_EQ(lines[10], "background-color: white;");
    EXPECT_EQ(lines[15], "max-width: 99%; ");
    EXPECT_EQ(lines[21], "<p>۵۰% تخفیف %1</p></body> ");
    EXPECT_EQ(lines[22], "</html> ");
}

TEST_F(VCShowProductTest, AProductWithDescriptionBuildsSliderHeaderDescriptionAndRelated)
{
    platform::LogRecorder log;
    VCShowProduct *page = openProduct(shopProduct(161));
    ASSERT_TRUE(waitUntil([&] { return built(page); }));
    // Four views in order: slider, header, description and related strip.
    EXPECT_EQ(stack(page), (QStringList{"CVShowPSlider", "CVShowPContent", "platform::HtmlView",
                                        "CVShowPRelated"}));
    EXPECT_EQ(testsupport::child<CVShowPSlider>(page, "CVShowPSlider")->datasource().size(), 5);
    EXPECT_EQ(page->btn_add()->text(), QStringLiteral("انتخاب گزینه ها"));
    ASSERT_TRUE(waitUntil([&] {
        return testsupport::childIfAny<CVShowPRelated>(page, "CVShowPRelated")->arr().size() == 3;
    }));
    // The related request lists the ids 162, 165 and 114 in this order inside escaped brackets.
    EXPECT_EQ(targets("velmora_related").back(), "/?velmora_related&ids=%5B162,165,114%5D");

    // The description names two pictures: each arrival is another finished load; the view is
    // put into the stack once and grows with them.
    platform::HtmlView *description = page->webview();
    // Waits until no picture is pending and the height passes 2 × 335 = 670, so both pictures
    // count in the description's height.
    ASSERT_TRUE(waitUntil([&] {
        return description->pendingPictureCount() == 0 && description->height() > 2 * 335;
    })) << "the two pictures are laid out inside the text, at the text's width: "
        << description->height();
    // A short pump lets late load events run. They must not have stacked the description or the
    // strip a second time, and the height must still equal the content height.
    testsupport::pump(50);
    EXPECT_EQ(stack(page).count("platform::HtmlView"), 1);
    EXPECT_EQ(stack(page).count("CVShowPRelated"), 1);
    EXPECT_EQ(description->height(), description->contentHeight());
}

TEST_F(VCShowProductTest, DescriptionFallsBackToTheShortDescription)
{
    VCShowProduct *page = openProduct(shopProduct(162));
    ASSERT_TRUE(waitUntil([&] { return built(page); }));
    // Product 162 has no long description, so the short description's text fills the view. Its add
    // button shows the downloadable title.
    EXPECT_TRUE(page->webview()->htmlString().contains("کد کارت پس از پرداخت"));
    EXPECT_EQ(page->btn_add()->text(), QStringLiteral("افزودن به سبد خرید (قابل دانلود)"));
}

TEST_F(VCShowProductTest, WithoutAnyDescriptionTheRelatedStripFollowsTheHeader)
{
    VCShowProduct *page = openProduct(shopProduct(163));
    // Product 163 has no description at all, so the page is settled right after opening, without
    // any wait.
    EXPECT_TRUE(settled(page)) << "no spinner at all";
    EXPECT_EQ(stack(page), (QStringList{"CVShowPSlider", "CVShowPContent", "CVShowPRelated"}));
    testsupport::pump(20);
    const QRect header = testsupport::child<CVShowPContent>(page, "CVShowPContent")->geometry();
    const QRect related = testsupport::child<CVShowPRelated>(page, "CVShowPRelated")->geometry();
    // The strip starts 2 pixels below the header: with the header's bottom at y 399, the strip's
    // top is 399 + 1 + 2 = 402. The used height adds the slider, the header, that gap, the strip
    // and 60 more.
    EXPECT_EQ(related.top(), header.bottom() + 1 + 2);
    EXPECT_EQ(page->linearLayoutView()->usedHeight(),
              testsupport::child<CVShowPSlider>(page, "CVShowPSlider")->height() +
                  header.height() + 2 + related.height() + 60);
}

TEST_F(VCShowProductTest, AnEmptyFeaturedPictureLeavesTheHeaderFirst)
{
    // Product 149's featured picture is empty, so no slider is made and the header comes first.
    VCShowProduct *page = openProduct(shopProduct(149));
    EXPECT_EQ(stack(page).value(0), "CVShowPContent");
    EXPECT_EQ(testsupport::childIfAny<CVShowPSlider>(page, "CVShowPSlider"), nullptr);
}

// One row of the title table: a shop product, the members changed on it and the expected button
// title.
struct AddTitleCase
{
    const char *name;
    int id;
    QJsonObject changes;
    QString title;
};
void PrintTo(const AddTitleCase &c, std::ostream *os)
{
    *os << c.name;
}
class AddButtonTitles : public VCShowProductTest,
                        public ::testing::WithParamInterface<AddTitleCase>
{
};

TEST_P(AddButtonTitles, FollowTheOrderDownloadableVariableCallForPrice)
{
    VCShowProduct *page = openProduct(changed(GetParam().id, GetParam().changes));
    EXPECT_EQ(page->btn_add()->text(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddButtonTitles,
    ::testing::Values(
        AddTitleCase{"Plain", 114, {}, QStringLiteral("افزودن به سبد خرید")},
        AddTitleCase{"Downloadable", 159, {}, QStringLiteral("افزودن به سبد خرید (قابل دانلود)")},
        AddTitleCase{"Variable", 109, {}, QStringLiteral("انتخاب گزینه ها")},
        AddTitleCase{"VariableDownloadable",
                     109,
                     {{"downloadable", true}},
                     QStringLiteral("انتخاب گزینه ها")},
        AddTitleCase{"VariableDownloadableCallForPrice",
                     109,
                     {{"downloadable", true}, {"price", "0"}},
                     QStringLiteral("تماس")}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(VCShowProductTest, CallForPriceDials)
{
    // Records addresses handed to the system opener. The call button must hand over exactly one
    // tel address and leave the basket empty.
    platform::OpenedAddressRecorder opened;
    VCShowProduct *page = openProduct(shopProduct(132));
    EXPECT_EQ(page->btn_add()->text(), QStringLiteral("تماس"));
    tap(page->btn_add());
    ASSERT_EQ(opened.entries().size(), 1u);
    EXPECT_EQ(opened.entries().front().url.scheme(), "tel");
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
}

TEST_F(VCShowProductTest, AnUnavailableProductIsRefusedWithTheSharedToast)
{
    // Refused whether or not the stock is managed. Each pass makes its own recorder, so the count
    // of one toast holds per pass.
    for (const bool managed : {true, false}) {
        platform::ToastRecorder toasts;
        VCShowProduct *page =
            openProduct(changed(114, {{"in_stock", false}, {"managing_stock", managed}}));
        EXPECT_FALSE(page->btn_add()->isVisible());
        page->click_add(); // the button is hidden; the page still refuses
        ASSERT_EQ(toasts.entries().size(), 1u);
        EXPECT_EQ(toasts.entries().front().text, QStringLiteral("کالا موجود نیست"));
        // The toast takes the action bar's background colour from the app settings.
        EXPECT_EQ(toasts.entries().front().backgroundColor,
                  AppSetting().getColor(ColorKey::GeneralActionBarBg));
        EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    }
}

TEST_F(VCShowProductTest, TheButtonsRefusalsOutOfTimeAndOutOfStockLookAlike)
{
    // Turns on the shop-time module, so the second click can be refused for selling time.
    setModules({{ModulesManager::ShopTimeModule, true}});
    const ObjProduct product = changed(114, {{"in_stock", false}});
    // The closing rule is keyed by category name, so the product needs at least one category.
    ASSERT_FALSE(product.categories.isEmpty());
    VCShowProduct *page = openProduct(product);
    platform::ToastRecorder toasts;
    page->click_add(); // not in stock
    // The product's category closes for now.
    PrefSetting().WriteKey(
        "shop_time",
        QString::fromUtf8(
            QJsonDocument(QJsonObject{{"product_categories",
                                       QJsonArray{QJsonObject{{"name", product.categories.at(0)},
                                                              {"is_schedule", 0}}}}})
                .toJson(QJsonDocument::Compact)));
    // The product is still out of stock here, so getting the time message shows the selling-time
    // check runs before the stock check.
    page->click_add(); // out of selling time
    ASSERT_EQ(toasts.entries().size(), 2u);
    const platform::ToastEntry &stock = toasts.entries().at(0);
    const platform::ToastEntry &time = toasts.entries().at(1);
    EXPECT_EQ(stock.text, "کالا موجود نیست");
    EXPECT_EQ(time.text, "خرید محصول در این زمان امکان پذیر نیست");
    // Apart from the text, the two refusals must match in colours, font and duration.
    EXPECT_EQ(stock.backgroundColor, time.backgroundColor);
    EXPECT_EQ(stock.textColor, time.textColor);
    EXPECT_EQ(stock.font, time.font);
    EXPECT_EQ(stock.durationMs, time.durationMs);
}

TEST_F(VCShowProductTest, AddingASimpleProductFillsTheBasketAndHeadsForIt)
{
    VCShowProduct *page = openProduct(shopProduct(114));
    EXPECT_EQ(page->btn_basket_count()->text(), "") << "an empty basket shows no number";
    tap(page->btn_add());
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    // The count label follows the basket at once, and the add then moves on to the basket screen.
    EXPECT_EQ(page->btn_basket_count()->text(), "1");
    EXPECT_EQ(top()->storyboardIdentifier(), "VCBasket");
}

TEST_F(VCShowProductTest, AVariableProductOpensTheVariationChooser)
{
    VCShowProduct *page = openProduct(shopProduct(109));
    tap(page->btn_add());
    auto *chooser = qobject_cast<VCSelectVar *>(top());
    ASSERT_NE(chooser, nullptr);
    // The chooser receives the same product, 109.
    EXPECT_EQ(chooser->prd()->id, 109);
}

TEST_F(VCShowProductTest, OpenedByIdItFetchesTheProductAndBuildsItself)
{
    platform::LogRecorder log;
    // Opened with the id as a string. The page fetches it through the related endpoint, with [161]
    // as the first request, and logs the missing product before loading it.
    VCShowProduct *page = openById(QStringLiteral("161"));
    ASSERT_TRUE(waitUntil([&] { return built(page); }));
    EXPECT_EQ(page->prd()->id, 161);
    EXPECT_EQ(targets("velmora_related").front(), "/?velmora_related&ids=%5B161%5D");
    EXPECT_TRUE(logged(log, "product = nil = "));

    // A numeric id is accepted as well.
    VCShowProduct *byNumber = openById(108);
    ASSERT_TRUE(waitUntil([&] { return byNumber->prd().has_value(); }));
    EXPECT_EQ(byNumber->prd()->id, 108);
}

TEST_F(VCShowProductTest, AnIdWithoutAProductStopsTheSpinnerAndSaysSo)
{
    VCShowProduct *page = openById(QStringLiteral("345"));
    ASSERT_TRUE(waitUntil([&] { return settled(page); }));
    // An unknown id gives the not-found text, no retry button and a hidden add button.
    EXPECT_EQ(loadStateText(page), "این محصول پیدا نشد");
    EXPECT_EQ(retryButton(page), nullptr);
    EXPECT_FALSE(page->btn_add()->isVisible());
}

TEST_F(VCShowProductTest, AnIdThatIsNoWholeNumberIsNeverSent)
{
    // Digits followed by letters, a string that would add another ids parameter, a negative
    // number, an invalid QVariant and a boolean. Each must settle at once on the not-found text.
    for (const QVariant &pid :
         {QVariant("12abc"), QVariant("1]&ids=[2"), QVariant(-4), QVariant(), QVariant(true)}) {
        VCShowProduct *page = openById(pid);
        EXPECT_TRUE(settled(page)) << pid.toString().toStdString();
        EXPECT_EQ(loadStateText(page), "این محصول پیدا نشد") << pid.toString().toStdString();
    }
    // The pump gives any stray request time to be recorded before checking that none was sent.
    testsupport::pump(50);
    EXPECT_TRUE(targets("velmora_related").empty());
}

TEST_F(VCShowProductTest, ATappedLinkOpensInTheSystemBrowserAndThePageStays)
{
    platform::OpenedAddressRecorder opened;
    VCShowProduct *page = openProduct(shopProduct(161));
    ASSERT_TRUE(waitUntil([&] { return built(page); }));
    platform::HtmlView *description = page->webview();
    // Where the link's text is drawn.
    QTextDocument *doc = description->document();
    QPoint at(-1, -1);
    // Finds the first fragment whose anchor is the guide link. The outer loop stops once a point
    // is found.
    for (QTextBlock block = doc->begin(); block.isValid() && at.x() < 0; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == "https://example.com/guide") {
                QTextCursor cursor(doc);
                // One character into the fragment, so the cursor rectangle lies inside the link's
                // text rather than on its edge.
                cursor.setPosition(fragment.position() + 1);
                at = description->cursorRect(cursor).center();
                break;
            }
        }
    }
    ASSERT_GE(at.x(), 0);
    // The customer scrolls the page to the link and taps it.
    QScrollArea *area = page->linearLayoutView()->scrollArea();
    // Maps the point into the scroll area's content, so ensureVisible can bring it on screen with
    // a 60 pixel vertical margin before the real tap.
    const QPoint inPage = description->viewport()->mapTo(area->widget(), at);
    area->ensureVisible(inPage.x(), inPage.y(), 0, 60);
    realinput::tap(description->viewport(), at);
    ASSERT_EQ(opened.entries().size(), 1u);
    EXPECT_EQ(opened.entries().front().url, QUrl("https://example.com/guide"));
    EXPECT_EQ(top(), page);
}

TEST_F(VCShowProductTest, TheBarHidesWhileScrollingDownAndComesBackOnTheWayUp)
{
    VCShowProduct *page = openProduct(shopProduct(161));
    ASSERT_TRUE(waitUntil([&] { return built(page); }));
    QWidget *area = page->linearLayoutView()->scrollArea()->viewport();
    // One wheel step down hides the bar, and one step back up shows it again, with the page's own
    // bars no longer hidden.
    wheel(area, 1);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    wheel(area, -1);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(page->barsHidden());
}

TEST_F(VCShowProductTest, ATappedPictureOpensTheGalleryAtItsIndex)
{
    VCShowProduct *page = openProduct(shopProduct(161));
    platform::SlideShow *show =
        testsupport::child<CVShowPSlider>(page, "CVShowPSlider")->slideshow();
    // Two steps forward reach index 2. The gallery opens there, and its counter counts from one:
    // 3/5.
    show->next();
    show->next();
    tap(show);
    EXPECT_EQ(page->start_zoom(), 2);
    auto *gallery = qobject_cast<VCPicGallery *>(top());
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->slidShow()->currentIndex(), 2);
    EXPECT_EQ(gallery->lbl_counter()->text(), "3/5");
    EXPECT_EQ(gallery->title(), page->prd()->title);
}

TEST_F(VCShowProductTest, ARelatedProductOpensItsOwnPage)
{
    VCShowProduct *page = openProduct(shopProduct(163));
    ASSERT_TRUE(waitUntil([&] {
        return !testsupport::childIfAny<CVShowPRelated>(page, "CVShowPRelated")
                    ->collectionV()
                    ->visibleCells()
                    .isEmpty();
    }));
    // The strip is scrolled into view and laid out before its first visible cell is tapped; that
    // cell is expected to be product 164.
    page->linearLayoutView()->scrollArea()->ensureWidgetVisible(
        testsupport::child<CVShowPRelated>(page, "CVShowPRelated"));
    testsupport::pump(20);
    platform::CollectionViewCell *cell = testsupport::child<CVShowPRelated>(page, "CVShowPRelated")
                                             ->collectionV()
                                             ->visibleCells()
                                             .first();
    tap(cell);
    auto *next = qobject_cast<VCShowProduct *>(top());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, page);
    EXPECT_EQ(next->prd()->id, 164);
}

TEST_F(VCShowProductTest, ItsBarKeepsTheWayBackAndShowsTheBasketCountOnTheCart)
{
    ObjProduct product = shopProduct(108);
    // Adding 108 before the page opens makes the cart badge read 1, while the separate count label
    // stays hidden.
    BasketRules::basketAdd(product, false);
    VCShowProduct *page = openById(108);
    ASSERT_TRUE(waitUntil([&] { return built(page); }));
    platform::NavigationBar *bar = nav->navigationBar();
    ASSERT_EQ(bar->leftItems().size(), 1) << "the back button, on the leading side";
    EXPECT_TRUE(bar->rightItems().contains(page->btn_basket()));
    EXPECT_EQ(page->btn_basket()->badge(), QStringLiteral("1"));
    EXPECT_TRUE(page->btn_basket_count()->isHidden());

    // A real tap on the back button returns to the screen below.
    QToolButton *back = nullptr;
    // The back button is found by its arrow among the visible tool buttons; if several match, the
    // last one wins.
    for (QToolButton *button : bar->findChildren<QToolButton *>()) {
        if (button->isVisible() && button->text().contains(QStringLiteral("→")))
            back = button;
    }
    ASSERT_NE(back, nullptr);
    tap(back);
    EXPECT_TRUE(waitUntil([&] { return top() != page; }));
}

TEST_F(VCShowProductTest, ThePicturesAndTheRelatedRowTurnWithASidewaysWheelAndWithDragsAtBothSizes)
{
    platform::TestClock clock; // the pictures turn only when the customer turns them
    // A narrow phone-sized window and a wide one, so gestures are checked at both layouts.
    for (const QSize size : {QSize(375, 667), QSize(1280, 800)}) {
        window->resize(size);
        VCShowProduct *page = openProduct(shopProduct(161));
        ASSERT_TRUE(waitUntil([&] { return built(page); }));
        platform::SlideShow *show =
            testsupport::child<CVShowPSlider>(page, "CVShowPSlider")->slideshow();
        ASSERT_EQ(show->count(), 5);
        QScrollArea *area = page->linearLayoutView()->scrollArea();
        const QPoint middle = show->rect().center();
        // Advances the test clock by 500 ms before reading the index, so any animation of the turn
        // has finished.
        const auto turned = [&](int index) {
            clock.advance(500);
            return show->currentIndex() == index;
        };

        // A tilt of the wheel to the left, Shift with the wheel turned towards the customer
        // and a drag to the right (right to left, towards the reading end) each show the next
        // picture; the page stays.
        realinput::wheel(show, middle, {120, 0});
        EXPECT_TRUE(turned(1)) << size.width();
        realinput::wheel(show, middle, {0, -120}, Qt::ShiftModifier);
        EXPECT_TRUE(turned(2)) << size.width();
        realinput::dragAndRest(show, middle - QPoint(80, 0), middle + QPoint(80, 0));
        EXPECT_TRUE(turned(3)) << size.width();
        realinput::wheel(show, middle, {120, 0});
        EXPECT_TRUE(turned(4)) << size.width();
        // None of the sideways gestures may have scrolled the page itself.
        EXPECT_EQ(area->verticalScrollBar()->value(), 0);
        // The plain wheel scrolls the page over the pictures.
        realinput::wheel(show, middle, {0, -120});
        // The index stays at 4: the plain wheel moves the page, not the pictures.
        EXPECT_TRUE(turned(4)) << size.width();
        EXPECT_GT(area->verticalScrollBar()->value(), 0) << size.width();

        // The related products: a sideways wheel and drags reach the last one.
        auto *related = testsupport::child<CVShowPRelated>(page, "CVShowPRelated");
        platform::CollectionView *row = related->collectionV();
        ASSERT_TRUE(waitUntil([&] { return row->numberOfItems() == 3; }));
        // way 0 uses the sideways wheel and way 1 uses drags. Each starts from offset 0 and
        // repeats up to 20 gestures, stopping when the offset no longer changes. The third item
        // must then lie wholly inside the row.
        for (int way = 0; way < 2; ++way) {
            row->setContentOffset({0, 0});
            area->ensureWidgetVisible(row);
            testsupport::pump(20);
            const QPoint at = row->rect().center();
            for (int step = 0; step < 20; ++step) {
                const QPoint before = row->contentOffset();
                if (way == 0)
                    realinput::wheel(row, at, {120, 0});
                else
                    realinput::dragAndRest(row, at - QPoint(100, 0), at + QPoint(100, 0));
                if (row->contentOffset() == before)
                    break;
            }
            EXPECT_TRUE(row->rect().contains(row->rectForItem(2)))
                << size.width() << (way ? " drag" : " wheel") << ", the last one at "
                << row->rectForItem(2).x();
        }
        // Pops the page so the next size opens a fresh one.
        nav->popViewController();
        testsupport::pump(20);
    }
}

TEST_F(VCShowProductTest, EveryResizeLaysThePageOutAgainAtTheNewWidth)
{
    window->resize(1280, 800);
    VCShowProduct *page = openProduct(shopProduct(161));
    ASSERT_TRUE(waitUntil([&] { return built(page); }));
    ASSERT_EQ(stack(page).size(), 4) << stack(page).join(' ').toStdString();
    auto *related = testsupport::child<CVShowPRelated>(page, "CVShowPRelated");
    for (const QSize size : {QSize(375, 667), QSize(1280, 800), QSize(360, 640)}) {
        window->resize(size);
        testsupport::pump(50);
        // Every stacked view must be one column wide and lie inside the viewport, and the
        // description must show its whole content. With a column of 375, the related row's
        // collection would be 355.
        const int column = platform::Screen::width();
        const int pageWidth = page->linearLayoutView()->scrollArea()->viewport()->width();
        for (QWidget *view : page->linearLayoutView()->views()) {
            const char *name = view->metaObject()->className();
            EXPECT_EQ(view->width(), column) << name << " at " << size.width();
            EXPECT_GE(view->x(), 0) << name << " at " << size.width();
            EXPECT_LE(view->geometry().right(), pageWidth - 1) << name << " at " << size.width();
            if (auto *description = qobject_cast<platform::HtmlView *>(view)) {
                EXPECT_EQ(description->height(), description->contentHeight())
                    << "the whole description at " << size.width();
            }
        }
        // The related row's title is drawn whole, and its items at their size.
        auto *title = related->findChild<QLabel *>(QStringLiteral("lbl_title"));
        ASSERT_NE(title, nullptr);
        // The title's content width must fit its text's advance at this font, so no part of the
        // title is cut off.
        EXPECT_GE(title->contentsRect().width(),
                  title->fontMetrics().horizontalAdvance(title->text()))
            << size.width();
        EXPECT_EQ(related->collectionV()->width(), column - 20) << size.width();
    }
}
