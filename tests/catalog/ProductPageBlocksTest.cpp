/*
 * Exercises the product page and its blocks. This covers the header's prices and its favourite,
 * share, QR and attribute buttons, the attributes panel, the picture slider and the
 * related-products strip. Page tests open VCShowProduct on CatalogScreenTest's navigation stack
 * against the demo shop, handing it the product through the prd property. Block tests build a
 * header, panel, slider or strip on its own and call its setup. Recorders for shares, logs and the
 * clock are made before the action they watch. Modules are switched on through the build settings
 * before the block that reads them is set up.
 */
#include "CatalogScreenFixture.h"

#include <catalog/CVShowPContent.h>
#include <catalog/CVShowPProperties.h>
#include <catalog/CVShowPRelated.h>
#include <catalog/CVShowPSlider.h>
#include <catalog/CellProperties.h>
#include <catalog/VCShowProduct.h>
#include <catalog/VCShowQR.h>
#include <core/PrefSetting.h>

#include <platform/AlertView.h>
#include <platform/DropDownPanel.h>
#include <platform/FitLabel.h>
#include <platform/ImageView.h>
#include <platform/Log.h>
#include <platform/ShareSheet.h>
#include <platform/SlideShow.h>
#include <platform/TableView.h>
#include <platform/Timer.h>

#include <ZXing/ReadBarcode.h>

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

#include "ProductFixtures.h"

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class ProductPageBlocks : public CatalogScreenTest
{
protected:
    VCShowProduct *openProduct(const ObjProduct &product)
    {
        // The product is set inside open's setup callback, so the page has it before it is pushed
        // and shown.
        return open<VCShowProduct>("VCShowProduct", [&](VCShowProduct *page) {
            page->setProperty("prd", QVariant::fromValue(product));
        });
    }
};

// Builds an attribute record with one name/slug pair per option and variation set to false. An
// empty option list gives an attribute with no values.
QJsonObject attribute(const QString &name, const QStringList &options)
{
    QJsonArray list;
    for (const QString &option : options)
        list.append(QJsonObject{{"name", option}, {"slug", option}});
    return {{"name", name}, {"slug", name}, {"options", list}, {"variation", false}};
}

} // namespace

struct PriceCase
{
    const char *name;
    ObjProduct product;
    QString price;
    QString onSale;
    QString regular;
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const PriceCase &c, std::ostream *os)
{
    *os << c.name;
}
class HeaderPrices : public ProductPageBlocks, public ::testing::WithParamInterface<PriceCase>
{
};

// The expected prices come from the product alone. On sale shows only the sale price and a struck
// regular price, and in stock shows the plain price. Out of stock puts a notice in the price
// label, and a zero price shows the call text even when out of stock.
TEST_P(HeaderPrices, FollowTheFirstRuleThatApplies)
{
    catalogtest::storeSettings();
    CVShowPContent header(nullptr);
    header.setup(GetParam().product);
    EXPECT_EQ(testsupport::plain(header.lbl_price()->text()), GetParam().price);
    EXPECT_EQ(testsupport::plain(header.lbl_price_onsale()->text()), GetParam().onSale);
    EXPECT_EQ(testsupport::plain(header.lbl_price_regular()->text()), GetParam().regular);
    EXPECT_EQ(header.lbl_price_regular()->font().strikeOut(), !GetParam().regular.isEmpty());
}

