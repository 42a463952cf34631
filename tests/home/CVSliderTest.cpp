/*
 * Tests CVSlider, the main page's slide show. A tap on a slide runs that slide's action and opens
 * the matching screen, and the show starts moving after five seconds. Each test starts the app
 * with the demo document and sets slides with setup(). Taps are sent as real input after the
 * slider has been sized and shown. Opened screens and their properties are read from the top of
 * the main navigation.
 */
#include "MainPageFixture.h"
#include "support/RealInput.h"

#include <home/CVSlider.h>

#include <platform/SlideShow.h>
#include <platform/Timer.h>

using mainpagetest::demoDocument;

namespace {

class CVSliderTest : public mainpagetest::MainPageTest
{
protected:
    void SetUp() override
    {
        MainPageTest::SetUp();
        start(demoDocument());
    }

    // The customer taps the slide show of a slider shown in a window of its own.
    static void tap(CVSlider &slider)
    {
        // Sized and shown first so the real tap lands on a laid-out slide show.
        slider.resize(375, 200);
        slider.show();
        realinput::tap(slider.slideshow());
    }
};

// An undefined action leaves the "action" key out entirely, which the NoAction case relies on.
QJsonObject slide(const QJsonValue &action, const QString &value)
{
    QJsonObject s{{"pic", ""}, {"value", value}};
    if (!action.isUndefined())
        s.insert("action", action);
    return s;
}

} // namespace

struct SlideAction
{
    const char *name;
    QJsonValue action;
    QString value;
    const char *opens; // "" for nothing
    QVariantMap handed;
};
void PrintTo(const SlideAction &action, std::ostream *os)
{
    *os << action.name;
}
class SlideActions : public CVSliderTest, public ::testing::WithParamInterface<SlideAction>
{
};

TEST_P(SlideActions, ATapRunsTheSlidesCode)
{
    const SlideAction &action = GetParam();
    CVSlider slider(page());
    slider.setup({slide(action.action, action.value)});
    tap(slider);

    if (QByteArray(action.opens).isEmpty()) {
        EXPECT_EQ(openedScreen(), nullptr);
        return;
    }
    ASSERT_NE(openedScreen(), nullptr);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), action.opens);
    for (auto it = action.handed.begin(); it != action.handed.end(); ++it) {
        EXPECT_EQ(openedScreen()->property(it.key().toLatin1()), it.value())
            << it.key().toStdString();
    }
}

// Actions 1, 2 and 3 open product, category and web screens; 0, "4" and a missing action open
// nothing. A category slide hands an empty str_title because a slide has no title.
INSTANTIATE_TEST_SUITE_P(
    Table, SlideActions,
    ::testing::Values(SlideAction{"Product", 1, "108", "VCShowProduct", {{"pid", "108"}}},
                      SlideAction{"CategoryWithoutTitle",
                                  "2",
                                  "mobile",
                                  "VCProductsByCat",
                                  {{"slug", "mobile"}, {"str_title", ""}, {"sort", ""}}},
                      SlideAction{"WebPage",
                                  "3",
                                  "https://example.test/",
                                  "VCWebView",
                                  {{"str_url", "https://example.test/"}}},
                      SlideAction{"Zero", 0, "108", "", {}},
                      SlideAction{"Four", "4", "108", "", {}},
                      SlideAction{"NoAction", QJsonValue(QJsonValue::Undefined), "108", "", {}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(CVSliderTest, StartsAfterFiveSecondsAndATapRunsTheSlideShownThen)
{
    // Time moves only when the test advances this clock, so the five-second start can be stepped
    // exactly.
    platform::TestClock clock;
    CVSlider slider(page());
    slider.setup({slide(1, "101"), slide(1, "102"), slide(1, "103")});
    EXPECT_EQ(slider.datasource().size(), 3);

    // One millisecond before five seconds, the show has not moved.
    clock.advance(4999);
    EXPECT_EQ(slider.slideshow()->currentIndex(), 0);
    clock.advance(1); // the start changes the picture at once
    EXPECT_EQ(slider.slideshow()->currentIndex(), 1);

    tap(slider);
    ASSERT_NE(openedScreen(), nullptr);
    // The tap runs the slide shown at that moment, index 1, which is the second slide with value
    // "102".
    EXPECT_EQ(openedScreen()->property("pid").toString(), "102");
}
