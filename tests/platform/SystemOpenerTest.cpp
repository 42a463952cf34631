#include <platform/AlertView.h>
#include <platform/Log.h>
#include <platform/SystemOpener.h>
#include <platform/Toast.h>
#include <platform/Window.h>
#include <support/TestSupport.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(SystemOpener, OpensOnlyWebAddressesAndPhoneNumbersAndLogsWhatItRefuses)
{
    struct Case
    {
        const char *address;
        const char *opened; // nullptr: refused
    };
    const Case cases[] = {
        {"http://shop.example/?GET_orderpay&order_id=5",
         "http://shop.example/?GET_orderpay&order_id=5"},
        {"https://shop.example/help", "https://shop.example/help"},
        {"tel:02188776655", "tel:02188776655"},
        {"telprompt:0912%20123%204567", "tel:0912%20123%204567"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:shop@example.com", nullptr},
        {"shop.example/no-scheme", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        platform::OpenedAddressRecorder opened;
        platform::LogRecorder log;
        const QString address = QString::fromUtf8(c.address);
        const bool result = platform::SystemOpener::open(address);
        EXPECT_EQ(result, c.opened != nullptr) << c.address;
        if (c.opened) {
            ASSERT_EQ(opened.entries().size(), 1u) << c.address;
            EXPECT_EQ(opened.entries()[0].url.toString(QUrl::FullyEncoded),
                      QString::fromUtf8(c.opened));
            EXPECT_TRUE(log.entries().empty()) << c.address;
        } else {
            EXPECT_TRUE(opened.entries().empty()) << c.address;
            ASSERT_EQ(log.entries().size(), 1u) << c.address;
            EXPECT_TRUE(log.entries()[0].text.contains(address)) << c.address;
        }
    }
}

TEST(SystemOpener, WhenNothingOnTheSystemDialsTheCustomerGetsTheNumberToCopy)
{
    // The offscreen platform, like a desktop without a dialler, opens no tel: address.
    platform::Window window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    platform::AlertRecorder alerts;
    platform::ToastRecorder toasts;
    ASSERT_TRUE(platform::SystemOpener::open(QStringLiteral("telprompt:021%208877%206655")));

    platform::AlertView *alert = platform::AlertView::current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(),
              QStringLiteral(
                  "برنامه‌ای برای تماس روی این دستگاه نیست"));
    auto *number = alert->findChild<QLineEdit *>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), QStringLiteral("021 8877 6655"));
    EXPECT_TRUE(number->isReadOnly());
    EXPECT_TRUE(number->hasFocus());
    EXPECT_EQ(number->selectedText(), number->text()) << "ready to copy with the keyboard";
    // The number reads as it is written, its groups left to right in the right-to-left alert
    // (a line edit takes the direction of its text, and a number or an address has no
    // right-to-left letter to lead it).
    EXPECT_EQ(alert->layoutDirection(), Qt::RightToLeft);
    const QList<qreal> groups = testsupport::groupPositions(number, {"021", "8877", "6655"});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_LT(groups[0], groups[1]);
    EXPECT_LT(groups[1], groups[2]);
    number->selectAll();
    EXPECT_EQ(alert->buttonTitles(),
              (QStringList{QStringLiteral("کپی شماره"), QStringLiteral("بستن")}));

    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("021 8877 6655"));
    ASSERT_EQ(toasts.entries().size(), 1u);
    EXPECT_EQ(toasts.entries()[0].text, QStringLiteral("کپی شد"));
    EXPECT_EQ(platform::AlertView::current(), nullptr);
}

TEST(SystemOpener, AnAddressToCopyLeavesOutItsSecrets)
{
    // The offscreen platform, like a desktop without a browser, opens no web address.
    platform::Window window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    platform::AlertRecorder alerts;
    platform::LogRecorder log;
    ASSERT_TRUE(platform::SystemOpener::open(
        QStringLiteral("http://shop:hunter2@shop.example/?GET_orderpay&order_id=5"
                       "&order_key=wc_order_k1&api_key=YWxpJHBhc3M%3D&user_pass=x&lang=fa")));

    platform::AlertView *alert = platform::AlertView::current();
    ASSERT_NE(alert, nullptr);
    auto *address = alert->findChild<QLineEdit *>();
    ASSERT_NE(address, nullptr);
    const QString shown = QStringLiteral(
        "http://shop@shop.example/?GET_orderpay&order_id=5&order_key=wc_order_k1&lang=fa");
    EXPECT_EQ(address->text(), shown);
    EXPECT_EQ(alert->buttonTitles(),
              (QStringList{QStringLiteral("کپی نشانی"), QStringLiteral("بستن")}));
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    for (const platform::LogLine &line : log.entries()) {
        EXPECT_FALSE(line.text.contains(QStringLiteral("YWxpJHBhc3M"))) << line.text.toStdString();
        EXPECT_FALSE(line.text.contains(QStringLiteral("hunter2"))) << line.text.toStdString();
    }
}
