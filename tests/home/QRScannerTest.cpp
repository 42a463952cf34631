/*
 * Checks how the QR scanner turns scanned text into an action and how it behaves once opened from
 * the right menu. The table-driven ScannedTexts suite feeds strings straight to
 * QRScanner::targetOf and compares the kind, value and notice it returns. QRScannerTest builds the
 * page through openScanner and then feeds picture files to the open scanner. Those tests check
 * which screen ends up on top, which toasts appear and whether scanning continues.
 */
#include "MainPageFixture.h"
#include "e2e/JourneyFixture.h"
#include "support/RealInput.h"

#include <home/QRScanner.h>
#include <home/VCRightMenu.h>

#include <platform/BuildSettings.h>
#include <platform/QrScanner.h>
#include <platform/TableView.h>
#include <platform/Toast.h>

#include <QImage>

using mainpagetest::demoDocument;
using mainpagetest::menu;
using mainpagetest::menuItem;

namespace {

QImage qrPicture(const char *name)
{
    // DEMO_SHOP_MEDIA_DIR is a string literal joined at compile time with "/". If the file is
    // missing or unreadable, QImage gives a null image.
    return QImage(QStringLiteral(DEMO_SHOP_MEDIA_DIR "/") + QLatin1String(name));
}

// One table row. name labels the row in test output. text and value may hold {{SHOP}}, which is
// replaced with the running shop's base URL before use.
struct ScannedText
{
    const char *name;
    QString text;
    QRScanner::Target::Kind kind;
    QString value;
};
// Lets googletest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const ScannedText &scanned, std::ostream *os)
{
    *os << scanned.name;
}

// The shop's own host is the demo shop's, whatever its port.
class ScannedTexts : public testsupport::ShopTest,
                     public ::testing::WithParamInterface<ScannedText>
{
};

// The main page with the QR module on and a right menu holding the scan item.
class QRScannerTest : public mainpagetest::MainPageTest
{
protected:
    // Turns the velmora_qr module on in the build settings and makes the first menu a single item
    // of kind 20. Only then does it call start(doc), which builds the page from that document. It
    // then opens the side menu and taps that row. The result is nullptr if no right menu opened or
    // if the top screen is not a QrScanner.
    platform::QrScanner *openScanner()
    {
        QJsonObject settings = platform::BuildSettings::current().all();
        settings.insert("MODULES", QJsonObject{{"velmora_qr", true}});
        platform::BuildSettings::setCurrent(settings);
        QJsonObject doc = demoDocument();
        QJsonArray menus = doc.value("menu").toArray();
        menus.replace(0, menu("1", QJsonArray{menuItem(20, QStringLiteral("اسکن کد QR"))}));
        doc.insert("menu", menus);
        start(doc);
        VCRightMenu *right = journeytest::openSideMenu(page());
        EXPECT_NE(right, nullptr);
        // EXPECT_NE only records the failure, so this return keeps tapMenuRow from running on a
        // null menu.
        if (!right)
            return nullptr;
        journeytest::tapMenuRow(right, QStringLiteral("اسکن کد QR"));
        return qobject_cast<platform::QrScanner *>(openedScreen());
    }
};

} // namespace

// Both the input and the expected value get the real base URL, so the rows need not hard-code the
// shop's port.
TEST_P(ScannedTexts, AScannedTextOpensAProductOfThisShopAWebPageOrNothing)
{
    const ScannedText &scanned = GetParam();
    QString text = scanned.text;
    text.replace(QLatin1String("{{SHOP}}"), shop().baseUrl());
    const QRScanner::Target target = QRScanner::targetOf(text);
    EXPECT_EQ(target.kind, scanned.kind);
    QString value = scanned.value;
    value.replace(QLatin1String("{{SHOP}}"), shop().baseUrl());
    EXPECT_EQ(target.value, value);
    // A notice is present exactly when the text is refused, and empty for Product and WebPage.
    EXPECT_EQ(target.notice.isEmpty(), scanned.kind != QRScanner::Target::Kind::Refused);
}

