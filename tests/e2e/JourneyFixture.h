#pragma once

// What every journey does as a customer: taps, typing, waiting for the screen a tap opens, and
// the navigation bar's buttons, on top of the main page fixture.
#include "home/MainPageFixture.h"

#include <support/RealInput.h>

#include <home/VCRightMenu.h>

#include <platform/BarButtonItem.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/TableView.h>

#include <QTest>
#include <QToolButton>

namespace journeytest {

// A customer's tap through the window on a widget, scrolled into view first, that shows and
// is not covered.
inline void tap(QWidget *widget)
{
    realinput::tapInView(widget);
}

// Persian text as the key events a Persian keyboard gives.
inline void type(QWidget *field, const QString &text)
{
    tap(field);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Taps the button of a bar item in the navigation's bar (the button is named as the item is,
// or shows its text).
inline void tapBarButton(platform::NavigationController *navigation, platform::BarButtonItem *item)
{
    ASSERT_NE(navigation, nullptr);
    ASSERT_NE(item, nullptr);
    for (QToolButton *button : navigation->navigationBar()->findChildren<QToolButton *>()) {
        const bool its = item->objectName().isEmpty() ? button->text() == item->text()
                                                      : button->objectName() == item->objectName();
        if (button->isVisible() && its) {
            tap(button);
            return;
        }
    }
    ADD_FAILURE() << "no bar button for the item";
}

// Opens the main page's right (or left) side menu by its bar button; it stands still then.
inline VCRightMenu *openSideMenu(VCMainPage *page, bool right = true)
{
    if (!page) {
        ADD_FAILURE() << "no main page";
        return nullptr;
    }
    tapBarButton(page->navigationController(),
                 testsupport::child<platform::BarButtonItem>(page, right ? "R" : "L"));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return (right ? page->isRightViewVisible() : page->isLeftViewVisible()) &&
               !page->isSliding();
    }));
    return qobject_cast<VCRightMenu *>(right ? page->rightView() : page->leftView());
}

// Taps the row of an open side menu that has this title, scrolled into view first.
inline void tapMenuRow(VCRightMenu *menu, const QString &title)
{
    ASSERT_NE(menu, nullptr);
    int row = -1;
    for (int i = 0; i < menu->arr_items().size(); ++i) {
        if (menu->arr_items().at(i)["title"].toString() == title)
            row = i;
    }
    ASSERT_GE(row, 0) << title.toStdString();
    platform::TableView *table = menu->table_v();
    table->scrollToRow(row);
    QWidget *cell = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (cell = table->cellForRow(row)); }));
    tap(cell);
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
        journeytest::tapBarButton(navigation(), item);
    }
};

} // namespace journeytest
