#include <platform/HtmlView.h>
#include <platform/Log.h>
#include <platform/SystemOpener.h>

#include "FileOpenWatch.h"
#include "PictureServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Where the text of the link is drawn in the view.
QPoint linkPoint(platform::HtmlView &view, const QString &href)
{
    QTextDocument *doc = view.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() == href) {
                QTextCursor cursor(doc);
                cursor.setPosition(it.fragment().position() + 1);
                return view.cursorRect(cursor).center();
            }
        }
    }
    return {-1, -1};
}

struct ShownView
{
    ShownView()
    {
        view.resize(300, 400);
        view.show();
        QObject::connect(&view, &platform::HtmlView::loadFinished, [this] { ++reports; });
    }
    platform::HtmlView view;
    int reports = 0;
};

} // namespace

TEST(HtmlView, ReportsEachFinishedLoadAndGrowsWithThePicturesItNames)
{
    platformtest::PictureServer server;
    ShownView shown;
    shown.view.loadHtmlString(
        QStringLiteral("<p>متن</p><img src=\"%1\" width=\"100\" "
                       "height=\"120\"><img src=\"%2\">")
            .arg(server.url("/red.png").toString(), server.url("/slow.png").toString()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.reports >= 1; }));
    const int before = shown.view.contentHeight();
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.view.pendingPictureCount() == 0; }));
    testsupport::pump(50);
    EXPECT_GE(shown.reports, 2) << "the text, then the pictures as they come";
    EXPECT_EQ(server.served("/red.png"), 1);
    EXPECT_EQ(server.served("/slow.png"), 1);
    EXPECT_GE(shown.view.contentHeight(), 120);
    EXPECT_GE(shown.view.contentHeight(), before);
}

TEST(HtmlView, NeverReadsFilesOrFollowsLinks)
{
    // A tall picture that would show if it were read, as a file, by a relative name (in the
    // current folder), as a resource and as a "data:" address.
    QTemporaryDir dir;
    const QImage tall(40, 400, QImage::Format_RGB32);
    ASSERT_TRUE(tall.save(dir.filePath("secret.png")));
    struct Back
    {
        QString folder = QDir::currentPath();
        ~Back() { QDir::setCurrent(folder); }
    } back;
    QDir::setCurrent(dir.path());
    platformtest::FileOpenWatch watch(dir.filePath("secret.png"));
    ASSERT_TRUE(watch.isWatching());
    platform::LogRecorder log;
    platform::OpenedAddressRecorder opened;
    ShownView shown;
    shown.view.loadHtmlString(
        QStringLiteral(
            "<p><img src=\"file://%1\"><img src=\"secret.png\"><img src=\"qrc:/placeholder.png\">"
            "<img src=\":/placeholder.png\"><img src=\"data:image/png;base64,%2\"></p>"
            "<p><a href=\"https://shop.test/a\">پیوند</a> <a href=\"file:///etc/passwd\">"
            "پرونده</a></p><script>document.write('x')</script>")
            .arg(dir.filePath("secret.png"),
                 QString::fromLatin1(platformtest::encoded(tall, "PNG").toBase64())));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.reports >= 1; }));
    const int height = shown.view.contentHeight();
    shown.view.grab(); // drawn as well as laid out
    EXPECT_LT(height, 150) << "no picture from a file, a resource or a data: address";
    EXPECT_FALSE(watch.opened()) << "a local file was opened";
    EXPECT_EQ(shown.view.pendingPictureCount(), 0);
    EXPECT_TRUE(std::any_of(log.entries().begin(), log.entries().end(), [](const auto &line) {
        return line.text.startsWith("Picture of a text refused") && line.text.contains("file://");
    }));
    EXPECT_FALSE(shown.view.toPlainText().contains("x")) << "scripts do not run";

    QList<QUrl> tapped;
    QObject::connect(&shown.view, &platform::HtmlView::linkActivated,
                     [&](const QUrl &address) { tapped.append(address); });
    for (const QString &href :
         {QStringLiteral("https://shop.test/a"), QStringLiteral("file:///etc/passwd")}) {
        const QPoint at = linkPoint(shown.view, href);
        ASSERT_GE(at.x(), 0) << href.toStdString();
        QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, at);
    }
    ASSERT_EQ(tapped.size(), 2);
    EXPECT_EQ(shown.view.document()->toPlainText().left(3), shown.view.toPlainText().left(3))
        << "the view stays on its text";
    EXPECT_TRUE(platform::HtmlView::openInSystemBrowser(tapped[0]));
    EXPECT_FALSE(platform::HtmlView::openInSystemBrowser(tapped[1]));
    ASSERT_EQ(opened.entries().size(), 1u);
    EXPECT_EQ(opened.entries().front().url, QUrl("https://shop.test/a"));
}

TEST(HtmlView, WithScrollingOffTheWheelGoesToThePageAround)
{
    ShownView shown;
    shown.view.loadHtmlString(QString("<p>خط</p>").repeated(100));
    testsupport::pump(10);
    QWidget *viewport = shown.view.viewport();
    QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    EXPECT_FALSE(event.isAccepted());
}

TEST(HtmlView, AFontSizeWithoutUnitIsReadAsPoints)
{
    const auto heightOf = [](const QString &size) {
        ShownView shown;
        shown.view.loadHtmlString("<html><head><style>body { font-size: " + size +
                                  "; }</style></head><body>متن</body></html>");
        return shown.view.contentHeight();
    };
    EXPECT_EQ(heightOf("30"), heightOf("30pt"));
    EXPECT_GT(heightOf("30"), heightOf("30px"));
}
