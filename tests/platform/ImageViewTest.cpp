/*
 * Tests the image widget against a local picture server and a temporary disk cache. It covers: the
 * placeholder staying until a real picture arrives; addresses that cannot be loaded; decoding at
 * the widget's own size in device pixels; deferring fetches until a view is scrolled near; and
 * ignoring a late reply for a view that was given a newer address. Views are children of one shown
 * window, so each is deleted with the fixture.
 */
#include "PictureServer.h"

#include <platform/ImageLoader.h>
#include <platform/ImageView.h>

#include <support/TestSupport.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform;
using platformtest::PictureServer;

namespace {

class ImageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loader is shared by the whole process, so each test gives it a fresh disk cache
        // folder.
        ImageLoader::instance().setDiskCacheDirectory(folder.path());
        // A phone-sized window: 375 wide, 667 high.
        window.resize(375, 667);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A view of the given size shown in the window.
    ImageView *shownView(const QSize &size = QSize(100, 100))
    {
        // Parented to the window, so it lives until the fixture ends and is deleted with it.
        auto *view = new ImageView(&window);
        view->resize(size);
        view->show();
        return view;
    }

    // Waits until the loader has answered everyone who asked for the address so far: a later
    // load of the same address joins the same transfer and is answered after them.
    static void settle(const QUrl &address)
    {
        bool answered = false;
        QObject context;
        // Relies on the loader answering callers for one address in the order they asked. When
        // this callback runs, the view's earlier request has been answered too.
        ImageLoader::instance().load(address, &context, [&](const QImage &) { answered = true; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return answered; }));
    }

    static QImage placeholder()
    {
        const QImage image(QStringLiteral(":/placeholder.png"));
        EXPECT_FALSE(image.isNull());
        return image;
    }

    QTemporaryDir folder;
    PictureServer server;
    QWidget window;
};

} // namespace

