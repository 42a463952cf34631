#include "support/RealInput.h"

#include <platform/BuildSettings.h>
#include <platform/MapView.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using platform::Coordinate;
using platform::MapView;

namespace {

class MapViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::BuildSettings::setCurrent({}); // no tile server: the grid
        map = std::make_unique<MapView>();
        map->resize(375, 600);
        map->setCamera({35.7, 51.4}, 15);
        map->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(map.get()));
    }
    void TearDown() override { platform::BuildSettings::setCurrent(m_saved); }

    std::unique_ptr<MapView> map;

private:
    QJsonObject m_saved = platform::BuildSettings::current().all();
};

} // namespace

TEST_F(MapViewTest, ATapReportsThePointUnderTheFinger)
{
    std::optional<Coordinate> tapped;
    QObject::connect(map.get(), &MapView::tapped, [&](const Coordinate &c) { tapped = c; });
    realinput::click(map.get(), QPoint(187, 300));
    ASSERT_TRUE(tapped);
    EXPECT_NEAR(tapped->latitude, 35.7, 1e-4);
    EXPECT_NEAR(tapped->longitude, 51.4, 1e-4);

    // East and south of the centre.
    realinput::click(map.get(), QPoint(300, 400));
    EXPECT_GT(tapped->longitude, 51.4);
    EXPECT_LT(tapped->latitude, 35.7);
    const QPointF drawn = map->pointFor(*tapped);
    EXPECT_NEAR(drawn.x(), 300, 0.5);
    EXPECT_NEAR(drawn.y(), 400, 0.5);
}

TEST_F(MapViewTest, ADragPansTheMapAndIsNoTap)
{
    int taps = 0;
    QObject::connect(map.get(), &MapView::tapped, [&](const Coordinate &) { ++taps; });
    realinput::drag(map.get(), QPoint(200, 300), QPoint(100, 300));
    EXPECT_EQ(taps, 0);
    // The map moved with the finger: the camera is now east of where it was.
    EXPECT_GT(map->cameraCentre().longitude, 51.4);
    EXPECT_NEAR(map->cameraCentre().latitude, 35.7, 1e-6);
}

TEST_F(MapViewTest, TheWheelZoomsAroundThePointUnderIt)
{
    const QPoint at(300, 200);
    const Coordinate before = map->coordinateAt(at);
    realinput::wheel(map.get(), at, QPoint(0, 240));
    EXPECT_DOUBLE_EQ(map->zoom(), 16);
    const Coordinate after = map->coordinateAt(at);
    EXPECT_NEAR(after.latitude, before.latitude, 1e-6);
    EXPECT_NEAR(after.longitude, before.longitude, 1e-6);
    for (int i = 0; i < 40; ++i)
        realinput::wheel(map.get(), at, QPoint(0, -120));
    EXPECT_DOUBLE_EQ(map->zoom(), MapView::MinZoom);
}

TEST(MapViewTiles, TheTileAddressFollowsTheTemplate)
{
    EXPECT_EQ(MapView::tileAddress("https://tiles.example/{z}/{x}/{y}.png", 15, 21068, 12990),
              "https://tiles.example/15/21068/12990.png");
    EXPECT_EQ(MapView::tileAddress("", 1, 2, 3), "");
}
