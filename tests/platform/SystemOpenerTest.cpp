#include <platform/Log.h>
#include <platform/SystemOpener.h>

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
