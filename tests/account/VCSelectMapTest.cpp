// The map picker of a map element: where it starts, what a tap and a position fix report.
#include "AccountFixture.h"
#include "support/FakePositionSource.h"

#include <account/VCSelectMap.h>
#include <views/forms/FeMap.h>
#include <views/forms/ServerForm.h>

#include <platform/LinearLayout.h>
#include <platform/MapView.h>

#include <QVBoxLayout>

using accounttest::AccountTest;
using testsupport::waitUntil;

namespace {

// A screen that shows one map element, as the shop's forms do.
class MapFormScreen final : public platform::ViewController
{
public:
    // The element is built by ServerForm::createView inside a linear layout, as in the shop's
    // forms. view is null when the element does not create a map view.
    explicit MapFormScreen(const QJsonObject &element)
    {
        auto *layout = new platform::LinearLayout(this);
        auto *column = new QVBoxLayout(this);
        column->addWidget(layout);
        view = qobject_cast<FeMap *>(ServerForm::createView(element, layout));
        layout->addView(view);
    }
    FeMap *view = nullptr;
};

class VCSelectMapTest : public AccountTest
{
protected:
    // "active" is sent as the string "1" or "0", and "default" as a "latitude,longitude" text or
    // an empty string. The call waits until the screen has appeared before the element is tapped.
    FeMap *showElement(const QString &point, const QString &active = "1")
    {
        auto *screen = new MapFormScreen({{"type", "map"},
                                          {"name", "where"},
                                          {"title", "محل"},
                                          {"active", active},
                                          {"default", point}});
        navigation()->pushViewController(screen);
        EXPECT_TRUE(waitUntil([screen] { return screen->isAppeared(); }));
        return screen->view;
    }
    VCSelectMap *openPicker(FeMap *element)
    {
        tap(element->button());
        return shown<VCSelectMap>();
    }
    static void tapMapAt(VCSelectMap *picker, QPoint at)
    {
        // The click goes to the picker's child named "mapView" as real input, at a point in that
        // view's own coordinates.
        realinput::click(testsupport::child<platform::MapView>(picker, "mapView"), at);
    }
};

} // namespace

TEST_F(VCSelectMapTest, APickerStartsAtThePointAndATapMovesTheMarkerThere)
{
    // The scope puts in the fake position source for this test, and last() shows whether the
    // picker created one.
    FakePositionSource::Scope fake;
    FeMap *element = showElement("35.699700,51.337000");
    VCSelectMap *picker = openPicker(element);
    ASSERT_NE(picker, nullptr);
    platform::MapView *map = testsupport::child<platform::MapView>(picker, "mapView");
    EXPECT_NEAR(map->cameraCentre().latitude, 35.6997, 1e-9);
    EXPECT_EQ(map->zoom(), 15);
    EXPECT_TRUE(map->isMarkerSelected());
    EXPECT_TRUE(map->isMyLocationEnabled());
    // A point was given: the device's position is not looked for.
    EXPECT_FALSE(FakePositionSource::last());

    const QPoint at = map->rect().center() + QPoint(60, -40);
    // The coordinate is read before the tap, so it is the place under that point while the camera
    // is still at the start.
    const platform::Coordinate expected = map->coordinateAt(at);
    tapMapAt(picker, at);
    EXPECT_NEAR(map->marker()->latitude, expected.latitude, 1e-9);
    // The element's value is the tapped point, formatted by pointText.
    EXPECT_EQ(element->getValue(), FeMap::pointText(expected.latitude, expected.longitude));
    // The camera stays where it was.
    EXPECT_NEAR(map->cameraCentre().latitude, 35.6997, 1e-9);

    // Back: the element keeps the last point.
    navigation()->popViewController();
    EXPECT_TRUE(waitUntil([this] { return !topScreen<VCSelectMap>(); }));
    EXPECT_EQ(element->getValue(), FeMap::pointText(expected.latitude, expected.longitude));
}

TEST_F(VCSelectMapTest, WithoutAPointTheFirstFixMovesThePickerThereAndLaterOnesDoNot)
{
    FakePositionSource::Scope fake;
    FeMap *element = showElement("");
    VCSelectMap *picker = openPicker(element);
    ASSERT_NE(picker, nullptr);
    // With no starting point the picker looks for the device's position, and it is still running
    // when the picker opens.
    ASSERT_TRUE(FakePositionSource::last());
    ASSERT_TRUE(FakePositionSource::last()->isRunning());

    // A tap before the fix is overruled by the fix.
    tapMapAt(picker, testsupport::child<platform::MapView>(picker, "mapView")->rect().center() +
                         QPoint(30, 30));
    FakePositionSource::last()->report(29.61, 52.53);
    // The first fix replaces the point of the earlier tap, written with six decimals for each
    // coordinate.
    EXPECT_EQ(element->getValue(), "29.610000,52.530000");
    EXPECT_NEAR(testsupport::child<platform::MapView>(picker, "mapView")->cameraCentre().longitude,
                52.53, 1e-9);
    FakePositionSource::last()->report(30, 53);
    // The second fix at 30,53 changes nothing; only the first fix moves the picker.
    EXPECT_EQ(element->getValue(), "29.610000,52.530000");
}

TEST_F(VCSelectMapTest, AnElementTheCustomerMayNotChangeNeverOpensThePicker)
{
    // The element is given as inactive with "0", so the customer may not change it.
    FeMap *element = showElement("35.7,51.4", "0");
    tap(element->button());
    // The pump gives a push time to happen, so a picker that opened late would still be caught.
    testsupport::pump(50);
    EXPECT_EQ(topScreen<VCSelectMap>(), nullptr);
}
