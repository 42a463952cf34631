/*
 * Exercises HtmlView: loadFinished reports, pictures fetched from a local test server, refusal of
 * local files, resources, data addresses and scripts, links reported instead of followed, wheel
 * events handed on, font sizes without a unit, right-to-left layout, and wrapping of very long
 * words. ShownView holds a shown 300×400 view and counts its loadFinished reports. linkPoint,
 * inkColumns, blockWith and xOf map document text to positions in the drawn viewport, so tests can
 * click links and compare where text lands.
 */
#include <platform/HtmlView.h>
#include <platform/Log.h>
#include <platform/SystemOpener.h>

#include "FileOpenWatch.h"
#include "PictureServer.h"
#include "support/TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Where the text of the link is drawn in the view.
QPoint linkPoint(platform::HtmlView &view, const QString &href)
{
    // Walks every fragment of every block and stops at the first one whose anchor equals href. If
    // none matches it returns (-1,-1), which callers check with ASSERT_GE.
    QTextDocument *doc = view.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() == href) {
                QTextCursor cursor(doc);
                // One past the fragment's start, so the cursor rectangle sits on the link's text
                // rather than just before it.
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
        // The lambda captures this. The view is a member, so it is destroyed with the struct and
        // the connection cannot outlive it.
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
    // The first report comes from the text alone, before the pictures arrive.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.reports >= 1; }));
    const int before = shown.view.contentHeight();
    // Waits for every picture request to finish, then pumps so that reports sent after the last
    // picture are counted too.
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.view.pendingPictureCount() == 0; }));
    testsupport::pump(50);
    EXPECT_GE(shown.reports, 2) << "the text, then the pictures as they come";
    // Each picture is fetched exactly once, even though loading triggers more than one report.
    EXPECT_EQ(server.served("/red.png"), 1);
    EXPECT_EQ(server.served("/slow.png"), 1);
    // The first picture declares a height of 120, so the content is at least that tall once it is
    // in.
    EXPECT_GE(shown.view.contentHeight(), 120);
    EXPECT_GE(shown.view.contentHeight(), before);
}

TEST(HtmlView, NeverReadsFilesOrFollowsLinks)
{
    // A tall picture that would show if it were read, as a file, by a relative name (in the
    // current folder), as a resource and as a "data:" address.
    QTemporaryDir dir;
    // Loaded by any route, this 400-pixel picture would push the content well past the 150-pixel
    // limit checked below.
    const QImage tall(40, 400, QImage::Format_RGB32);
    ASSERT_TRUE(tall.save(dir.filePath("secret.png")));
    // Restores the working folder when the test returns, including an early return from a failed
    // ASSERT.
    struct Back
    {
        QString folder = QDir::currentPath();
        ~Back() { QDir::setCurrent(folder); }
    } back;
    QDir::setCurrent(dir.path());
    platformtest::FileOpenWatch watch(dir.filePath("secret.png"));
    ASSERT_TRUE(watch.isWatching());
    // These record log lines and system-open calls, so the test can inspect them afterwards.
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
    // Drawing the view as well means pictures requested at paint time are caught by the checks
    // that follow.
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
    // Both the web link and the file link are clicked; each must be reported through
    // linkActivated, never followed inside the view.
    for (const QString &href :
         {QStringLiteral("https://shop.test/a"), QStringLiteral("file:///etc/passwd")}) {
        const QPoint at = linkPoint(shown.view, href);
        ASSERT_GE(at.x(), 0) << href.toStdString();
        QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, at);
    }
    ASSERT_EQ(tapped.size(), 2);
    EXPECT_EQ(shown.view.document()->toPlainText().left(3), shown.view.toPlainText().left(3))
        << "the view stays on its text";
    // Only the https address is opened; the file address is refused, so exactly one opening is
    // recorded.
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
    // An angle delta of -120 is one wheel notch downwards.
    QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    // Left unaccepted, the event goes on to the view's parent.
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
    // A bare 30 must lay out exactly like 30pt, and taller than 30px.
    EXPECT_EQ(heightOf("30"), heightOf("30pt"));
    EXPECT_GT(heightOf("30"), heightOf("30px"));
}

namespace {

// The leftmost and rightmost columns of ink in the rows of the block, in the view.
std::pair<int, int> inkColumns(platform::HtmlView &view, const QTextBlock &block)
{
    // The top-left pixel stands for the background. The block's rows come from document
    // coordinates, so the view is assumed to be scrolled to the top.
    const QImage image = view.viewport()->grab().toImage();
    const QRectF rows = view.document()->documentLayout()->blockBoundingRect(block);
    const QColor background = image.pixelColor(0, 0);
    int left = image.width();
    int right = -1;
    for (int y = int(rows.top()); y < int(rows.bottom()) && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

QTextBlock blockWith(platform::HtmlView &view, const QString &text)
{
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text))
            return block;
    }
    // An invalid block means no block contains the text; callers assert on isValid.
    return {};
}

