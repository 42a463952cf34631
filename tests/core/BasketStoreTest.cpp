#include <core/AppSetting.h>
#include <core/BasketStore.h>
#include <core/ParseData.h>
#include <core/PrefSetting.h>

#include <platform/Log.h>
#include <platform/UserDefaults.h>

#include <QJsonObject>

#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Line
{
    int product, variation, quantity;
    bool operator==(const Line &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Line &l)
{
    return os << "{" << l.product << ", " << l.variation << ", " << l.quantity << "}";
}

std::vector<Line> storedLines()
{
    std::vector<Line> lines;
    for (const QJsonValue &text : AppSetting().getBasket()) {
        const auto line = BasketStore::readBasketLine(text);
        lines.push_back({line.product_id, line.variation_id, line.quantity});
    }
    return lines;
}

quint64 basketRevision()
{
    return platform::UserDefaults::standard().revision("basket");
}

} // namespace

TEST(BasketStore, ChangesKeepOneLinePerPairInTheOrderOfFirstAdding)
{
    using Op = std::function<void(AppSetting &)>;
    struct Case
    {
        const char *what;
        std::vector<Op> ops;
        std::vector<Line> lines;
    };
    const auto step = [](int s, int p, int v) {
        return Op([=](AppSetting &a) { a.ChangeBasket(s, p, v); });
    };
    const auto force = [](int n, int p, int v) {
        return Op([=](AppSetting &a) { a.ChangeBasketForce(n, p, v); });
    };
    const auto del = [](int p, int v) {
        return Op([=](AppSetting &a) { a.delfromBasket(p, v); });
    };
    const std::vector<Op> threeLines{step(1, 5, 11), step(1, 5, 12), step(2, 7, 0)};
    const auto then = [&](std::vector<Op> more) {
        std::vector<Op> ops = threeLines;
        ops.insert(ops.end(), more.begin(), more.end());
        return ops;
    };
    const Case cases[] = {
        {"steps add up on one line", {step(1, 5, 0), step(1, 5, 0), step(1, 5, 0)}, {{5, 0, 3}}},
        {"variations get their own lines", threeLines, {{5, 11, 1}, {5, 12, 1}, {7, 0, 2}}},
        {"a changed line keeps its place",
         then({step(3, 5, 11)}),
         {{5, 11, 4}, {5, 12, 1}, {7, 0, 2}}},
        {"a line falling below 1 goes and the gap closes",
         then({step(-1, 5, 12)}),
         {{5, 11, 1}, {7, 0, 2}}},
        {"a large negative step removes", then({step(-100, 7, 0)}), {{5, 11, 1}, {5, 12, 1}}},
        {"no line and no positive step: nothing", {step(-1, 5, 0), step(0, 5, 0)}, {}},
        {"force sets in place", then({force(9, 5, 12)}), {{5, 11, 1}, {5, 12, 9}, {7, 0, 2}}},
        {"force to 0 removes", then({force(0, 5, 11)}), {{5, 12, 1}, {7, 0, 2}}},
        {"force below 0 removes", then({force(-3, 7, 0)}), {{5, 11, 1}, {5, 12, 1}}},
        {"force on a new pair appends",
         then({force(4, 8, 0)}),
         {{5, 11, 1}, {5, 12, 1}, {7, 0, 2}, {8, 0, 4}}},
        {"force 0 on a new pair: nothing", {force(0, 8, 0)}, {}},
        {"delete removes only that pair", then({del(5, 11)}), {{5, 12, 1}, {7, 0, 2}}},
        {"delete of a pair without a line: nothing",
         then({del(5, 0)}),
         {{5, 11, 1}, {5, 12, 1}, {7, 0, 2}}},
        {"empty", then({[](AppSetting &a) { a.emptyBasket(); }}), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AppSetting apps;
        apps.emptyBasket();
        for (const Op &op : c.ops)
            op(apps);
        EXPECT_EQ(storedLines(), c.lines);
    }
}

TEST(BasketStore, LinesAreStoredAsTheJsonWritersTexts)
{
    AppSetting().ChangeBasket(2, 5, 11);
    const QJsonArray stored = PrefSetting().ReadArrKey("basket");
    ASSERT_EQ(stored.size(), 1);
    ASSERT_TRUE(stored.at(0).isString());
    EXPECT_EQ(stored.at(0).toString(),
              ParseData().dic2Json(
                  QJsonObject{{"product_id", 5}, {"variation_id", 11}, {"quantity", 2}}));
}

TEST(BasketStore, ProductQuantitySumsAllVariationsAndSurvivesARestart)
{
    AppSetting apps;
    apps.ChangeBasket(1, 5, 11);
    apps.ChangeBasket(2, 5, 12);
    apps.ChangeBasket(4, 6, 0);
    platform::UserDefaults::resetStandard(); // the app starts again
    EXPECT_EQ(apps.ProductQBasket(5), 3);
    EXPECT_EQ(apps.ProductQBasket(6), 4);
    EXPECT_EQ(apps.ProductQBasket(7), 0);
}

TEST(BasketStore, LargeQuantitiesSumWithoutOverflow)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    AppSetting apps;
    apps.ChangeBasketForce(2'000'000'000, 5, 11);
    apps.ChangeBasketForce(2'000'000'000, 5, 12);
    EXPECT_EQ(apps.ProductQBasket(5), 4'000'000'000LL);
    apps.ChangeBasket(kMax, 5, 11); // a step past the largest quantity stops there
    EXPECT_EQ(storedLines().front(), (Line{5, 11, kMax}));
}

TEST(BasketStore, ChangesThatChangeNothingWriteNothing)
{
    AppSetting apps;
    apps.ChangeBasket(1, 5, 0);
    const quint64 before = basketRevision();
    apps.ChangeBasket(-1, 6, 0);
    apps.ChangeBasketForce(0, 6, 0);
    apps.delfromBasket(6, 0);
    EXPECT_EQ(basketRevision(), before);
}

TEST(BasketStore, DeleteLogsWhenItFindsTheLine)
{
    AppSetting apps;
    apps.ChangeBasket(1, 5, 0);
    platform::LogRecorder log;
    apps.delfromBasket(5, 0);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries().front().text, "EXIST!!!!!");
}

TEST(BasketStore, LinesThatDoNotParseMatchNothingAndStayInPlace)
{
    PrefSetting().WriteArrKey("basket", QJsonArray{"not json", 42, "[1, 2]",
                                                   R"({"product_id": 5, "variation_id": 0,
                                                       "quantity": 2})"});
    AppSetting apps;
    EXPECT_EQ(apps.ProductQBasket(5), 2);
    EXPECT_EQ(apps.ProductQBasket(0), 0);
    apps.ChangeBasket(1, 0, 0); // product 0 is not what a broken line stands for
    apps.ChangeBasket(1, 5, 0);
    const QJsonArray stored = PrefSetting().ReadArrKey("basket");
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored.at(0), QJsonValue("not json"));
    EXPECT_EQ(stored.at(1), QJsonValue(42));
    EXPECT_EQ(stored.at(2), QJsonValue("[1, 2]"));
    EXPECT_EQ(storedLines()[3], (Line{5, 0, 3}));
    EXPECT_EQ(storedLines()[4], (Line{0, 0, 1}));
}
