/*
 * Checks the location service with a fake position source. Fixes are reported only between start
 * and stop. A source factory that gives no source makes the service report unavailable, with a
 * reason, and stay stopped.
 */
#include "support/FakePositionSource.h"

#include <platform/LocationService.h>

#include <gtest/gtest.h>

using platform::Coordinate;
using platform::LocationService;

TEST(LocationService, ReportsEveryFixWhileItRuns)
{
    FakePositionSource::Scope fake;
    LocationService service;
    std::vector<std::pair<double, double>> fixes;
    QObject::connect(&service, &LocationService::positionUpdated,
                     [&](const Coordinate &c) { fixes.emplace_back(c.latitude, c.longitude); });
    service.start();
    ASSERT_TRUE(FakePositionSource::last());
    FakePositionSource::last()->report(35.7, 51.4);
    FakePositionSource::last()->report(35.8, 51.5);
    service.stop();
    // Reported after stop, so it must not reach the list.
    FakePositionSource::last()->report(1, 2);
    EXPECT_EQ(fixes, (std::vector<std::pair<double, double>>{{35.7, 51.4}, {35.8, 51.5}}));
}

TEST(LocationService, AMachineWithoutAPositionSourceSaysSo)
{
    platform::LocationService::setSourceFactory([](QObject *) { return nullptr; });
    LocationService service;
    QString reason;
    QObject::connect(&service, &LocationService::unavailable,
                     [&](const QString &r) { reason = r; });
    service.start();
    // The factory is set on the class and persists, so it is reset before the checks for the tests
    // that follow.
    platform::LocationService::setSourceFactory({});
    EXPECT_FALSE(service.isRunning());
    EXPECT_EQ(reason, "This machine has no position source");
}
