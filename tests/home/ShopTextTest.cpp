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
#include <QImage>
#include <QJsonDocument>
#include <QLabel>

#include <functional>
#include <vector>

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

    // The main page and its right menu with every name the shop gives set to the text: post
    // blocks and posts, banners, product blocks and a menu row.
    void startNamingEverything(const QString &name)
    {
        const QJsonObject post{{"Post_title", name}, {"Post_pic", QJsonValue::Null}};
        shop().server().setFault(
            "gpost",
            demoshop::Fault{.body = QJsonDocument(QJsonObject{{"posts", QJsonArray{post}}})
                                        .toJson()
                                        .toStdString()});
        const QJsonObject tile{{"pic", ""}, {"title", name}, {"type", 6}, {"value", ""}};
        const QString tiles = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"banner2", QJsonArray{tile, tile}}}).toJson());
        QJsonObject doc = demoDocument();
        doc.insert("slider", QJsonArray());
        mainpagetest::setSetting(doc, "SHOW_BTN_CATLST", "0");
        doc.insert(
            "main_page",
            QJsonArray{
                QJsonObject{{"type", 11}, {"value", 0}, {"title", name}},
                QJsonObject{
                    {"type", 1}, {"pic", ""}, {"title", name}, {"action", 6}, {"value", ""}},
                QJsonObject{{"type", 8}, {"value", tiles}},
                QJsonObject{{"type", 2}, {"value", "mobile"}, {"title", name}},
                QJsonObject{{"type", 9},
                            {"title", name},
                            {"value", QJsonObject{{"products", QJsonArray()}}}}});
        QJsonArray menus = doc.value("menu").toArray();
        menus.replace(0, mainpagetest::menu("1", QJsonArray{mainpagetest::menuItem(17, name)}));
        doc.insert("menu", menus);
        start(doc);
        journeytest::openSideMenu(page());
    }

    struct Place
    {
        const char *place;
        std::function<QLabel *()> label;
    };
    // Where the names of startNamingEverything show.
    [[nodiscard]] std::vector<Place> places() const
    {
        return {
            {"wide banner caption", [this] { return view<CV1Banner>()->lbl1(); }},
            {"banner tile caption", [this] { return view<CV2Banner>()->lbl(1); }},
            {"product row title", [this] { return view<CVHList>()->lbl_title(); }},
            {"embedded products title", [this] { return view<CVOtherProduct>()->lbl_title(); }},
            {"post block title", [this] { return view<CVPostList>()->lbl_title(); }},
            {"post title",
             [this]() -> QLabel * {
                 auto *cell =
                     qobject_cast<CellPost *>(view<CVPostList>()->collectionV()->cellForItem(0));
                 return cell ? cell->lbl_title() : nullptr;
             }},
            {"side-menu row",
             [this]() -> QLabel * {
                 auto *menu = qobject_cast<VCRightMenu *>(page()->rightView());
                 auto *row = menu ? qobject_cast<CellRightMenu *>(menu->table_v()->cellForRow(0))
                                  : nullptr;
                 return row ? row->lbl_title() : nullptr;
             }},
        };
    }
};

} // namespace

TEST_F(ShopText, AnHtmlTitleIsShownAsItsTextWhereverTheShopNamesSomething)
{
    startNamingEverything(kHtml);
    for (const Place &place : places()) {
        SCOPED_TRACE(place.place);
        QLabel *label = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (label = place.label()) != nullptr; }));
        EXPECT_EQ(shownText(label).trimmed().toStdString(), kHtml.toStdString());
    }
}

TEST_F(ShopText, ANameThatStartsInLatinStillReadsFromTheRight)
{
    // A Persian reader reads the model first, then the words after it: from the right.
    const QString name = QStringLiteral("Galaxy S24 Ultra؛ بررسی و 12 نکته");
    startNamingEverything(name);
    for (const Place &place : places()) {
        SCOPED_TRACE(place.place);
        QLabel *label = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (label = place.label()) != nullptr; }));
        ASSERT_TRUE(label->text().contains(name));
        const QImage shown = label->grab().toImage();
        // The same text with a right-to-left mark before it: the order it must read in.
        const QString text = label->text();
        label->setText(QChar(0x200F) + text);
        const QImage fromTheRight = label->grab().toImage();
        label->setText(text);
        EXPECT_TRUE(shown == fromTheRight);
    }
}