using Kind = QRScanner::Target::Kind;
// Examples: "{{SHOP}}/?p=101" gives Product "101", and port 1 on the same host still gives Product
// "7". Refused cases include another host, the host appearing only in the path, "12abc", an extra
// add-to-cart parameter and a javascript: text. A page_id address keeps its whole URL as the
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, ScannedTexts,
    ::testing::Values(
        ScannedText{"product of this shop", "{{SHOP}}/?p=101", Kind::Product, "101"},
        ScannedText{"this shop on another port", "http://127.0.0.1:1/?p=7", Kind::Product, "7"},
        ScannedText{"product of another host", "https://another-shop.example/?p=101",
                    Kind::Refused, ""},
        ScannedText{"this host's name inside another's address",
                    "https://evil.example/127.0.0.1/?p=101", Kind::Refused, ""},
        ScannedText{"id that is no whole number", "{{SHOP}}/?p=12abc", Kind::Refused, ""},
        ScannedText{"more than the id", "{{SHOP}}/?p=12&add-to-cart=12", Kind::Refused, ""},
        ScannedText{"a page address", "{{SHOP}}/?page_id=2", Kind::WebPage, "{{SHOP}}/?page_id=2"},
        ScannedText{"garbage", "ستاره نو ✶ 42", Kind::Refused, ""},
        ScannedText{"a script", "javascript:alert(1)", Kind::Refused, ""}));

TEST_F(QRScannerTest, TheMenuItemPushesTheScannerWithItsTitle)
{
    platform::QrScanner *scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    EXPECT_EQ(scanner->title(), QStringLiteral("اسکن کد QR"));
    EXPECT_TRUE(scanner->isScanning());
}

// processFrame returns true once a code led somewhere. The product screen is pushed on top, and
// the scanner must stay directly beneath it, at index size() - 2.
TEST_F(QRScannerTest, AProductCodeOfThisShopOpensTheProductAboveTheScanner)
{
    platform::QrScanner *scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    EXPECT_TRUE(scanner->processFrame(qrPicture("qr-product.png")));
    platform::ViewController *product = openedScreen();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->storyboardIdentifier(), QStringLiteral("VCShowProduct"));
    EXPECT_EQ(product->property("pid").toString(), QStringLiteral("101"));
    const auto stack = navigation()->viewControllers();
    EXPECT_EQ(stack.at(stack.size() - 2), scanner);
}

TEST_F(QRScannerTest, APageCodeOpensTheInAppWebPage)
{
    platform::QrScanner *scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    scanner->processFrame(qrPicture("qr-page.png"));
    platform::ViewController *web = openedScreen();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->storyboardIdentifier(), QStringLiteral("VCWebView"));
    EXPECT_EQ(web->property("str_url").toString(),
              QStringLiteral("http://127.0.0.1:8088/?page_id=2"));
}

// Two frames of the same foreign code give one toast, and garbage gives a second, so exactly two
// entries are expected. After a refusal nothing is pushed and the scanner keeps scanning.
TEST_F(QRScannerTest, AnotherShopsProductOrGarbageIsRefusedWithANoticeAndTheScanGoesOn)
{
    platform::QrScanner *scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    platform::ToastRecorder toasts;
    scanner->processFrame(qrPicture("qr-other-host.png"));
    scanner->processFrame(qrPicture("qr-other-host.png")); // still in view: no second notice
    scanner->processFrame(qrPicture("qr-garbage.png"));
    ASSERT_EQ(toasts.entries().size(), 2u);
    EXPECT_EQ(toasts.entries()[0].text, QStringLiteral("این کد QR به محصولی از این فروشگاه اشاره "
                                                       "نمی‌کند."));
    EXPECT_EQ(toasts.entries()[1].text, QStringLiteral("این کد QR نشانی قابل باز کردنی ندارد."));
    EXPECT_EQ(openedScreen(), scanner);
    EXPECT_TRUE(scanner->isScanning());
}

TEST_F(QRScannerTest, APictureWithNoCodeSaysSo)
{
    platform::QrScanner *scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    QImage blank(320, 320, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString file = testsupport::testDataDir() + QStringLiteral("/blank.png");
    // Asserting the save keeps a failed write from passing as a picture without a code.
    ASSERT_TRUE(blank.save(file));
    EXPECT_FALSE(scanner->scanPictureFile(file));
    EXPECT_EQ(scanner->message(), QStringLiteral("در این تصویر کد QR پیدا نشد."));
    EXPECT_EQ(openedScreen(), scanner);
}

TEST_F(QRScannerTest, CancellingReturnsToTheMainPage)
{
    platform::QrScanner *scanner = openScanner();
    ASSERT_NE(scanner, nullptr);
    // The menu closed as its row opened the scanner: the page comes back as it was.
    EXPECT_FALSE(page()->isRightViewVisible());
    scanner->cancel();
    // Pumping the event loop lets the cancel's pop finish before the stack is checked. The page
    // must then be on top with both side views hidden.
    testsupport::pump(10);
    EXPECT_EQ(openedScreen(), nullptr);
    EXPECT_EQ(navigation()->topViewController(), page());
    EXPECT_FALSE(page()->isRightViewVisible());
    EXPECT_FALSE(page()->isLeftViewVisible());
}
