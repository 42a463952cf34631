#include <core/BasketRules.h>
#include <core/AppSetting.h>
#include <core/BasketStore.h>
#include <core/ObjProduct.h>
#include <core/PrefSetting.h>

#include <platform/BuildSettings.h>
#include <platform/Toast.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

QJsonValue fixture(const QString &name)
{
    QFile file(QStringLiteral(STOREFRONT_SOURCE_DIR "/tests/core/fixtures/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

ObjProduct listed(int index)
{
    return ObjProduct::initWithDic(fixture("products.json")["products"][index]);
}

ObjProduct fromJson(const char *json)
{
    return ObjProduct::initWithDic(QJsonDocument::fromJson(json).object());
}

const ObjProduct &coffee() // simple, not counting stock
{
    static const ObjProduct p = listed(0);
    return p;
}
const ObjProduct &tea() // simple, 2 in stock
{
    static const ObjProduct p = listed(1);
    return p;
}
const ObjProduct &watch() // sold individually
{
    static const ObjProduct p = listed(4);
    return p;
}
const ObjProduct &shirt() // variable: 11 (1 in stock), 13 (in stock), 12 (out of stock)
{
    static const ObjProduct p = ObjProduct::initWithDic(fixture("variable-product.json"));
    return p;
}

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

QStringList toastTexts(const platform::ToastRecorder &toasts)
{
    QStringList texts;
    for (const auto &t : toasts.entries())
        texts.append(t.text);
    return texts;
}

// Build settings with the given module list, for the length of a test.
class ModulesScope final
{
public:
    explicit ModulesScope(const QJsonObject &modules)
    {
        platform::BuildSettings::setCurrent({{"MODULES", modules}});
    }
    ~ModulesScope() { platform::BuildSettings::setCurrent(m_saved); }

private:
    QJsonObject m_saved = platform::BuildSettings::current().all();
};

} // namespace

TEST(BasketRules, SimpleProductAddedThreeTimesIsOneLineAndThreeSubtractionsEmptyIt)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(BasketRules::basketAdd(coffee(), 0));
    EXPECT_EQ(storedLines(), (std::vector<Line>{{101, 0, 3}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(BasketRules::basketSub(coffee(), 0));
    EXPECT_TRUE(storedLines().empty());
    EXPECT_TRUE(BasketRules::basketSub(coffee(), 0)); // nothing left to take away
    EXPECT_TRUE(storedLines().empty());
}

TEST(BasketRules, VariationsOfOneProductGetTheirOwnLinesInOrder)
{
    EXPECT_TRUE(BasketRules::basketAdd(shirt(), 11));
    EXPECT_TRUE(BasketRules::basketAdd(shirt(), 13));
    EXPECT_EQ(storedLines(), (std::vector<Line>{{5, 11, 1}, {5, 13, 1}}));
    EXPECT_EQ(AppSetting().ProductQBasket(5), 2);

    EXPECT_TRUE(BasketRules::basketRemove(shirt(), 11));
    EXPECT_EQ(storedLines(), (std::vector<Line>{{5, 13, 1}}));
}

TEST(BasketRules, EachRefusalShowsItsToastAndStoresNothing)
{
    const ObjProduct soldAloneVariable = fromJson(R"({"id": 8, "type": "variable",
        "sold_individually": true, "in_stock": true, "price": "10",
        "variations": [{"id": 81, "price": "10", "in_stock": true},
                       {"id": 82, "price": "10", "in_stock": true}]})");
    const ObjProduct threeInStock = fromJson(R"({"id": 9, "type": "variable",
        "managing_stock": true, "stock_quantity": 3, "in_stock": true, "price": "10",
        "variations": [{"id": 91, "price": "10", "in_stock": true},
                       {"id": 92, "price": "10", "in_stock": true}]})");
    const ObjProduct outOfStock = fromJson(R"({"id": 4, "in_stock": false, "price": "10"})");

    using Action = std::function<bool()>;
    struct Case
    {
        const char *what;
        Action before; // fills the basket; must succeed
        Action action;
        QString toast;
    };
    const auto add = [](const ObjProduct &p, int v) {
        return Action([&p, v] { return BasketRules::basketAdd(p, v); });
    };
    const auto set = [](const ObjProduct &p, int v, int n) {
        return Action([&p, v, n] { return BasketRules::basketChange(p, v, n); });
    };
    const auto both = [](Action a, Action b) { return Action([=] { return a() && b(); }); };
    const Action nothing = [] { return true; };
    const Case cases[] = {
        {"a second unit of a product sold alone", add(watch(), 0), add(watch(), 0),
         QStringLiteral("شما مجاز به خرید یک واحد از این محصول هستید")},
        {"a count of 2 of a product sold alone", add(watch(), 0), set(watch(), 0, 2),
         QStringLiteral("شما مجاز به خرید یک واحد از این محصول هستید")},
        {"another variation of a product sold alone", add(soldAloneVariable, 81),
         add(soldAloneVariable, 82),
         QStringLiteral("شما مجاز به خرید یک واحد از این محصول هستید")},
        {"one more while two of a product sold alone are already stored",
         [] {
             AppSetting().ChangeBasket(1, 8, 81);
             AppSetting().ChangeBasket(1, 8, 82);
             return true;
         },
         add(soldAloneVariable, 81),
         QStringLiteral("شما مجاز به خرید یک واحد از این محصول هستید")},
        {"a count of 1 for another variation of a product sold alone", add(soldAloneVariable, 81),
         set(soldAloneVariable, 82, 1),
         QStringLiteral("شما مجاز به خرید یک واحد از این محصول هستید")},
        {"a third unit of a product with 2 in stock", both(add(tea(), 0), add(tea(), 0)),
         add(tea(), 0), QStringLiteral("محصول موجود نیست")},
        {"a variation with 1 in stock while another variation holds a unit", add(shirt(), 13),
         add(shirt(), 11), QStringLiteral("محصول موجود نیست")},
        {"a variation the product does not have", nothing, add(shirt(), 99),
         QStringLiteral("محصول موجود نیست")},
        {"a variation out of stock", nothing, add(shirt(), 12),
         QStringLiteral("محصول موجود نیست")},
        {"a product out of stock", nothing, add(outOfStock, 0),
         QStringLiteral("محصول موجود نیست")},
        {"a count beyond the stock of the product", nothing, set(tea(), 0, 3),
         QStringLiteral("محصول موجود نیست")},
        {"a count beyond the stock of the variation", nothing, set(shirt(), 11, 2),
         QStringLiteral("محصول موجود نیست")},
        {"a count that takes the product over its stock with its other variations",
         both(add(threeInStock, 91), add(threeInStock, 91)), set(threeInStock, 92, 2),
         QStringLiteral("محصول موجود نیست")},
        {"a count of a variation the product does not have", nothing, set(shirt(), 99, 1),
         QStringLiteral("محصول موجود نیست")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AppSetting().emptyBasket();
        ASSERT_TRUE(c.before());
        const std::vector<Line> before = storedLines();
        platform::ToastRecorder toasts;
        EXPECT_FALSE(c.action());
        EXPECT_EQ(toastTexts(toasts), QStringList{c.toast});
        EXPECT_EQ(storedLines(), before);
    }
}

TEST(BasketRules, AllowedChangesSetTheCountWithoutAToast)
{
    platform::ToastRecorder toasts;
    EXPECT_TRUE(BasketRules::basketChange(watch(), 0, 1)); // one unit of a product sold alone
    EXPECT_TRUE(BasketRules::basketChange(tea(), 0, 2));   // exactly the stock
    EXPECT_TRUE(BasketRules::basketChange(shirt(), 13, 7));
    EXPECT_EQ(storedLines(), (std::vector<Line>{{105, 0, 1}, {102, 0, 2}, {5, 13, 7}}));
    EXPECT_TRUE(BasketRules::basketChange(tea(), 0, 0)); // 0 removes the line
    EXPECT_EQ(storedLines(), (std::vector<Line>{{105, 0, 1}, {5, 13, 7}}));
    EXPECT_TRUE(toasts.entries().empty());
}

TEST(BasketRules, LoweringALineIsAllowedWhateverIsLeftInStock)
{
    // Five units of the tea (two left in stock now) and of a shirt variation with one left.
    AppSetting().ChangeBasketForce(5, 102, 0);
    AppSetting().ChangeBasketForce(5, 5, 11);
    platform::ToastRecorder toasts;
    EXPECT_TRUE(BasketRules::basketChange(tea(), 0, 2));
    EXPECT_TRUE(BasketRules::basketChange(shirt(), 11, 3));
    EXPECT_TRUE(BasketRules::basketChange(shirt(), 11, 3)); // the same count again
    EXPECT_TRUE(toasts.entries().empty());
    EXPECT_EQ(storedLines(), (std::vector<Line>{{102, 0, 2}, {5, 11, 3}}));

    // Raising it again is tested against the stock.
    EXPECT_FALSE(BasketRules::basketChange(shirt(), 11, 4));
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("محصول موجود نیست")});
    EXPECT_EQ(storedLines(), (std::vector<Line>{{102, 0, 2}, {5, 11, 3}}));
}

TEST(BasketRules, CountOfZeroOnAProductOutOfStockIsRefusedAndKeepsTheLine)
{
    AppSetting().ChangeBasket(1, 4, 0);
    const ObjProduct gone = fromJson(R"({"id": 4, "in_stock": false, "price": "10"})");
    platform::ToastRecorder toasts;
    EXPECT_FALSE(BasketRules::basketChange(gone, 0, 0));
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("محصول موجود نیست")});
    EXPECT_EQ(storedLines(), (std::vector<Line>{{4, 0, 1}}));
    EXPECT_TRUE(BasketRules::basketRemove(gone, 0)); // removing needs no stock
    EXPECT_TRUE(storedLines().empty());
}

TEST(BasketRules, ProductOfAClosedCategoryIsRefusedOnlyWhileShopTimesAreOn)
{
    PrefSetting().WriteKey("shop_time", QString(R"({"product_categories": [{"name": "Drinks",
                                                               "is_schedule": 0}]})"));
    {
        ModulesScope modules({{"velmora_shoptime", true}});
        platform::ToastRecorder toasts;
        EXPECT_FALSE(BasketRules::basketAdd(coffee(), 0));
        EXPECT_FALSE(BasketRules::basketChange(coffee(), 0, 2));
        EXPECT_EQ(toastTexts(toasts),
                  (QStringList{QStringLiteral("خرید محصول در این زمان امکان پذیر نیست"),
                               QStringLiteral("خرید محصول در این زمان امکان پذیر نیست")}));
        EXPECT_TRUE(storedLines().empty());
        EXPECT_TRUE(BasketRules::basketAdd(shirt(), 13)); // category Clothes is not scheduled
    }
    {
        ModulesScope modules({{"velmora_shoptime", false}});
        EXPECT_TRUE(BasketRules::basketAdd(coffee(), 0));
    }
    EXPECT_EQ(storedLines(), (std::vector<Line>{{5, 13, 1}, {101, 0, 1}}));
}
