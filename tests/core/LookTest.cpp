/*
 * Checks AppSetting's look helpers and Helper's bar-button and shape helpers. Settings-dependent
 * tests first store a fresh shop_setting document through useSettings, then check the outcomes.
 * These cover the app font chosen by DEFAULT_FONT_APP, font setting over a whole widget tree, and
 * the email, post code and phone validators. They also cover navigation and tab bar colouring from
 * colour keys, solid-colour images, bar button glyphs and text, and rounded clipping masks. The
 * last test uses the ShopTest fixture to see which picture requests reach the demo shop.
 */
#include <core/AppSetting.h>
#include <core/Helper.h>

#include <platform/BarButtonItem.h>
#include <platform/Fonts.h>
#include <platform/IconFont.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/TabBarController.h>

#include <support/DemoShop.h>
#include <support/TestSupport.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Stores a settings document holding these "shop_setting" entries.
void useSettings(const QList<std::pair<QString, QString>> &entries)
{
    QJsonArray settings;
    for (const auto &[key, value] : entries)
        settings.append(QJsonObject{{"key", key}, {"value", value}});
    // The entries are passed as compact JSON text under "shop_setting", the form from which
    // UpdateSetting reads them.
    AppSetting().UpdateSetting(QString::fromUtf8(
        QJsonDocument(QJsonObject{{"shop_setting", settings}}).toJson(QJsonDocument::Compact)));
}

bool hasAppFont(const QWidget *w, int size)
{
    const QFont expected = AppSetting().getFont(size);
    // Only family and point size are compared, so any other font property that AppSetting sets
    // does not affect the result.
    return w->font().family() == expected.family() && w->font().pointSize() == size;
}

} // namespace

TEST(Look, TheAppFontFollowsDefaultFontApp)
{
    const struct
    {
        const char *setting; // nullptr: missing
        const char *font;
    } cases[] = {
        {"1", "WebYekan"},
        {"2", "BKoodakBold"},
        {"3", "2--TrafficBold"},
        {"4", "Nazanin"},
        {"0", "IRANSansMobileFaNum-Light"},
        {"5", "IRANSansMobileFaNum-Light"},
        {"7", "IRANSansMobileFaNum-Light"},
        {"yekan", "IRANSansMobileFaNum-Light"},
        {nullptr, "IRANSansMobileFaNum-Light"},
    };
    // Settings 0, 5, 7, a non-number and a missing key all fall back to the same default face. The
    // missing case writes an unrelated key so that a settings document still exists.
    for (const auto &c : cases) {
        if (c.setting)
            useSettings({{"DEFAULT_FONT_APP", c.setting}});
        else
            useSettings({{"OTHER", "1"}});
        const AppSetting apps;
        EXPECT_EQ(apps.getSelectedFont(), c.font) << (c.setting ? c.setting : "missing");
        // getFontName must agree with getSelectedFont in every case.
        EXPECT_EQ(apps.getFontName(), c.font);
    }
}

TEST(Look, GetFontIsTheAppFontAtTheSizeDrawnWithAnInstalledFace)
{
    useSettings({{"DEFAULT_FONT_APP", "3"}});
    const QFont font = AppSetting().getFont(17);
    EXPECT_EQ(font.family(), "2--TrafficBold");
    EXPECT_EQ(font.pointSize(), 17);
    // QFontInfo reports the face actually used for drawing. It must be the first substitute that
    // platform::Fonts lists for the name, which shows the requested family resolves to an
    // installed face.
    EXPECT_EQ(QFontInfo(font).family(), platform::Fonts::substitutes("2--TrafficBold").first());
}

TEST(Look, SetAllFontsSetsASingleLabel)
{
    QLabel label("متن");
    AppSetting().setAllFonts(&label, 14);
    EXPECT_TRUE(hasAppFont(&label, 14));
    // A null widget must be accepted without effect.
    AppSetting().setAllFonts(nullptr, 14); // nothing to do
}

