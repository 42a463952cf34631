/*
 * Tests the share sheet. Presenting it records one share entry with the given texts and addresses,
 * and it opens an alert whose message puts them one per line in the order given. A button copies
 * that message and closes the alert once the event loop has run, and Escape closes it too. The
 * second test checks that the sheet's buttons use the app's font face at 13 points or more, then
 * restores the face and the application font.
 */
#include <platform/AlertView.h>
#include <platform/Fonts.h>
#include <platform/ShareSheet.h>
#include <platform/Window.h>

#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(ShareSheet, OffersTextsAndAddressesInOrderAndCopiesThem)
{
    QWidget window;
    window.resize(375, 667);
    window.show();
    platform::ShareRecorder shared;
    // The 42 shows up in neither the recorded texts, the addresses nor the message, so only
    // strings and URLs are shared.
    platform::ShareSheet::present(
        &window, {QStringLiteral("گوشی X9"), QUrl("https://shop.test/?p=101"), 42});
    ASSERT_EQ(shared.entries().size(), 1u);
    EXPECT_EQ(shared.entries().front().texts, QStringList{"گوشی X9"});
    EXPECT_EQ(shared.entries().front().addresses, QList<QUrl>{QUrl("https://shop.test/?p=101")});

    platform::AlertView *sheet = platform::AlertView::current();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->message(), "گوشی X9\nhttps://shop.test/?p=101");
    EXPECT_EQ(sheet->buttonTitles(),
              (QStringList{QStringLiteral("کپی متن و نشانی"), QStringLiteral("کپی نشانی"),
                           QStringLiteral("بستن")}));
    // Finds the button by its title, because the order of findChildren is not the order of the
    // titles checked above.
    for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("کپی متن و نشانی"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), "گوشی X9\nhttps://shop.test/?p=101");
    // One pump lets any close that the click queued run before the check.
    testsupport::pump(1);
    EXPECT_EQ(platform::AlertView::current(), nullptr) << "a button closes the sheet";
}

TEST(ShareSheet, ReadsInTheAppsFaceAndEscapeClosesIt)
{
    platform::Window window;
    window.setRootViewController(new platform::ViewController);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QFont before = QApplication::font(); // the face becomes the application's
    platform::Fonts::setAppFontName(QStringLiteral("WebYekan"));
    platform::ShareSheet::present(&window, {QUrl("https://shop.test/?p=101")});
    platform::AlertView *sheet = platform::AlertView::current();
    ASSERT_NE(sheet, nullptr);
    for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
        EXPECT_EQ(button->font().family(), QStringLiteral("WebYekan"));
        EXPECT_GE(button->font().pointSize(), 13) << button->text().toStdString();
    }

    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    testsupport::pump(1);
    EXPECT_EQ(platform::AlertView::current(), nullptr);
    // Both the face and the application font are reset, or later tests would draw in this face.
    platform::Fonts::setAppFontName({});
    QApplication::setFont(before);
}
