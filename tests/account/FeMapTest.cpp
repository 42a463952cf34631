// A point on the map in the shop's forms: its text, and the picker it opens.
#include "FormElementFixture.h"

#include <views/forms/FeMap.h>
#include <core/AppSetting.h>

#include <platform/Window.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <clocale>

using formtest::element;

namespace {

// Adds nothing to the form-element fixture; each test builds its element with element(), which
// fills in the type, a name, the title and "active" "1" unless the test gives them.
class FeMapTest : public formtest::FormElementTest
{
};

} // namespace

// Only a default of exactly two numbers gives a point: the spaces around them are dropped, as "
// 29.5 , 52.53 " becoming "29.500000,52.530000". One number, three numbers, an empty text or null
// all fall back to the zero point.
TEST_F(FeMapTest, TheDefaultGivesThePointWithSixDecimals)
{
    const struct
    {
        // The element's default as the shop sends it, a string or a JSON null.
        QJsonValue def;
        // What both getValue and the value label must show for it.
        const char *text;
    } cases[] = {
        {"35.6997,51.337", "35.699700,51.337000"},
        {" 29.5 , 52.53 ", "29.500000,52.530000"},
        {"35.6997", "0.000000,0.000000"},
        {"1,2,3", "0.000000,0.000000"},
        {"", "0.000000,0.000000"},
        {QJsonValue::Null, "0.000000,0.000000"},
    };
    for (const auto &c : cases) {
        // The element is required, so check shows that even the fallback zero point passes.
        auto *view = show<FeMap>(element("map", {{"default", c.def}, {"required", "1"}}));
        EXPECT_EQ(view->getValue(), c.text);
        EXPECT_EQ(view->lblValue()->text(), c.text);
        // A set-up map element always has a value.
        EXPECT_TRUE(check(view).first);
    }
}

TEST_F(FeMapTest, ThePointIsWrittenWithADotWhateverTheLocale)
{
    // Runs at scope exit even when an EXPECT fails, so later tests get the C numeric locale and
    // the earlier Qt default back.
    const auto restore = qScopeGuard([saved = QLocale()] {
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(saved);
    });
    // German writes a decimal comma, which would clash with the comma between latitude and
    // longitude.
    QLocale::setDefault(QLocale(QLocale::German));
    // The C locale is set too, so formatting through either Qt or the C library is covered; if the
    // system lacks this locale, setlocale fails and only the Qt default changes.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    auto *view = show<FeMap>(element("map"));
    // The negative longitude checks that the sign is kept as well.
    view->setLocation("AD", 35.5, -51.25);
    EXPECT_EQ(view->getValue(), "35.500000,-51.250000");
}

TEST_F(FeMapTest, AnElementTheCustomerMayNotChangeHasNoPicker)
{
    auto *view = show<FeMap>(element("map", {{"active", "0"}}));
    EXPECT_FALSE(view->button()->isEnabled());
    view->click(); // nothing to open it on, and not allowed
    EXPECT_EQ(view->getValue(), "0.000000,0.000000");
}

// On the narrowest phone the value label must fit beside the button without being clipped or
// overlapping it.
TEST_F(FeMapTest, ThePointIsShownWholeAndClearOfItsButtonOnANarrowPhone)
{
    platform::Screen::setSize(platform::Screen::MinimumWidth, 640);
    // Both coordinates negative and a three-digit longitude give the longest text this format
    // produces.
    auto *view = show<FeMap>(element("map", {{"default", "-35.699700,-151.337000"}}));
    AppSetting().setAllFonts(view, 14); // the registration form's size
    // Lets the relayout after the font change run before the geometry is read.
    testsupport::pump(5);
    QLabel *value = view->lblValue();
    EXPECT_FALSE(value->geometry().intersects(view->button()->geometry()));
    EXPECT_GE(value->contentsRect().width(),
              QFontMetrics(value->font()).horizontalAdvance(value->text()));
    EXPECT_TRUE(view->rect().contains(value->geometry()));
    EXPECT_TRUE(view->rect().contains(view->button()->geometry()));
    // Puts the default screen size back for later tests; every check above is an EXPECT, so this
    // line is always reached.
    platform::Screen::setSize(platform::Screen::DefaultWidth, platform::Screen::DefaultHeight);
}