TEST(Look, SetAllFontsReachesTextWidgetsAtAnyDepthAndLeavesOthers)
{
    useSettings({{"DEFAULT_FONT_APP", "1"}});
    QWidget root;
    auto *frame = new QFrame(&root);
    auto *inner = new QWidget(frame);
    auto *deepLabel = new QLabel("عنوان", inner);
    auto *button = new QPushButton("خرید", inner);
    auto *check = new QCheckBox("یادآوری", frame);
    auto *field = new QLineEdit(frame);
    auto *text = new QTextEdit(&root);
    auto *combo = new QComboBox(&root);
    // This is taken before setAllFonts, so the check at the end shows the combo box kept its font.
    const QFont comboFont = combo->font();

    AppSetting().setAllFonts(&root, 11);

    // Labels, buttons, check boxes, line edits and text edits are all reached, whether they sit
    // one level under root or two levels down.
    for (QWidget *w : QList<QWidget *>{deepLabel, button, check, field, text})
        EXPECT_TRUE(hasAppFont(w, 11)) << w->metaObject()->className();
    EXPECT_EQ(AppSetting().getFont(11).family(), "WebYekan");
    // Containers and other kinds keep their own fonts.
    EXPECT_FALSE(root.testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(frame->testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(inner->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(combo->font(), comboFont);
}

TEST(Look, ValidatorsCheckTheWholeText)
{
    const struct
    {
        const char *text;
        bool email, postCode, phone;
    } cases[] = {
        {"ali@shop.ir", true, false, false},
        {"ali.reza@mail.shop-1.com", true, false, false},
        {"ali@shop.i", false, false, false},   // one-letter ending
        {"ali@shop", false, false, false},     // no full stop after "@"
        {"@shop.ir", false, false, false},     // no name
        {"ali@shop.ir ", false, false, false}, // trailing blank
        {"ali@shop.ir\n", false, false, false},
        {"", false, true, false},
        {"09121234567", false, true, true},
        {"0912123456", false, true, false},   // 10 digits
        {"091212345678", false, true, false}, // 12 digits
        {"0912 123456", false, false, false},
        {"۰۹۱۲۱۲۳۴۵۶۷", false, false, false}, // Persian digits
        {"1234567890", false, true, false},
        {"12-34", false, false, false},
    };
    // Each text goes through all three validators. An empty text passes as a post code. An
    // 11-digit phone such as 09121234567 passes, while 10 or 12 digits fail. Blanks, dashes and
    // Persian digits fail both number checks, and a trailing blank or newline fails the email
    // check.
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(AppSetting::IsValidEmail(text), c.email) << c.text;
        EXPECT_EQ(AppSetting::IsValidPostCode(text), c.postCode) << c.text;
        EXPECT_EQ(AppSetting::IsValidPhone(text), c.phone) << c.text;
    }
}

TEST(Look, SetNavigationStyleColoursTheBarOfTheScreensNavigationController)
{
    // Colours are given as six hex digits without '#', as the expected QColor values show.
    useSettings({{colorKeyText(ColorKey::GeneralActionBarBg), "112233"},
                 {colorKeyText(ColorKey::GeneralActionBarText), "fafbfc"},
                 {"DEFAULT_FONT_APP", "4"}});
    auto *screen = new platform::ViewController;
    platform::NavigationController nav(screen);
    // This styles the bar of the navigation controller that holds the screen, not the screen
    // itself.
    AppSetting().setNavigationStyle(screen);

    const platform::NavigationBar *bar = nav.navigationBar();
    EXPECT_EQ(bar->backgroundColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(bar->itemColor(), QColor(0xfa, 0xfb, 0xfc));
    EXPECT_EQ(bar->titleColor(), QColor(0xfa, 0xfb, 0xfc));
    EXPECT_EQ(bar->titleFont().family(), "Nazanin");
    // The title uses the app font, Nazanin for setting 4, at a fixed 15 points.
    EXPECT_EQ(bar->titleFont().pointSize(), 15);

    // A screen without a navigation controller: nothing to style.
    platform::ViewController alone;
    AppSetting().setNavigationStyle(&alone);
    // A null screen is accepted as well.
    AppSetting().setNavigationStyle(nullptr);
}

TEST(Look, SetTabBarStyleColoursTheBarAndTheItemTitles)
{
    useSettings({{colorKeyText(ColorKey::GeneralTabBarBg), "203040"},
                 {colorKeyText(ColorKey::GeneralTabBarSelected), "ff0000"},
                 {colorKeyText(ColorKey::GeneralTabBarText), "00ff00"}});
    platform::TabBarController tabs;
    auto *inner = new platform::ViewController;
    tabs.setViewControllers(
        {new platform::NavigationController(inner), new platform::ViewController});
    // The bar is shown at a known size so it has real geometry for the background image and the
    // grab below.
    tabs.resize(300, 500);
    tabs.show();

    AppSetting().setTabBarStyle(inner); // from a screen inside a tab's navigation controller

    platform::TabBar *bar = tabs.tabBar();
    EXPECT_EQ(bar->selectedTintColor(), QColor(0xff, 0, 0));
    EXPECT_EQ(bar->unselectedTintColor(), QColor(0, 0xff, 0));
    const QImage image = bar->backgroundImage();
    // The background image covers the whole bar, measured in device pixels.
    EXPECT_EQ(image.size(), bar->size() * image.devicePixelRatio());
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0x20, 0x30, 0x40));
    // Grabbing the painted bar at x 150 of the 300-wide bar confirms that the background colour is
    // what is actually drawn.
    EXPECT_EQ(bar->grab().toImage().pixelColor(150, 3), QColor(0x20, 0x30, 0x40));
    // Both tabs, including the one holding a plain view controller, get the app font at 10 points.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tabs.tabBarItem(i)->titleFont(), AppSetting().getFont(10));
        EXPECT_EQ(bar->titleFontOfItem(i).pointSize(), 10);
    }

    platform::ViewController alone; // outside any tab bar controller: nothing happens
    AppSetting().setTabBarStyle(&alone);
}

