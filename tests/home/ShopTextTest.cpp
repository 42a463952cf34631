#include "MainPageFixture.h"
#include "e2e/JourneyFixture.h"
#include "support/RealInput.h"

#include <home/CV1Banner.h>
#include <home/CV2Banner.h>
#include <home/CellPost.h>
#include <home/CellRightMenu.h>
#include <home/VCRightMenu.h>
#include <home/blocks/CVOtherProduct.h>
#include <home/blocks/CVPostList.h>

#include <platform/TableView.h>

#include <QAccessible>
#include <QJsonDocument>
#include <QLabel>

#include <functional>

using mainpagetest::demoDocument;
using testsupport::waitUntil;

namespace {

// A title in which the shop wrote HTML, a picture of a local file included.
const QString kHtml = QStringLiteral(R"(<b>x</b><img src="file:///etc/passwd">)");

// What a label shows, as a screen reader reads it to the customer.
QString shownText(QLabel *label)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
    return face ? face->text(QAccessible::Name) : QString();
}

class ShopText : public mainpagetest::MainPageTest
{
protected:
    // The main page's first view of that kind.
    template <typename View> View *view() const
    {
        for (QWidget *item : page()->linearLayoutView()->views()) {
            if (auto *found = qobject_cast<View *>(item))
                return found;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ShopText, AnHtmlTitleIsShownAsItsTextWhereverTheShopNamesSomething)
{
    const QJsonObject post{{"Post_title", kHtml}, {"Post_pic", QJsonValue::Null}};
    shop().server().setFault(
        "gpost",
        demoshop::Fault{
            .body =
                QJsonDocument(QJsonObject{{"posts", QJsonArray{post}}}).toJson().toStdString()});
    const QJsonObject tile{{"pic", ""}, {"title", kHtml}, {"type", 6}, {"value", ""}};
    const QString tiles = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"banner2", QJsonArray{tile, tile}}}).toJson());
    QJsonObject doc = demoDocument();
    doc.insert("slider", QJsonArray());
    mainpagetest::setSetting(doc, "SHOW_BTN_CATLST", "0");
    doc.insert(
        "main_page",
        QJsonArray{
            QJsonObject{{"type", 11}, {"value", 0}, {"title", kHtml}},
            QJsonObject{{"type", 1}, {"pic", ""}, {"title", kHtml}, {"action", 6}, {"value", ""}},
            QJsonObject{{"type", 8}, {"value", tiles}},
            QJsonObject{{"type", 2}, {"value", "mobile"}, {"title", kHtml}},
            QJsonObject{{"type", 9},
                        {"title", kHtml},
                        {"value", QJsonObject{{"products", QJsonArray()}}}}});
    QJsonArray menus = doc.value("menu").toArray();
    menus.replace(0, mainpagetest::menu("1", QJsonArray{mainpagetest::menuItem(17, kHtml)}));
    doc.insert("menu", menus);
    start(doc);
    journeytest::openSideMenu(page());

    const struct
    {
        const char *place;
        std::function<QLabel *()> label;
    } places[] = {
        {"wide banner caption", [&] { return view<CV1Banner>()->lbl1(); }},
        {"banner tile caption", [&] { return view<CV2Banner>()->lbl(1); }},
        {"product row title", [&] { return view<CVHList>()->lbl_title(); }},
        {"embedded products title", [&] { return view<CVOtherProduct>()->lbl_title(); }},
        {"post block title", [&] { return view<CVPostList>()->lbl_title(); }},
        {"post title",
         [&]() -> QLabel * {
             auto *cell =
                 qobject_cast<CellPost *>(view<CVPostList>()->collectionV()->cellForItem(0));
             return cell ? cell->lbl_title() : nullptr;
         }},
        {"side-menu row",
         [&]() -> QLabel * {
             auto *menu = qobject_cast<VCRightMenu *>(page()->rightView());
             auto *row =
                 menu ? qobject_cast<CellRightMenu *>(menu->table_v()->cellForRow(0)) : nullptr;
             return row ? row->lbl_title() : nullptr;
         }},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.place);
        QLabel *label = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (label = place.label()) != nullptr; }));
        EXPECT_EQ(shownText(label).trimmed().toStdString(), kHtml.toStdString());
    }
}
