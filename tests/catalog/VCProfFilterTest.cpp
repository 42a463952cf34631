/*
 * Tests the product filter screen, opened from an earbuds list with the filter module switched on.
 * SetUp opens the list, waits for its two products, taps the filter button and keeps pointers to
 * both screens. Each test then waits for the three features to arrive with the first one shown.
 * Features are picked in one table and their options in another. BuildFilter yields "in=" plus
 * percent-escaped JSON of the chosen features and the exist flag, and applying sends that text as
 * a POST body to the category endpoint.
 */
#include "CatalogScreenFixture.h"

#include <catalog/CellFilterItems.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCProfFilter.h>

#include <platform/TableView.h>

#include <QCheckBox>
#include <QPushButton>
#include <QUrl>

#include <set>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

// The JSON object of a filter text ("in=" and the escaped JSON).
QJsonObject decoded(const QString &filter)
{
    EXPECT_TRUE(filter.startsWith("in="));
    // Decodes from the fourth character on, even after a failed prefix check. JSON that is not an
    // object gives an empty object.
    return QJsonDocument::fromJson(QUrl::fromPercentEncoding(filter.mid(3).toUtf8()).toUtf8())
        .object();
}

class VCProfFilterTest : public CatalogScreenTest
{
protected:
    void SetUp() override
    {
        CatalogScreenTest::SetUp();
        // Switching the module on makes the list show its filter button.
        setModules({{"velmora_prd_filter", true}});
        list = open<VCProductsByCat>("VCProductsByCat", [](VCProductsByCat *l) {
            l->setProperty("slug", "earbuds");
            l->setProperty("str_title", "هندزفری");
        });
        ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 2; }));
        ASSERT_TRUE(list->btnFilter()->isVisible());
        tap(list->btnFilter());
        filter = qobject_cast<VCProfFilter *>(top());
        ASSERT_NE(filter, nullptr);
    }

    bool featuresArrived() const
    {
        // The features have arrived once the screen has settled, holds three features, and shows
        // the first one.
        return settled(filter) && filter->arr().size() == 3 && filter->currentFeature() == 0;
    }

    // Taps the feature's row, then the option's.
    void showFeature(int row)
    {
        tap(filter->tblProperty()->cellForRow(row));
        // An ASSERT inside a void helper leaves only the helper, not the test.
        ASSERT_EQ(filter->currentFeature(), row);
    }
    void tapOption(int row) { tap(filter->tblItems()->cellForRow(row)); }
    bool optionShownChosen(int row) const
    {
        // A row that is not drawn gives null and counts as not chosen.
        auto *cell = qobject_cast<CellFilterItems *>(filter->tblItems()->cellForRow(row));
        return cell && cell->isChosen();
    }

    std::set<int> listedIds() const
    {
        std::set<int> ids;
        for (const ObjProduct &product : list->arr())
            ids.insert(product.id);
        return ids;
    }

    VCProductsByCat *list = nullptr;
    VCProfFilter *filter = nullptr;
};

} // namespace

TEST_F(VCProfFilterTest, ChosenOptionsGoBackInTheShopsFeatureOrderAndTheOrderChosen)
{
    ASSERT_TRUE(waitUntil([&] { return featuresArrived(); }));
    EXPECT_EQ(filter->title(), QStringLiteral("فیلتر کردن"));
    // The feature request carries the slug as escaped JSON.
    EXPECT_EQ(targets("/dravik/category_feature/").back(),
              "/dravik/category_feature/?in=%7B%22slug%22:%22earbuds%22%7D");

    tapOption(1); // 1 to 5 million
    // The options are tapped in reverse, so the sent options follow the order chosen rather than
    // the shop's order.
    tapOption(0); // up to 1 million
    showFeature(2);
    tapOption(0); // black
    showFeature(1);
    tapOption(0); // on sale, chosen and then not again
    // A second tap on the same option unchooses it.
    tapOption(0);
    EXPECT_FALSE(optionShownChosen(0));

    const QString text = filter->BuildFilter();
    // Newlines after decoding show that the JSON is indented.
    EXPECT_TRUE(QUrl::fromPercentEncoding(text.toUtf8()).contains('\n')) << "pretty-printed JSON";
    const QJsonObject sent = decoded(text);
    const QJsonArray chosen = sent["filter"].toArray();
    ASSERT_EQ(chosen.size(), 2) << "the feature whose only option went is left out";
    QJsonObject price = filter->arr()[0].toObject();
    // The expected first entry is the price feature exactly as the shop sent it, with its two
    // options swapped into the order chosen.
    price.insert("options", QJsonArray{price["options"][1], price["options"][0]});
    EXPECT_EQ(chosen[0], QJsonValue(price)) << "every key as the shop sent it";
    EXPECT_EQ(chosen[1]["taxonomy"], QJsonValue("pa_color"));
    EXPECT_EQ(chosen[1]["options"], QJsonValue(QJsonArray{filter->arr()[2]["options"][0]}));
    // exist is sent as the string "false" while the switch is untouched.
    EXPECT_EQ(sent["exist"], QJsonValue("false"));

    tap(filter->btnFilter());
    EXPECT_EQ(top(), list);
    // After applying, only product 119 is listed.
    ASSERT_TRUE(waitUntil([&] { return listedIds() == std::set<int>{119}; }));
    const auto posted = shop().server().requestsTo("velmora_product_cat").back();
    EXPECT_EQ(posted.method, "POST");
    // The target carries no filter; the filter travels in the body.
    EXPECT_EQ(posted.target, "/?velmora_product_cat&count=28&page=1&cat=earbuds");
    EXPECT_EQ(QString::fromStdString(posted.body), text);
}