// Where the view draws the character at that index of the block's text.
int xOf(platform::HtmlView &view, const QTextBlock &block, const QString &part)
{
    QTextCursor cursor(block);
    // Places the cursor just after the first character of part's first occurrence. If part is
    // missing, indexOf gives -1 and the cursor lands at the block's start.
    cursor.setPosition(block.position() + int(block.text().indexOf(part)) + 1);
    return view.cursorRect(cursor).center().x();
}

} // namespace

TEST(HtmlView, LaysOutRightToLeftAndHonoursTheTextsThatAskForLeftToRight)
{
    ShownView shown;
    shown.view.loadHtmlString(
        QStringLiteral("<html><head><style type=\"text/css\">body { direction: rtl; margin: 0; }"
                       " .en { direction: ltr; }</style></head><body>"
                       "<p>هدفون بی‌سیم مدل H3 با حذف نویز</p>"
                       "<ul><li>باتری سی ساعته</li></ul>"
                       "<p dir=\"ltr\">Model H3</p>"
                       "<p style=\"color: black; direction: ltr\">Bluetooth 5.3</p>"
                       "<p class=\"en\">Noise cancelling</p>"
                       "</body></html>"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.reports >= 1; }));
    // Viewport width, the reference for the edge checks below.
    const int width = shown.view.viewport()->width();

    const QTextBlock persian = blockWith(shown.view, QStringLiteral("هدفون"));
    ASSERT_TRUE(persian.isValid());
    const auto [pLeft, pRight] = inkColumns(shown.view, persian);
    // Persian text must reach the right edge and stay clear of the left edge.
    EXPECT_GT(pRight, width - 8) << "against the right edge";
    EXPECT_GT(pLeft, 8);
    // Read from the right: «مدل», then «H3», then «با».
    EXPECT_GT(xOf(shown.view, persian, QStringLiteral("مدل")),
              xOf(shown.view, persian, QStringLiteral("H3")));
    EXPECT_GT(xOf(shown.view, persian, QStringLiteral("H3")),
              xOf(shown.view, persian, QStringLiteral("با ")));

    const QTextBlock item = blockWith(shown.view, QStringLiteral("باتری"));
    ASSERT_TRUE(item.isValid());
    const auto [iLeft, iRight] = inkColumns(shown.view, item);
    const int textStart = xOf(shown.view, item, QStringLiteral("باتری"));
    // In a right-to-left list the bullet is drawn to the right of where the item's text starts.
    EXPECT_GT(iRight, textStart + 4) << "the bullet stands at the right of the item";
    EXPECT_GT(iLeft, width / 3);

    // A dir attribute, an inline style and a class each make a paragraph left-to-right, aligned to
    // the left edge.
    for (const QString &text : {QStringLiteral("Model H3"), QStringLiteral("Bluetooth 5.3"),
                                QStringLiteral("Noise cancelling")}) {
        const QTextBlock latin = blockWith(shown.view, text);
        ASSERT_TRUE(latin.isValid()) << text.toStdString();
        const auto [left, right] = inkColumns(shown.view, latin);
        EXPECT_LT(left, 8) << text.toStdString() << ": against the left edge";
        EXPECT_LT(right, width * 2 / 3) << text.toStdString();
    }
}

TEST(HtmlView, AWordLongerThanTheLineWrapsAnywhereAndNeverWidensTheView)
{
    QWidget column;
    auto *layout = new QVBoxLayout(&column);
    auto *view = new platform::HtmlView;
    layout->addWidget(view);
    column.resize(375, 667);
    column.show();
    int reports = 0;
    QObject::connect(view, &platform::HtmlView::loadFinished, [&] { ++reports; });
    // 3000 copies of one letter with no spaces, once in Persian and once in Latin, so the line can
    // only wrap inside the word.
    for (const QChar letter : {QChar(u'ب'), QChar(u'a')}) {
        reports = 0;
        view->loadHtmlString(QStringLiteral("<p>%1</p>").arg(QString(3000, letter)));
        ASSERT_TRUE(testsupport::waitUntil([&] { return reports >= 1; }));
        // The document may be at most one pixel wider than the viewport.
        EXPECT_LE(view->document()->size().width(), view->viewport()->width() + 1);
        // The text must wrap onto more than ten lines rather than run off sideways.
        EXPECT_GT(view->contentHeight(), 10 * view->fontMetrics().lineSpacing()) << "wrapped";
        // The view must not force the column wider than its 375 pixels.
        EXPECT_LE(column.minimumSizeHint().width(), 375);
        EXPECT_EQ(column.width(), 375);
    }
}
