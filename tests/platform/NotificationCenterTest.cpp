#include <platform/NotificationCenter.h>

#include <gtest/gtest.h>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, AnObserverThatIsGoneHearsNothing)
{
    auto &center = NotificationCenter::defaultCenter();
    int heard = 0;
    auto *screen = new QObject;
    center.addObserver(screen, "setting_updated", [&](const Notification &) { ++heard; });
    center.post("setting_updated");
    delete screen;
    center.post("setting_updated");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(center.observerCount("setting_updated"), 0);
}

TEST(NotificationCenter, AHandlerMayRemoveOrDestroyObserversWhilePosting)
{
    auto &center = NotificationCenter::defaultCenter();
    auto *first = new QObject;
    auto *second = new QObject;
    int secondHeard = 0;
    const int object = 0;
    const void *sender = nullptr;
    center.addObserver(first, "x", [&](const Notification &n) {
        sender = n.object;
        delete second; // the next observer goes while the post is running
        second = nullptr;
    });
    center.addObserver(second, "x", [&](const Notification &) { ++secondHeard; });
    center.post("x", &object);
    EXPECT_EQ(secondHeard, 0);
    EXPECT_EQ(sender, &object);
    center.removeObserver(first);
    EXPECT_EQ(center.observerCount("x"), 0);
    delete first;
}
