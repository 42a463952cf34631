// A customer goes from a category row of the main page to the category's product list, sorts
// it, opens a variable product, chooses its options on the variation chooser and adds it to
// the basket; the shop's request log shows each address the app sent.
#include "home/MainPageFixture.h"

#include <support/RealInput.h>

#include <catalog/CVShowPRelated.h>
#include <catalog/CVVarPrd.h>
#include <core/BasketStore.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCSelectVar.h>
#include <catalog/VCShowProduct.h>
#include <core/AppSetting.h>
#include <platform/DownPicker.h>
#include <home/blocks/CVHList.h>

#include <platform/AlertView.h>
#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>

#include <views/LoadStateView.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gmock/gmock.h>
#include <QWheelEvent>

using mainpagetest::demoDocument;
using testsupport::waitUntil;

namespace {

// Whether the screen's load-state view has stopped loading.
bool settled(QWidget *screen)
{
    // Only a load-state view that is a direct child of the screen counts, so one nested deeper in
    // the screen is ignored.
    const auto *state = screen->findChild<LoadStateView *>(QStringLiteral("loadState"),
                                                           Qt::FindDirectChildrenOnly);
    // A screen with no load-state view reads as not settled, so a wait on it keeps polling until
    // it times out.
    return state && state->state() != LoadStateView::State::Loading;
}

void tap(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    realinput::tapInView(widget, at);
}

void wheelDown(QWidget *widget)
{
    const QPointF at = widget->rect().center();
    // One notch downward (-120 on the vertical angle delta) is sent straight to the widget as an
    // event, and one pump lets the view apply the scroll before the caller checks for cells again.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    testsupport::pump(1);
}

class ProductJourney : public mainpagetest::MainPageTest
{
protected:
    // Gives the targets (path and query) of every request the shop server logged for the endpoint,
    // in the order received, so tests can look for an exact address the app built.
    std::vector<std::string> targets(const std::string &endpoint)
    {
        std::vector<std::string> out;
        for (const auto &request : shop().server().requestsTo(endpoint))
            out.push_back(request.target);
        return out;
    }

    // Opens the picker by tapping the field, taps the item whose text matches exactly, then
    // confirms with the done button; a fatal assertion here returns only from this helper, not
    // from the test.
    void choose(CVVarPrd *row, const QString &option)
    {
        tap(row->txtVariable());
        QListWidget *wheel = row->VPicker()->pickerView();
        ASSERT_NE(wheel, nullptr);
        // value(0) yields null when nothing matches, instead of indexing an empty list.
        const QListWidgetItem *item = wheel->findItems(option, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        // visualItemRect is in viewport coordinates, so the tap goes to the viewport, not to the
        // list widget itself.
        tap(wheel->viewport(), wheel->visualItemRect(item).center());
        tap(row->VPicker()->doneButton());
    }
};

} // namespace

TEST_F(ProductJourney, CategoryRowToSortedListToProductToVariationToBasket)
{
    VCMainPage *main = start(demoDocument());
    ASSERT_NE(main, nullptr);

    // The accessories row of the main page: its more button opens the whole category.
    CVHList *row = categoryRow("accessories");
    ASSERT_NE(row, nullptr);
    // The row is scrolled into view first, because a tap is only delivered to a button that is on
    // screen.
    main->linearLayoutView()->scrollArea()->ensureWidgetVisible(row);
    tap(row->btn_more());
    auto *list = qobject_cast<VCProductsByCat *>(openedScreen());
    ASSERT_NE(list, nullptr);
    // 28 matches the count the app asks for in the address checked below.
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 28; }));
    EXPECT_THAT(targets("velmora_product_cat"),
                ::testing::Contains(
                    std::string("/?velmora_product_cat&count=28&page=1&cat=accessories&")));

    // Cheapest first.
    tap(testsupport::child<QPushButton>(list, "btnSort"));
    for (QPushButton *button : platform::AlertView::current()->findChildren<QPushButton *>()) {
        if (button->text() == VCProductsByCat::SortTitles.at(3)) {
            tap(button); // closes the sheet and its buttons
            break;
        }
    }
    // Waiting on the size alone would pass at once on the unsorted 28 items, so the list must also
    // have finished loading the sorted reply.
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 28 && settled(list); }));
    EXPECT_THAT(
        targets("velmora_product_cat"),
        ::testing::Contains(std::string(
            "/?velmora_product_cat&count=28&page=1&cat=accessories&orderby=price&order=ASC")));

    // The car holder, wherever the sort put it.
    int index = -1;
    // The product is found by id because the sort moves it to a place the test does not fix.
    for (qsizetype i = 0; i < list->arr().size(); ++i) {
        if (list->arr().at(i).id == 161)
            index = int(i);
    }
    ASSERT_GE(index, 0);
    // The cell does not exist until it is scrolled into reach, so the list is wheeled down one
    // notch at a time, at most 100 times.
    for (int i = 0; i < 100 && !list->collectionView()->cellForItem(index); ++i)
        wheelDown(list->collectionView());
    tap(list->collectionView()->cellForItem(index));
    auto *page = qobject_cast<VCShowProduct *>(openedScreen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return testsupport::childIfAny<CVShowPRelated>(page, "CVShowPRelated") != nullptr &&
               !targets("velmora_related").empty();
    }));
    EXPECT_EQ(page->btn_add()->text(), QStringLiteral("انتخاب گزینه ها"));
    EXPECT_THAT(targets("velmora_related"),
                ::testing::Contains(std::string("/?velmora_related&ids=%5B162,165,114%5D")));

    // The options, one after the other.
    tap(page->btn_add());
    auto *chooser = qobject_cast<VCSelectVar *>(openedScreen());
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->rows().size(), 2);
    choose(chooser->rows()[0], "مشکی");
    // With one of the two options chosen, no variation is resolved, so the button asks for every
    // option instead of offering to add.
    EXPECT_EQ(chooser->btnNext()->text(), QStringLiteral("لطفا تمام گزینه ها را انتخاب کنید"));
    choose(chooser->rows()[1], "دریچه کولر");
    // Both options together select variation 1611 of product 161.
    ASSERT_TRUE(chooser->selectedPRD().has_value());
    EXPECT_EQ(chooser->selectedPRD()->id, 1611);
    EXPECT_EQ(chooser->btnNext()->text(),
              QStringLiteral("%1  افزودن به سبد خرید").arg(chooser->selectedPRD()->getPrice()));

    // Added, and on the basket.
    tap(chooser->btnNext());
    // Exactly one basket line is stored, and it holds both the product id and the chosen
    // variation's id.
    ASSERT_EQ(AppSetting().getBasket().size(), 1);
    const BasketStore::BasketLine line = BasketStore::readBasketLine(AppSetting().getBasket()[0]);
    EXPECT_EQ(line.product_id, 161);
    EXPECT_EQ(line.variation_id, 1611);
    EXPECT_EQ(line.quantity, 1);
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCBasket");
}
