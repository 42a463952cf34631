#pragma once

// What every journey does as a customer: taps, typing, waiting for the screen a tap opens, and
// the navigation bar's buttons, on top of the main page fixture.
#include "home/MainPageFixture.h"

#include <platform/BarButtonItem.h>
#include <platform/NavigationBar.h>

#include <QTest>
#include <QToolButton>

namespace journeytest {

inline void tap(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    testsupport::pump(1);
}

// Persian text as the key events a Persian keyboard gives.
inline void type(QWidget *field, const QString &text)
{
    tap(field);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class JourneyTest : public mainpagetest::MainPageTest
{
protected:
    // The screen on top once it is there.
    template <typename Screen> Screen *opened()
    {
        Screen *screen = nullptr;
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return (screen = qobject_cast<Screen *>(openedScreen()));
        })) << Screen::staticMetaObject.className();
        return screen;
    }

    // Taps the bar's button of the item.
    void tapBarButton(platform::BarButtonItem *item)
    {
        for (QToolButton *button : navigation()->navigationBar()->findChildren<QToolButton *>()) {
            if (button->isVisible() && button->text() == item->text()) {
                tap(button);
                return;
            }
        }
        ADD_FAILURE() << "no bar button for the item";
    }
};

} // namespace journeytest