// The last argument names each instance after its case, for example
// Table/HeaderPrices.FollowTheFirstRuleThatApplies/OnSale.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderPrices,
    ::testing::Values(
        PriceCase{"OnSale", catalogtest::onSale(1), "", "900,000 تومان", "1,200,000 تومان"},
        PriceCase{"InStock", catalogtest::inStock(2), "1,500,000 تومان", "", ""},
        PriceCase{"OutOfStock", catalogtest::outOfStock(3), QStringLiteral("ناموجود"), "", ""},
        PriceCase{"CallForPrice", catalogtest::callForPrice(4, false),
                  QStringLiteral("تماس بگیرید"), "", ""}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(ProductPageBlocks, TheFirstPriceStartsAtTheRightEdgeAndAPriceRangeIsDrawnWhole)
{
    // A variable product's price range, and a product on sale.
    for (const int id : {111, 125}) {
        // The products are fetched from the demo shop through shopProduct, as its related endpoint
        // returns them.
        VCShowProduct *page = openProduct(shopProduct(id));
        CVShowPContent *header = testsupport::child<CVShowPContent>(page, "CVShowPContent");
        ASSERT_NE(header, nullptr);
        // Takes whichever price label is visible. Its right edge must be within 14 pixels of the
        // header's right edge, where right-to-left text starts.
        QLabel *first =
            header->lbl_price()->isVisible() ? header->lbl_price() : header->lbl_price_onsale();
        ASSERT_FALSE(first->text().isEmpty()) << id;
        EXPECT_GE(first->mapTo(header, first->rect().topRight()).x(), header->width() - 14) << id;
        auto *price = qobject_cast<platform::FitLabel *>(header->lbl_price());
        ASSERT_NE(price, nullptr);
        EXPECT_FALSE(price->isElided()) << id;
        // Besides not being elided, the label must be at least as wide as its whole shown text at
        // the fitted font.
        EXPECT_GE(price->width(),
                  QFontMetrics(price->fittedFont()).horizontalAdvance(price->shownText()))
            << id;
        // Popping returns to the root, so the next id opens a fresh page.
        nav->popViewController();
    }
}

TEST_F(ProductPageBlocks, TheFavouriteToggledTwiceIsAddedAndThenRemovedEverywhere)
{
    // The stored list holds 5 between two 7s. The first toggle removes only the 5 and keeps both
    // 7s, and the second appends 5 at the end.
    PrefSetting().WriteArrKey("faved-prd", QJsonArray{7, 5, 7});
    CVShowPContent header(nullptr);
    header.setup(catalogtest::inStock(5));
    header.resize(375, header.sizeHint().height());
    header.show(); // in a window of its own, where the customer taps it
    EXPECT_TRUE(header.chk_fav());
    tap(header.btn_fav());
    EXPECT_FALSE(header.chk_fav());
    EXPECT_EQ(PrefSetting().ReadArrKey("faved-prd"), (QJsonArray{7, 7}));
    tap(header.btn_fav());
    EXPECT_TRUE(header.chk_fav());
    // The button's selected property follows the favourite state as well.
    EXPECT_TRUE(header.btn_fav()->property("selected").toBool());
    EXPECT_EQ(PrefSetting().ReadArrKey("faved-prd"), (QJsonArray{7, 7, 5}));
}

TEST_F(ProductPageBlocks, ModulesDecideTheQrButtonAndTheVendorsName)
{
    ObjProduct product = catalogtest::product(9, {{"store", "فروشگاه آسمان"}});
    {
        // Without modules the QR button and the store name stay hidden. Without attributes the
        // properties button is hidden too.
        CVShowPContent header(nullptr);
        header.setup(product);
        EXPECT_TRUE(header.btnQR()->isHidden());
        EXPECT_TRUE(header.lbl_store()->isHidden());
        EXPECT_TRUE(header.btn_properties()->isHidden()) << "no attributes";
    }
    // A second header is built after setModules because the modules are read when setup runs.
    setModules({{"velmora_qr", true}, {"velmora_dokan", true}});
    product.attributes = QJsonArray{attribute("رنگ", {"سبز"})};
    CVShowPContent header(nullptr);
    header.setup(product);
    EXPECT_FALSE(header.btnQR()->isHidden());
    EXPECT_FALSE(header.lbl_store()->isHidden());
    EXPECT_EQ(header.lbl_store()->text(), "فروشگاه آسمان");
    EXPECT_FALSE(header.btn_properties()->isHidden());
}

TEST_F(ProductPageBlocks, ShareOffersTheTitleAndTheShareAddress)
{
    // The recorder catches the share. It expects one entry whose text is the title and whose
    // single address is the product's getURL.
    platform::ShareRecorder shared;
    VCShowProduct *page = openProduct(catalogtest::inStock(114));
    tap(testsupport::child<CVShowPContent>(page, "CVShowPContent")->btn_share());
    ASSERT_EQ(shared.entries().size(), 1u);
    EXPECT_EQ(shared.entries().front().texts, QStringList{"محصول 114"});
    ASSERT_EQ(shared.entries().front().addresses.size(), 1);
    const QString address = shared.entries().front().addresses.front().toString();
    EXPECT_EQ(address, ObjProduct(catalogtest::inStock(114)).getURL());

    // The share also leaves an AlertView open. Tapping its button with that title must copy the
    // same address to the clipboard.
    platform::AlertView *sheet = platform::AlertView::current();
    ASSERT_NE(sheet, nullptr);
    for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("کپی نشانی")) {
            tap(button);
            break;
        }
    }
    EXPECT_EQ(QApplication::clipboard()->text(), address);
}