TEST_F(VCProfFilterTest, SwitchingBetweenFeaturesKeepsTheirChoices)
{
    ASSERT_TRUE(waitUntil([&] { return featuresArrived(); }));
    showFeature(2);
    tapOption(1);
    showFeature(0);
    EXPECT_FALSE(optionShownChosen(1));
    showFeature(2);
    EXPECT_TRUE(optionShownChosen(1));
    EXPECT_FALSE(optionShownChosen(0));
    // arrSelected is keyed by feature row and holds the one option chosen for feature 2.
    EXPECT_EQ(filter->arrSelected().value(2).size(), 1);
}

TEST_F(VCProfFilterTest, ResetClearsEveryChoiceAndAnEmptyFilterIsStillSentByPost)
{
    ASSERT_TRUE(waitUntil([&] { return featuresArrived(); }));
    tapOption(0);
    tap(filter->swExist());
    // Turning the switch on makes exist the string "true".
    EXPECT_EQ(decoded(filter->BuildFilter())["exist"], QJsonValue("true"));

    tap(testsupport::child<QPushButton>(filter, "btnReset"));
    EXPECT_FALSE(optionShownChosen(0));
    EXPECT_FALSE(filter->swExist()->isChecked());
    // After reset, the filter array is empty and exist goes back to "false".
    EXPECT_EQ(decoded(filter->BuildFilter()),
              QJsonObject({{"filter", QJsonArray()}, {"exist", "false"}}));

    const size_t before = targets("velmora_product_cat").size();
    tap(filter->btnFilter());
    ASSERT_TRUE(waitUntil([&] { return targets("velmora_product_cat").size() == before + 1; }));
    // The empty filter brings back both products, still by POST and from page 1.
    ASSERT_TRUE(waitUntil([&] { return listedIds() == std::set<int>{119, 121}; }));
    EXPECT_EQ(shop().server().requestsTo("velmora_product_cat").back().method, "POST");
    EXPECT_EQ(list->page(), 1);
}

TEST_F(VCProfFilterTest, WithoutItsFeaturesTheSwitchAndApplyingStillWork)
{
    // A screen opened while the shop does not answer.
    nav->popViewController();
    shop().server().setFault("/dravik/category_feature", {.dropConnection = true, .body = {}});
    tap(list->btnFilter());
    filter = qobject_cast<VCProfFilter *>(top());
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(waitUntil([&] { return settled(filter); }));
    EXPECT_EQ(loadStateText(filter), "ارتباط با فروشگاه برقرار نشد");
    const QRect apply(filter->btnFilter()->mapTo(filter, QPoint()), filter->btnFilter()->size());
    // The state band covers the tables but not the apply button.
    EXPECT_FALSE(loadState(filter)->geometry().intersects(apply)) << "it covers the lists only";

    tap(filter->swExist());
    // With no features, the filter array stays empty but the switch still counts.
    EXPECT_EQ(decoded(filter->BuildFilter()),
              QJsonObject({{"filter", QJsonArray()}, {"exist", "true"}}));
    const size_t before = targets("velmora_product_cat").size();
    tap(filter->btnFilter());
    EXPECT_EQ(top(), list);
    ASSERT_TRUE(waitUntil([&] { return targets("velmora_product_cat").size() == before + 1; }));
    // Applying without features still sends the filter by POST.
    EXPECT_EQ(shop().server().requestsTo("velmora_product_cat").back().method, "POST");
}