TEST_F(ImageViewTest, ShowsThePictureOnlyWhenTheReplyIsAPicture)
{
    struct Case
    {
        QString path;
        bool picture;
    };
    const Case cases[] = {{QStringLiteral("/red.png"), true},
                          {QStringLiteral("/text"), false},
                          {QStringLiteral("/missing.png"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ImageView *view = shownView();
        view->setImage(server.url(c.path));
        // The placeholder is shown as soon as an address is set, before any reply.
        EXPECT_TRUE(view->isShowingPlaceholder());
        EXPECT_EQ(view->image(), placeholder());

        settle(server.url(c.path));

        // A missing file and a text reply both leave the placeholder, just as a loaded picture
        // replaces it.
        EXPECT_EQ(view->isShowingPlaceholder(), !c.picture);
        if (c.picture)
            EXPECT_EQ(view->image().pixelColor(0, 0), QColor(Qt::red));
        else
            EXPECT_EQ(view->image(), placeholder());
    }
}

TEST_F(ImageViewTest, AddressThatCannotBeLoadedKeepsThePlaceholder)
{
    for (const QUrl &address :
         {QUrl(), QUrl(QStringLiteral("NULL")), QUrl(QStringLiteral("javascript:alert(1)")),
          QUrl(QStringLiteral("qrc:/placeholder.png")),
          QUrl(QStringLiteral("file:///etc/hostname"))}) {
        SCOPED_TRACE(address.toString().toStdString());
        ImageView *view = shownView();
        view->setImage(address);
        // Nothing should arrive for these addresses. A short pump gives a wrongly started load
        // time to show.
        testsupport::pump(50);
        EXPECT_TRUE(view->isShowingPlaceholder());
        EXPECT_EQ(view->image(), placeholder());
    }
}

TEST_F(ImageViewTest, ThePictureIsDecodedAtTheSizeShownAndTheViewKeepsItsSize)
{
    // The view sits in a layout, as in a cell: the 1600-pixel photo changes nothing of it.
    auto *cell = new QWidget(&window);
    auto *column = new QVBoxLayout(cell);
    auto *view = new ImageView;
    // Fills the whole view, so the decoded image must match the view's size exactly.
    view->setContentMode(ImageView::ContentMode::ScaleToFill);
    column->addWidget(view, 1);
    column->addWidget(new QLabel(QStringLiteral("عنوان")));
    // The cell is 180x175. The label takes its height and the view stretches into what is left.
    cell->setGeometry(0, 0, 180, 175);
    cell->show();
    view->setImage(server.url(QStringLiteral("/photo.jpg")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !view->isShowingPlaceholder(); }));
    const QSize shown = view->size();

    testsupport::pump(50);
    // Placing the large photo must not feed a new size hint back into the layout.
    EXPECT_EQ(view->size(), shown);
    // Decoded in device pixels. At a ratio of 2, a 180-point-wide view gets a 360-pixel-wide
    // image.
    EXPECT_EQ(view->image().size(), shown * view->devicePixelRatioF());

    cell->resize(120, 175); // a new size is decoded again
    // Waits on the width, because only the cell's width changed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view->image().width() != shown.width(); }));
    EXPECT_EQ(view->image().size(), view->size() * view->devicePixelRatioF());
    // The second size is decoded from the disk copy, not fetched again.
    EXPECT_EQ(server.served(QStringLiteral("/photo.jpg")), 1);
}

TEST_F(ImageViewTest, APictureFarBelowTheFoldIsFetchedOnlyWhenScrolledNear)
{
    auto *area = new QScrollArea(&window);
    area->setGeometry(window.rect());
    auto *page = new QWidget;
    // A page 6000 high, in a window 667 high, puts the second view far out of sight.
    page->resize(375, 6000);
    auto *top = new ImageView(page);
    top->setGeometry(0, 100, 375, 200);
    auto *far = new ImageView(page);
    far->setGeometry(0, 5000, 375, 200);
    area->setWidget(page);
    area->show();
    top->setImage(server.url(QStringLiteral("/red.png")));
    far->setImage(server.url(QStringLiteral("/blue.png")));

    ASSERT_TRUE(testsupport::waitUntil([&] { return !top->isShowingPlaceholder(); }));
    testsupport::pump(50);
    EXPECT_FALSE(far->isLoadRequested());
    // Deferral is checked both on the view and at the server, which saw no request.
    EXPECT_EQ(server.served(QStringLiteral("/blue.png")), 0);

    // The customer pages down until the picture is about a screen away.
    area->setFocus();
    // Pages down while the view is more than two viewport heights below the top of the visible
    // area. With a viewport 667 high, that is until the scroll value reaches 5000 - 1334 = 3666.
    // The load must not be requested before that.
    while (area->verticalScrollBar()->value() + 2 * area->viewport()->height() < far->y()) {
        EXPECT_FALSE(far->isLoadRequested());
        QTest::keyClick(area, Qt::Key_PageDown);
        testsupport::pump();
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return !far->isShowingPlaceholder(); }));
    EXPECT_EQ(far->image().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ImageViewTest, ALateReplyForAReusedViewLeavesTheNewerPicture)
{
    ImageView *view = shownView();
    const QUrl blue = server.url(QStringLiteral("/blue.png"));
    view->setImage(blue);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !view->isShowingPlaceholder(); }));

    view->setImage(server.url(QStringLiteral("/slow.png")));
    // Blue is in the memory cache, so it shows at once while the slow reply is still on its way.
    view->setImage(blue); // from the memory cache, at once
    EXPECT_EQ(view->image().pixelColor(0, 0), QColor(Qt::blue));

    // Waits until the slow reply has reached every caller, the reused view included.
    settle(server.url(QStringLiteral("/slow.png")));
    EXPECT_EQ(server.served(QStringLiteral("/slow.png")), 1);
    // The late reply for the older address must not overwrite the newer picture.
    EXPECT_EQ(view->image().pixelColor(0, 0), QColor(Qt::blue));
}
