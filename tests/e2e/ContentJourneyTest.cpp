// A customer reads the shop's content: from the main page's post row into a post, follows a
// link of the post (it opens outside the app), opens a shop page inside the app from the side
// menu, and scans the QR picture of a product to land on its product page.
#include "JourneyFixture.h"
#include "home/MainPageFixture.h"

#include <support/RealInput.h>

#include <app/WebScreenRegistry.h>
#include <home/VCRightMenu.h>
#include <home/blocks/CVPostList.h>
#include <home/web/VCPostShow.h>
#include <home/web/VCWebView.h>

#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>
#include <platform/QrScanner.h>
#include <platform/SystemOpener.h>
#include <platform/TableView.h>
#include <platform/WebView.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWheelEvent>

using mainpagetest::demoDocument;
using testsupport::waitUntil;

namespace {

class ContentJourney : public mainpagetest::MainPageTest
{
protected:
    void SetUp() override
    {
        app::registerWebScreens();
        mainpagetest::MainPageTest::SetUp();
        QJsonObject settings = platform::BuildSettings::current().all();
        settings.insert("MODULES", QJsonObject{{"velmora_qr", true}});
        platform::BuildSettings::setCurrent(settings);
    }

    // Turns the wheel over the main page until the widget is in view.
    void scrollTo(QWidget *widget)
    {
        QScrollArea *area = page()->linearLayoutView()->scrollArea();
        QWidget *viewport = area->viewport();
        for (int turn = 0; turn < 200; ++turn) {
            const QRect shown(widget->mapTo(viewport, QPoint()), widget->size());
            if (viewport->rect().contains(shown))
                return;
            const QPoint at = viewport->rect().center();
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            testsupport::pump(5);
        }
    }

    // Where a link of the shown body is, read from the page's layout.
    static QPoint linkCentre(platform::WebView *view, const QString &hrefPart)
    {
        QPoint centre(-1, -1);
        bool done = false;
        view->engineView()->page()->runJavaScript(
            QStringLiteral("(function(){var a=[...document.links].find(l=>l.href.includes('%1'));"
                           "if(!a)return null;var r=a.getBoundingClientRect();"
                           "return [r.left+r.width/2,r.top+r.height/2];})()")
                .arg(hrefPart),
            QWebEngineScript::ApplicationWorld, [&](const QVariant &result) {
                const QVariantList xy = result.toList();
                if (xy.size() == 2)
                    centre = QPoint(int(xy[0].toDouble()), int(xy[1].toDouble()));
                done = true;
            });
        waitUntil([&] { return done; });
        return centre;
    }
};

} // namespace

TEST_F(ContentJourney, PostRowPostLinkShopPageAndAScannedProduct)
{
    VCMainPage *main = start(demoDocument());
    ASSERT_NE(main, nullptr);

    // The post row of the buying guide, further down the main page.
    CVPostList *guide = nullptr;
    for (QWidget *view : main->linearLayoutView()->views()) {
        auto *block = qobject_cast<CVPostList *>(view);
        if (block && block->layout() == CVPostList::RowLayout)
            guide = block;
    }
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(waitUntil([&] { return guide->arr().size() == 3; }));
    scrollTo(guide);
    platform::CollectionViewCell *cell = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cell = guide->collectionV()->cellForItem(2)); }));

    // The post on choosing a phone, with its links.
    realinput::tapInView(cell);
    auto *post = qobject_cast<VCPostShow *>(openedScreen());
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->title(), QStringLiteral("چطور گوشی مناسب خودمان را انتخاب کنیم؟"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return post->linearLayoutView() &&
                   post->linearLayoutView()->views().contains(post->webview());
        },
        30000));

    // Its link to the shop's terms opens outside the app.
    platform::OpenedAddressRecorder opened;
    const QPoint link = linkCentre(post->webview(), QStringLiteral("page_id=3"));
    ASSERT_GE(link.y(), 0);
    post->linearLayoutView()->scrollArea()->ensureVisible(0, link.y() + post->webview()->y(), 0,
                                                          60);
    realinput::tap(post->webview()->inputWidget(), link);
    ASSERT_TRUE(waitUntil([&] { return !opened.entries().empty(); }));
    EXPECT_EQ(opened.entries()[0].url, QUrl(shop().baseUrl() + "/?page_id=3"));
    EXPECT_EQ(openedScreen(), post);

    // Back on the main page, the left menu opens the same terms page inside the app.
    navigation()->popViewController();
    VCRightMenu *left = journeytest::openSideMenu(main, false);
    ASSERT_NE(left, nullptr);
    journeytest::tapMenuRow(left, QStringLiteral("قوانین و مقررات"));
    auto *web = qobject_cast<VCWebView *>(openedScreen());
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return web->title() == QStringLiteral("قوانین و مقررات"); }, 30000));
    navigation()->popViewController();

    // The right menu's scan item, a QR picture from a file, and the product it names.
    VCRightMenu *right = journeytest::openSideMenu(main);
    ASSERT_NE(right, nullptr);
    journeytest::tapMenuRow(right, QStringLiteral("اسکن کد QR"));
    auto *scanner = qobject_cast<platform::QrScanner *>(openedScreen());
    ASSERT_NE(scanner, nullptr);
    EXPECT_EQ(scanner->message(),
              QStringLiteral("دوربینی در دسترس نیست. می‌توانید "
                             "تصویر کد QR را از یک فایل باز کنید."));

    QTest::mouseClick(scanner->pictureButton(), Qt::LeftButton);
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = scanner->findChild<QFileDialog *>();
        return dialog && dialog->isVisible();
    }));
    // In the pictures' folder the customer types the picture's name and presses Enter.
    dialog->setDirectory(QStringLiteral(DEMO_SHOP_MEDIA_DIR));
    auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            if (list->model()->index(row, 0, list->rootIndex()).data().toString() ==
                QLatin1String("qr-product.png"))
                return true;
        }
        return false;
    }));
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    realinput::tap(name);
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClicks(name, QStringLiteral("qr-product.png"));
    QTest::keyClick(name->window()->windowHandle(), Qt::Key_Return);

    ASSERT_TRUE(waitUntil([&] { return openedScreen() != scanner; }));
    platform::ViewController *product = openedScreen();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->storyboardIdentifier(), QStringLiteral("VCShowProduct"));
    EXPECT_EQ(product->property("pid").toString(), QStringLiteral("101"));
}