TEST_F(ProductPageBlocks, TheQrScreenShowsTheShareAddressAtLevelH)
{
    // The QR button shows only when the velmora_qr module is on.
    setModules({{"velmora_qr", true}});
    const ObjProduct product = catalogtest::inStock(161);
    VCShowProduct *page = openProduct(product);
    tap(testsupport::child<CVShowPContent>(page, "CVShowPContent")->btnQR());
    auto *qr = qobject_cast<VCShowQR *>(top());
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->data(), product.getURL());
    // The shown image becomes 8-bit grayscale, one luminance byte per pixel, which is what ZXing's
    // Lum format reads. bytesPerLine is passed because rows may be padded.
    const QImage shown = qr->imgQR()->image().convertToFormat(QImage::Format_Grayscale8);
    EXPECT_EQ(shown.size(), qr->imgQR()->size());
    const ZXing::Result result =
        ZXing::ReadBarcode(ZXing::ImageView(shown.constBits(), shown.width(), shown.height(),
                                            ZXing::ImageFormat::Lum, int(shown.bytesPerLine())));
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(QString::fromStdString(result.text()), product.getURL());
    // ZXing reports the error-correction level as text. H is the highest of QR's four levels.
    EXPECT_EQ(result.ecLevel(), "H");
}

TEST_F(ProductPageBlocks, TheAttributesPanelListsNamesAndOptionsAndAnyTapHidesIt)
{
    ObjProduct product = catalogtest::inStock(20);
    // One attribute has two options and the other has none.
    product.attributes = QJsonArray{attribute("رنگ", {"مشکی", "سفید"}), attribute("وزن", {})};
    VCShowProduct *page = openProduct(product);
    tap(testsupport::child<CVShowPContent>(page, "CVShowPContent")->btn_properties());
    platform::DropDownPanel *panel = page->dropdownView_properties();
    ASSERT_TRUE(panel->isShown());
    // The panel opens just below the navigation bar.
    EXPECT_EQ(panel->panelGeometry().top(), platform::NavigationBar::Height);
    auto *properties = qobject_cast<CVShowPProperties *>(panel->contentView());
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(waitUntil([&] { return properties->tableV()->visibleCells().size() == 2; }));
    auto *first = qobject_cast<CellProperties *>(properties->tableV()->cellForRow(0));
    auto *second = qobject_cast<CellProperties *>(properties->tableV()->cellForRow(1));
    // Each name gets " : " after it, and the options are joined with " - ". No options give empty
    // text.
    EXPECT_EQ(first->lbl_name()->text(), "رنگ : ");
    EXPECT_EQ(first->lbl_properties()->text(), "مشکی - سفید");
    EXPECT_EQ(second->lbl_name()->text(), "وزن : ");
    EXPECT_EQ(second->lbl_properties()->text(), "");

    // A tap on any row closes the panel.
    tap(first);
    EXPECT_FALSE(panel->isShown());

    // Escape hides it too, and leaves the page where it is.
    realinput::click(testsupport::child<CVShowPContent>(page, "CVShowPContent")->btn_properties(),
                     testsupport::child<CVShowPContent>(page, "CVShowPContent")
                         ->btn_properties()
                         ->rect()
                         .center());
    // Escape goes to the focused widget, or to the window when nothing has focus.
    ASSERT_TRUE(panel->isShown());
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window.get(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isShown());
    // Escape closed only the panel; the page was not popped.
    EXPECT_EQ(top(), page);
}

TEST_F(ProductPageBlocks, AnEmptyAttributeListShowsItsNotice)
{
    // An empty list shows the notice label and hides the table.
    CVShowPProperties properties(nullptr);
    properties.setup({});
    EXPECT_EQ(properties.lbl_null()->text(), QStringLiteral("مشخصاتی وجود ندارد"));
    EXPECT_FALSE(properties.lbl_null()->isHidden());
    EXPECT_TRUE(properties.tableV()->isHidden());
}

TEST_F(ProductPageBlocks, TheSliderStartsLateAndWrapsAround)
{
    // TestClock drives the slide show's timers, so each advance moves time by exactly that much.
    // Trace: nothing changes before 5000 ms, and the first change happens at 5000. The next comes
    // 4500 ms later, written as 500 + 4000.
    platform::TestClock clock;
    CVShowPSlider slider;
    QStringList pictures;
    for (int n = 1; n <= 5; ++n)
        pictures.append(shop().baseUrl() + QStringLiteral("/media/product-161-%1.png").arg(n));
    // The first picture has no number suffix, unlike the other four.
    pictures[0] = shop().baseUrl() + "/media/product-161.png";
    slider.setup(pictures);
    slider.show();
    EXPECT_EQ(slider.datasource().size(), 5);
    platform::SlideShow *show = slider.slideshow();
    clock.advance(4999);
    EXPECT_EQ(show->currentIndex(), 0);
    clock.advance(1);
    EXPECT_EQ(show->currentIndex(), 1) << "the start changes the picture at once";
    clock.advance(500 + 4000);
    EXPECT_EQ(show->currentIndex(), 2);

    // Swipes go round: from the last picture the next one is the first.
    for (int i = 0; i < 2; ++i)
        show->next();
    // Two next() calls from 2 reach 4 once 500 ms have passed. One more wraps to 0, and previous()
    // from 0 wraps back to 4.
    clock.advance(500);
    EXPECT_EQ(show->currentIndex(), 4);
    show->next();
    clock.advance(500);
    EXPECT_EQ(show->currentIndex(), 0);
    show->previous();
    clock.advance(500);
    EXPECT_EQ(show->currentIndex(), 4);
}

