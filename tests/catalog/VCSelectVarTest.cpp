/*
 * Exercises the variation chooser VCSelectVar with a hand-built variable phone product and with a
 * product fetched from the fixture shop. option, variation and choice build the JSON the product
 * parser reads. phone combines three attributes, only two of them marked for variations, with four
 * variations whose choices differ in case, escaping and blanks from the attribute slugs. Tests
 * either pick options as a customer would, through each row's picker wheel and Done button, or
 * call selectProperty directly. They then read selectedPRD, the selection array and the next
 * button's text.
 */
#include "CatalogScreenFixture.h"

#include <catalog/CVVarPrd.h>
#include <core/BasketStore.h>
#include <catalog/VCSelectVar.h>
#include <platform/DownPicker.h>
#include <core/ParseData.h>

#include <platform/Http.h>
#include <platform/Log.h>

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

QJsonObject option(const QString &name, const QString &slug)
{
    return {{"name", name}, {"slug", slug}};
}

// In stock, without stock management and purchasable, with the regular price equal to the price,
// so only the id, price and attribute choices set variations apart.
QJsonObject variation(int id, const QString &price, const QJsonArray &attributes)
{
    return {{"id", id},
            {"type", "variation"},
            {"price", price},
            {"regular_price", price},
            {"in_stock", true},
            {"managing_stock", false},
            {"purchaseable", true},
            {"attributes", attributes}};
}

// One attribute choice of a variation. The matching cases expect an empty option to accept any
// value of that attribute.
QJsonObject choice(const QString &slug, const QString &option)
{
    return {{"slug", slug}, {"option", option}};
}

// A variable product: colour (slug with an upper-case escape as some shops send it) and
// "Screen Size" (a slug with a blank).
ObjProduct phone()
{
    // The material attribute has variation false, and the row test expects it to get no chooser
    // row. Colour and size keep their options in the order given.
    const QJsonArray attributes{
        QJsonObject{{"name", "رنگ"},
                    {"slug", "pa_%D8%B1%D9%86%DA%AF"},
                    {"variation", true},
                    {"options", QJsonArray{option("مشکی", "black"), option("سفید", "white")}}},
        QJsonObject{{"name", "اندازه"},
                    {"slug", "Screen Size"},
                    {"variation", true},
                    {"options", QJsonArray{option("کوچک", "small"), option("بزرگ", "large")}}},
        QJsonObject{{"name", "جنس"},
                    {"slug", "material"},
                    {"variation", false},
                    {"options", QJsonArray{option("فلز", "metal")}}}};
    // Choices use lower-case hex in the colour slug and screen-size for the size, unlike the
    // attributes. Variation 72 leaves colour empty and comes before 73, so white with large
    // matches both. Variation 74 has no choices, and the NoSuchCombination case expects it not to
    // match white with small.
    const QJsonArray variations{
        variation(71, "1000000",
                  {choice("pa_%d8%b1%d9%86%da%af", "black"), choice("screen-size", "small")}),
        variation(72, "2000000",
                  {choice("pa_%d8%b1%d9%86%da%af", ""), choice("screen-size", "large")}),
        variation(73, "3000000",
                  {choice("pa_%d8%b1%d9%86%da%af", "white"), choice("screen-size", "large")}),
        variation(74, "4000000", {})};
    return ObjProduct::initWithDic(QJsonObject{{"id", 70},
                                               {"title", "گوشی"},
                                               {"type", "variable"},
                                               {"price", "1000000"},
                                               {"in_stock", true},
                                               {"purchaseable", true},
                                               {"attributes", attributes},
                                               {"variations", variations}});
}

class VCSelectVarTest : public CatalogScreenTest
{
protected:
    // The product goes in as the prd property, wrapped in a QVariant, from open's setup callback.
    VCSelectVar *openChooser(const ObjProduct &product)
    {
        return open<VCSelectVar>("VCSelectVar", [&](VCSelectVar *chooser) {
            chooser->setProperty("prd", QVariant::fromValue(product));
        });
    }

    // Taps the row's field, picks the option on the wheel and taps Done.
    void choose(CVVarPrd *row, const QString &name)
    {
        // Fails if the field's tap does not open the picker, or if the name is not on the wheel
        // exactly once.
        tap(row->txtVariable());
        DownPicker *picker = row->VPicker();
        ASSERT_TRUE(picker->isOpen());
        QListWidget *wheel = picker->pickerView();
        const QList<QListWidgetItem *> items = wheel->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // visualItemRect is in viewport coordinates, so the item is scrolled into view first;
        // otherwise its centre could lie outside the viewport and the tap would miss it.
        wheel->scrollToItem(items.first());
        tap(wheel->viewport(), wheel->visualItemRect(items.first()).center());
        tap(picker->doneButton());
    }
};

} // namespace

