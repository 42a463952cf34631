/*
 * Opens the downloads screen with a product record and checks the listed file names, the empty
 * text, and which taps reach the system opener. Recorders catch the addresses opened and the
 * toasts shown. Each test creates them just before the taps it means to observe. The file helper
 * builds one download entry from a name and an address, and the tests feed these through
 * shopProduct's overrides.
 */
#include "CatalogScreenFixture.h"

#include <catalog/CellDownload.h>
#include <catalog/VCDownload.h>

#include <platform/SystemOpener.h>
#include <platform/Toast.h>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class VCDownloadTest : public CatalogScreenTest
{
protected:
    VCDownload *openDownloads(const ObjProduct &product)
    {
        return open<VCDownload>("VCDownload", [&](VCDownload *screen) {
            // The product is handed in as a property before the screen appears, the way the order
            // detail passes it.
            screen->setProperty("prd", QVariant::fromValue(product));
        });
    }

    // Reads names only from visible cells, so rows scrolled out of view are not listed.
    static QStringList names(VCDownload *screen)
    {
        QStringList out;
        for (platform::CollectionViewCell *cell : screen->table_v()->visibleCells())
            out.append(static_cast<CellDownload *>(cell)->lbl_name()->text());
        return out;
    }
};

QJsonObject file(const QString &name, const QString &address)
{
    // A download entry holds the keys "name" and "file".
    return {{"name", name}, {"file", address}};
}

} // namespace

TEST_F(VCDownloadTest, TheFilesOfTheOrderedProductAreListedByNameAndOpenInTheBrowser)
{
    // An ordered gift card as the order detail hands it over: the shop's own record.
    VCDownload *screen = openDownloads(shopProduct(159));
    EXPECT_EQ(names(screen), QStringList({"کارت هدیه یک میلیون تومانی", "راهنمای استفاده"}));
    // An empty string means the state band shows no text.
    EXPECT_EQ(loadStateText(screen), QString());

    platform::OpenedAddressRecorder opened;
    // Row 1 is the second file, the guide. Its expected address is the shop's base address plus
    // its media path.
    tap(screen->table_v()->cellForRow(1));
    ASSERT_EQ(opened.entries().size(), 1u);
    EXPECT_EQ(opened.entries()[0].url.toString(), shop().baseUrl() + "/media/voucher-guide.png");
}

TEST_F(VCDownloadTest, ThreeFilesShowInTheRecordsOrder)
{
    VCDownload *screen = openDownloads(
        shopProduct(158, {{"downloads", QJsonArray{file("سوم", "https://shop.example/c.pdf"),
                                                   file("اول", "https://shop.example/a.pdf"),
                                                   file("دوم", "http://shop.example/b.pdf")}}}));
    // The list keeps the array's order rather than sorting by name, and shows http and https
    // entries alike.
    EXPECT_EQ(names(screen), QStringList({"سوم", "اول", "دوم"}));
}

TEST_F(VCDownloadTest, AProductWithoutFilesShowsAnEmptyListAndSaysSo)
{
    // An empty array and a null value both count as no files.
    for (const QJsonValue &downloads : {QJsonValue(QJsonArray()), QJsonValue(QJsonValue::Null)}) {
        VCDownload *screen = openDownloads(shopProduct(101, {{"downloads", downloads}}));
        EXPECT_EQ(screen->table_v()->numberOfRows(), 0);
        EXPECT_EQ(loadStateText(screen), "فایلی برای دانلود نیست");
    }
}

TEST_F(VCDownloadTest, OnlyWebAddressesAreOpened)
{
    // Each of these must be refused: schemes other than web ones, an empty address, and text that
    // is not an address at all.
    const QStringList refused{"file:///etc/passwd",
                              "javascript:alert(1)",
                              "tel:02188776655",
                              "ftp://shop.example/a.zip",
                              "",
                              "نشانی خراب"};
    QJsonArray files;
    for (const QString &address : refused)
        files.append(file(QStringLiteral("فایل"), address));
    files.append(file(QStringLiteral("کاتالوگ"), "https://shop.example/کاتالوگ 1.pdf"));
    VCDownload *screen = openDownloads(shopProduct(158, {{"downloads", files}}));

    platform::OpenedAddressRecorder opened;
    platform::ToastRecorder toasts;
    for (int row = 0; row < refused.size(); ++row) {
        // Each row is scrolled into view before it is tapped, so it is on screen when the tap
        // lands.
        screen->table_v()->scrollToRow(row);
        tap(screen->table_v()->cellForRow(row));
    }
    EXPECT_TRUE(opened.entries().empty());
    // Every refused tap shows one toast, nothing is opened, and the screen stays on top.
    ASSERT_EQ(toasts.entries().size(), size_t(refused.size()));
    EXPECT_EQ(toasts.entries()[0].text,
              QStringLiteral(
                  "نشانی این فایل معتبر نیست و باز نمی‌شود"));
    EXPECT_EQ(top(), screen);

    // An address with letters a browser escapes opens escaped.
    screen->table_v()->scrollToRow(int(refused.size()));
    tap(screen->table_v()->cellForRow(int(refused.size())));
    ASSERT_EQ(opened.entries().size(), 1u);
    // FullyEncoded shows the letters as percent-escaped UTF-8 and the space as %20.
    EXPECT_EQ(opened.entries()[0].url.toString(QUrl::FullyEncoded),
              "https://shop.example/%DA%A9%D8%A7%D8%AA%D8%A7%D9%84%D9%88%DA%AF%201.pdf");
}