TEST_F(ProductPageBlocks, ASliderWithoutPicturesNeitherCrashesNorOpensTheGallery)
{
    // featured_src is set, yet the slider's list stays empty for this product. Tapping it and
    // asking for the gallery at 0 must leave the page on top with the zoom start at 0.
    VCShowProduct *page = openProduct(catalogtest::product(30, {{"featured_src", "x.png"}}));
    ASSERT_NE(testsupport::childIfAny<CVShowPSlider>(page, "CVShowPSlider"), nullptr);
    EXPECT_EQ(testsupport::child<CVShowPSlider>(page, "CVShowPSlider")->datasource().size(), 0);
    platform::LogRecorder log;
    tap(testsupport::child<CVShowPSlider>(page, "CVShowPSlider")->slideshow());
    page->goZoomPics(0);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(page->start_zoom(), 0);
}

TEST_F(ProductPageBlocks, AnEmptyRelatedListLeavesTheStripEmpty)
{
    CVShowPRelated strip(nullptr);
    // Even an empty JSON array makes one request to velmora_related. Once that settles, the list
    // is empty, the title stays and the load state shows its empty notice.
    strip.setupList("[]");
    ASSERT_TRUE(waitUntil([&] { return targets("velmora_related").size() == 1; }));
    testsupport::pump(50);
    EXPECT_TRUE(strip.arr().isEmpty());
    EXPECT_EQ(strip.lbl_title()->text(), QStringLiteral("محصولات مرتبط"));
    EXPECT_EQ(loadStateText(&strip), "محصول مرتبطی نیست");
}

TEST_F(ProductPageBlocks, TheHeaderKeepsItsHeightAndGrowsForALongTitleWhichIsNeverCut)
{
    const struct
    {
        const char *name;
        QString title;
        bool grows;
    } cases[] = {
        {"short", QStringLiteral("کیف چرم"), false},
        {"three lines",
         QStringLiteral(
             "لپ‌تاپ ۱۴ اینچی مدل L5 پردازنده هشت‌هسته‌ای با حافظهٔ "
             "شانزده گیگابایت و دیسک پانصد و دوازده گیگابایت"),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VCShowProduct *page = openProduct(catalogtest::product(31, {{"title", c.title}}));
        CVShowPContent *header = testsupport::child<CVShowPContent>(page, "CVShowPContent");
        ASSERT_NE(header, nullptr);
        // The designed height is 38 percent of the width, rounded. At 375 wide that is 142.5,
        // which lround makes 143.
        const int designed = int(std::lround(0.38 * header->width()));
        if (c.grows)
            EXPECT_GT(header->height(), designed);
        else
            EXPECT_EQ(header->height(), designed);
        QLabel *title = header->lbl_title();
        // heightForWidth gives the height the wrapped title needs at its width. The label must be
        // at least that tall, so no line is cut off.
        EXPECT_GE(title->height(), title->heightForWidth(title->width()));
        nav->popViewController();
    }
}

TEST_F(ProductPageBlocks, MarkupInTheShopsTextsIsShownAsText)
{
    const QString title =
        QStringLiteral("<b>کیف</b> <img src=\"file:///etc/passwd\"> <a href=\"x\">چرم</a>");
    const QString store = QStringLiteral("<h1>فروشگاه</h1>");
    // The store name shows only when the velmora_dokan module is on.
    setModules({{"velmora_dokan", true}});
    VCShowProduct *page =
        openProduct(catalogtest::product(31, {{"title", title}, {"store", store}}));
    CVShowPContent *header = testsupport::child<CVShowPContent>(page, "CVShowPContent");
    ASSERT_NE(header, nullptr);
    // Each label holds the raw string with its tags.
    EXPECT_EQ(header->lbl_title()->text(), title);
    EXPECT_EQ(header->lbl_store()->text(), store);
    // Its characters, tags included, never a rendered page.
    for (QLabel *label : {header->lbl_title(), header->lbl_store()})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}