TEST_F(VCSelectVarTest, OneRowPerAttributeThatTellsVariationsApart)
{
    VCSelectVar *chooser = openChooser(phone());
    // Two rows for three attributes: material, not marked for variations, gets none.
    ASSERT_EQ(chooser->rows().size(), 2);
    EXPECT_EQ(chooser->rows()[0]->lblTitle()->text(), "رنگ");
    EXPECT_EQ(chooser->rows()[1]->arr_names(), (QStringList{"کوچک", "بزرگ"}));
    EXPECT_EQ(chooser->rows()[1]->arr_slugs(), (QStringList{"small", "large"}));
    EXPECT_EQ(chooser->btnNext()->text(), QStringLiteral("انتخاب گزینه ها"));
}

TEST_F(VCSelectVarTest, OnlyOneAttributeChosenAsksForAllThenTheSecondFindsTheVariation)
{
    VCSelectVar *chooser = openChooser(phone());
    choose(chooser->rows()[0], "مشکی");
    // With one of two rows chosen, the button asks for every option, and no variation is selected
    // yet.
    EXPECT_EQ(chooser->btnNext()->text(), QStringLiteral("لطفا تمام گزینه ها را انتخاب کنید"));
    EXPECT_FALSE(chooser->selectedPRD().has_value());

    // Started after the first choice, so the expected line must come from choosing the second
    // option.
    platform::LogRecorder log;
    choose(chooser->rows()[1], "کوچک");
    ASSERT_TRUE(chooser->selectedPRD().has_value());
    EXPECT_EQ(chooser->selectedPRD()->id, 71);
    // The title is the found variation's getPrice, two spaces, then the add-to-basket words.
    EXPECT_EQ(chooser->btnNext()->text(),
              QStringLiteral("%1  افزودن به سبد خرید").arg(chooser->selectedPRD()->getPrice()));
    EXPECT_TRUE(
        std::any_of(log.entries().begin(), log.entries().end(),
                    [](const platform::LogLine &l) { return l.text == "Product Found !!!"; }));
}

TEST_F(VCSelectVarTest, SelectionTurnsBlanksIntoDashesAndKeepsEscapes)
{
    VCSelectVar *chooser = openChooser(phone());
    // Rows are picked by index: 0 is colour, 1 is size.
    chooser->selectProperty(0, "white");
    chooser->selectProperty(1, "large");
    // The colour slug keeps its escapes in the upper-case form of the attribute. The blank in
    // Screen Size becomes a dash, giving Screen-Size. Since the variations use screen-size and
    // lower-case hex, matching must ignore case on both.
    EXPECT_EQ(chooser->selection(),
              (QJsonArray{QJsonObject{{"slug", "pa_%D8%B1%D9%86%DA%AF"}, {"selected", "white"}},
                          QJsonObject{{"slug", "Screen-Size"}, {"selected", "large"}}}));
}

// One row of the matching table: the colour and size chosen and the variation id expected.
struct MatchCase
{
    const char *name;
    QString colour;
    QString size;
    int found; // 0: none
};
// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << c.name;
}
class VariationMatching : public VCSelectVarTest, public ::testing::WithParamInterface<MatchCase>
{
};