TEST(Look, ImageWithColorKeepsTheColoursAlphaAndTheRectanglesSize)
{
    const QImage image = AppSetting().imageWithColor(QColor(10, 20, 30, 128), QRect(5, 5, 8, 4));
    // Only the rectangle's size matters: the image is 8 by 4 scaled by the device pixel ratio, and
    // the offset of 5,5 plays no part.
    EXPECT_EQ(image.size(), QSize(8, 4) * image.devicePixelRatio());
    EXPECT_TRUE(image.hasAlphaChannel());
    // The colour's alpha of 128 is kept rather than flattened to opaque.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 128);
    // An empty rectangle yields a null image.
    EXPECT_TRUE(AppSetting().imageWithColor(Qt::red, QRect()).isNull());
}

TEST(Look, BarButtonStylesSetGlyphOrTextWithFontAndColour)
{
    useSettings({{"DEFAULT_FONT_APP", "2"}});
    platform::BarButtonItem icon(QString{});
    // The icon name becomes one glyph character in the icon font family, with the given point size
    // and tint.
    Helper::setBarButtonStyle(&icon, "fa-shopping-cart", 22, QColor("#123456"));
    EXPECT_EQ(icon.kind(), platform::BarButtonItem::Kind::Glyph);
    EXPECT_EQ(icon.text(), QString(QChar(0xf07a)));
    EXPECT_EQ(icon.font().family(), platform::IconFont::Family);
    EXPECT_EQ(icon.font().pointSize(), 22);
    EXPECT_EQ(icon.tintColor(), QColor("#123456"));

    platform::BarButtonItem badge(QString{});
    // The text style keeps the text as given and uses the app font, BKoodakBold for setting 2,
    // instead of the icon font.
    Helper::setBarButtonStyleText(&badge, "3", 12, QColor("#abcdef"));
    EXPECT_EQ(badge.text(), "3");
    EXPECT_TRUE(badge.hasFont());
    EXPECT_EQ(badge.font().family(), "BKoodakBold");
    EXPECT_EQ(badge.font().pointSize(), 12);
    EXPECT_EQ(badge.tintColor(), QColor("#abcdef"));

    Helper::setBarButtonStyle(nullptr, "fa-search", 20, Qt::red); // nothing to style
}

TEST(Look, View2CirclueClipsTheWidgetToCornersOfHalfItsHeight)
{
    QWidget menu;
    menu.resize(200, 200);
    menu.show();
    QWidget avatar(&menu);
    avatar.resize(40, 40);
    avatar.show();
    // The corner radius is half the height, so on a 40 by 40 square the mask is a circle: the
    // centre is inside and point 1,1 is outside.
    Helper::View2Circlue(&avatar);
    Helper::View2Circlue(&avatar); // twice is the same as once
    EXPECT_TRUE(avatar.mask().contains(QPoint(20, 20)));
    EXPECT_FALSE(avatar.mask().contains(QPoint(1, 1)));

    // The mask is rebuilt for the new size without another call. With radius 10 on a 100 by 20
    // widget, the top edge at x 50 is inside, the corner is outside, and 90,10 lies on the rounded
    // end's centre line.
    avatar.resize(100, 20); // the shape follows the size: a pill
    EXPECT_TRUE(avatar.mask().contains(QPoint(50, 1)));
    EXPECT_FALSE(avatar.mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(avatar.mask().contains(QPoint(90, 10)));
}

class LookWithShop : public testsupport::ShopTest
{
};

TEST_F(LookWithShop, PreloadImagesRequestsEachPictureByItsEscapedAddress)
{
    // One path holds Persian letters and a blank, and the other carries a query string.
    AppSetting().preloadImages({shop().baseUrl() + "/wp-content/uploads/تصویر نو.jpg",
                                shop().baseUrl() + "/wp-content/uploads/a.png?x=1"});
    // This searches every request the demo shop has recorded for one with exactly this target.
    const auto requested = [this](const std::string &target) {
        const auto requests = shop().server().requests();
        return std::any_of(requests.cbegin(), requests.cend(),
                           [&](const demoshop::RecordedRequest &r) { return r.target == target; });
    };
    // The test polls because the requests arrive later. The first path must reach the server in
    // its escaped form, and the query of the second must arrive unchanged.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return requested(
                   "/wp-content/uploads/%D8%AA%D8%B5%D9%88%DB%8C%D8%B1%20%D9%86%D9%88.jpg") &&
               requested("/wp-content/uploads/a.png?x=1");
    }));
}