TEST_P(VariationMatching, FindsTheFirstVariationThatMatchesEveryChoice)
{
    VCSelectVar *chooser = openChooser(phone());
    chooser->selectProperty(0, GetParam().colour);
    chooser->selectProperty(1, GetParam().size);
    // A missing selection counts as 0, so it compares with found.
    EXPECT_EQ(chooser->selectedPRD() ? chooser->selectedPRD()->id : 0, GetParam().found);
    if (!GetParam().found) {
        EXPECT_EQ(chooser->btnNext()->text(), QStringLiteral("محصول وجود ندارد"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, VariationMatching,
    ::testing::Values(MatchCase{"ExactWithHexInOtherCase", "black", "small", 71},
                      MatchCase{"OptionsInOtherCase", "BLACK", "Small", 71},
                      MatchCase{"EmptyOptionAcceptsAnyColour", "black", "large", 72},
                      MatchCase{"FirstOfTwoMatchesWins", "white", "large", 72},
                      MatchCase{"NoSuchCombination", "white", "small", 0}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(VCSelectVarTest, TheShopsEscapedPersianSlugMatchesAndTheFirstOfTwoVariationsWins)
{
    std::optional<QString> text;
    // Fetches product 161 from the fixture shop's related endpoint, with the id list already
    // percent-escaped. The raw body is kept to parse as the app would.
    platform::Http::get(
        shop().baseUrl() + "?velmora_related&ids=%5B161%5D",
        [&](const platform::HttpResponse &reply) { text = QString::fromUtf8(reply.body); });
    // The reply comes asynchronously; text stays empty until the callback runs.
    ASSERT_TRUE(waitUntil([&] { return text.has_value(); }));
    // QList::value gives the first parsed product, or a default-constructed one if parsing gives
    // none.
    const ObjProduct holder = ParseData().toProduct(*text).value(0);
    VCSelectVar *chooser = openChooser(holder);
    ASSERT_EQ(chooser->rows().size(), 2);
    choose(chooser->rows()[0], "مشکی");
    choose(chooser->rows()[1], "دریچه کولر");
    ASSERT_TRUE(chooser->selectedPRD().has_value());
    // Black with this size matches two variations; 1611 is expected because it is listed first.
    EXPECT_EQ(chooser->selectedPRD()->id, 1611) << "the any-colour variation comes first";
    choose(chooser->rows()[0], "نقره‌ای");
    choose(chooser->rows()[1], "داشبورد");
    ASSERT_TRUE(chooser->selectedPRD().has_value());
    EXPECT_EQ(chooser->selectedPRD()->id, 1613);

    // The add button puts that variation into the basket and heads for the basket.
    tap(chooser->btnNext());
    // The first stored basket line must name the parent 161 and the chosen variation 1613, and the
    // basket screen must be on top.
    const BasketStore::BasketLine line = BasketStore::readBasketLine(AppSetting().getBasket()[0]);
    EXPECT_EQ(line.product_id, 161);
    EXPECT_EQ(line.variation_id, 1613);
    EXPECT_EQ(top()->storyboardIdentifier(), "VCBasket");
}

TEST_F(VCSelectVarTest, WithoutAVariationTheButtonAddsNothing)
{
    // Tapped first with nothing chosen, then after white with small, which no variation has.
    // Neither tap may add anything or leave the chooser.
    VCSelectVar *chooser = openChooser(phone());
    tap(chooser->btnNext());
    chooser->selectProperty(0, "white");
    chooser->selectProperty(1, "small");
    tap(chooser->btnNext());
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    EXPECT_EQ(top(), chooser);
}

TEST_F(VCSelectVarTest, ALongAttributeNameIsShownWholeAndTheNextRowComesBelowIt)
{
    const QString longName = QStringLiteral(
        "نام ویژگی بسیار طولانی که در یک خط جا نمی‌شود و باید تمام آن خوانده شود");
    const QJsonArray attributes{QJsonObject{{"name", longName},
                                            {"slug", "long"},
                                            {"variation", true},
                                            {"options", QJsonArray{option("یک", "one")}}},
                                QJsonObject{{"name", "رنگ"},
                                            {"slug", "colour"},
                                            {"variation", true},
                                            {"options", QJsonArray{option("مشکی", "black")}}}};
    const ObjProduct product = ObjProduct::initWithDic(QJsonObject{
        {"id", 80},
        {"type", "variable"},
        {"in_stock", true},
        {"attributes", attributes},
        {"variations", QJsonArray{variation(
                           81, "500000", {choice("long", "one"), choice("colour", "black")})}}});
    VCSelectVar *chooser = openChooser(product);
    ASSERT_EQ(chooser->rows().size(), 2);
    CVVarPrd *row = chooser->rows()[0];
    QLabel *title = row->lblTitle();
    EXPECT_EQ(title->text(), longName);
    // heightForWidth at the label's own width is the height its wrapped text needs, so a label at
    // least that tall shows every line.
    EXPECT_GE(title->height(), title->heightForWidth(title->width()))
        << "every line of the name has room";
    // The label's rectangle in row coordinates must lie inside the row, so the row has grown to
    // hold the whole name.
    const QRect inRow(title->mapTo(row, QPoint()), title->size());
    EXPECT_TRUE(row->rect().contains(inRow));
    // Row 1's top, in chooser coordinates, must be at or below row 0's bottom, so the rows never
    // overlap.
    EXPECT_GE(chooser->rows()[1]->mapTo(chooser, QPoint()).y(),
              row->mapTo(chooser, QPoint(0, row->height())).y());
    // 90 is the height a short name keeps, as row 1 shows. The long name's row may only be taller.
    EXPECT_GE(row->height(), 90);
    EXPECT_EQ(chooser->rows()[1]->height(), 90) << "a short name keeps the usual row";
}
