/*
 * Drives QrScanner inside a NavigationController on a shown Window, on a machine with no camera.
 * The fixture waits until the message leaves StartingText, because the kits load on a later turn,
 * and it records results and cancels through onResult and onCancel. Tests cover the static decode
 * on the demo pictures, a new screen painted in its starting state before the scan begins, and the
 * no-camera path where a picture is chosen through the real QFileDialog. Others cover a process
 * with no plug-ins, a scan that stops after its first code until start is called again, messages
 * for bad pictures, cancelling, and the dialog's language and fit.
 */
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/QrImage.h>
#include <platform/QrScanner.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include "web/FreshProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The QR pictures the build draws for the demo shop.
QString qrPicture(const char *name)
{
    // DEMO_SHOP_MEDIA_DIR is a string literal from the build, so the slash joins it by literal
    // concatenation.
    return QStringLiteral(DEMO_SHOP_MEDIA_DIR "/") + QLatin1String(name);
}

// The scanner in a navigation on a shown window; this machine has no camera.
class QrScannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The argument is the back caption; the cancel test finds the back button by this same
        // text.
        scanner = new QrScanner(QStringLiteral("بازگشت"));
        // Results and cancels are tallied on the fixture so each test can count how often each
        // callback fired.
        scanner->onResult = [this](const QString &text) { results.append(text); };
        scanner->onCancel = [this] { ++cancels; };
        window.setRootViewController(new NavigationController(scanner));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The kits are loaded on a later turn, after the screen is drawn.
        ASSERT_TRUE(testsupport::waitUntil(
            [this] { return scanner->message() != QrScanner::StartingText; }));
    }

    // Chooses a file in the picture dialog as the customer does.
    void choosePicture(const QString &path)
    {
        // The dialog appears asynchronously, so it is looked up by object name and polled until it
        // is visible.
        QTest::mouseClick(scanner->pictureButton(), Qt::LeftButton);
        QFileDialog *dialog = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            dialog = scanner->findChild<QFileDialog *>(QStringLiteral("pictureFileDialog"));
            return dialog && dialog->isVisible();
        }));
        // The file's name is typed in the dialog's name field; the Open button is pressed.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, path);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        QPushButton *open = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        // Open can stay disabled until the dialog has taken in the typed name, so it is polled
        // before the click.
        ASSERT_TRUE(testsupport::waitUntil([&] { return open->isEnabled(); }));
        QTest::mouseClick(open, Qt::LeftButton);
        // A few turns of the event loop let the scanner handle the chosen file before the test
        // reads its state.
        testsupport::pump(10);
    }

    Window window;
    QrScanner *scanner = nullptr;
    QStringList results;
    int cancels = 0;
};

} // namespace

TEST(QrScannerDecode, ReadsTheTextOfAQrPictureAndNothingFromOtherPictures)
{
    // decode is static and needs no screen: both demo pictures return their exact text, including
    // non-address text, while a blank or a null image gives nullopt.
    EXPECT_EQ(QrScanner::decode(QImage(qrPicture("qr-product.png"))),
              QStringLiteral("http://127.0.0.1:8088/?p=101"));
    EXPECT_EQ(QrScanner::decode(QImage(qrPicture("qr-garbage.png"))),
              QStringLiteral("ستاره نو ✶ 42 :: not an address"));
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(QrScanner::decode(blank), std::nullopt);
    EXPECT_EQ(QrScanner::decode(QImage()), std::nullopt);
}

TEST_F(QrScannerTest, ANewScreenIsDrawnStartingTheCameraBeforeTheKitsLoadAndTheScanStarts)
{
    auto *nav = scanner->navigationController();
    auto *next = new QrScanner(QStringLiteral("بازگشت"));
    // The message is set as soon as the screen is pushed, before any kit has loaded.
    nav->pushViewController(next);
    // Shown at once, saying the camera is starting, and drawn so before the scan starts.
    EXPECT_EQ(next->message(), QStringLiteral("در حال آماده شدن دوربین…"));
    EXPECT_FALSE(next->isScanning());
    bool drawnStarting = false;
    // On each turn while waiting for the scan, grab the screen if it is visible in the starting
    // state, which proves that state was actually painted.
    testsupport::waitUntil([&] {
        if (next->isVisible() && !next->isScanning() && next->message() == QrScanner::StartingText)
            drawnStarting = !next->grab().isNull();
        return next->isScanning();
    });
    EXPECT_TRUE(drawnStarting);
    EXPECT_TRUE(next->isScanning());
    // With no camera, starting the scan switches the message to NoCameraText and shows the picture
    // button.
    EXPECT_EQ(next->message(), QrScanner::NoCameraText);
    EXPECT_TRUE(next->pictureButton()->isVisible());
}

TEST_F(QrScannerTest, WithoutACameraTheScreenSaysSoAndOffersAPictureFile)
{
    // Only the picture button is offered; the camera switch and the torch stay hidden.
    EXPECT_FALSE(scanner->hasCamera());
    EXPECT_EQ(
        scanner->message(),
        QStringLiteral(
            "دوربینی در دسترس نیست. می‌توانید تصویر کد QR "
            "را از یک فایل باز کنید."));
    EXPECT_TRUE(scanner->pictureButton()->isVisible());
    EXPECT_FALSE(scanner->switchCameraButton()->isVisible());
    EXPECT_FALSE(scanner->torchButton()->isVisible());

    choosePicture(qrPicture("qr-page.png"));
    EXPECT_EQ(results, QStringList({"http://127.0.0.1:8088/?page_id=2"}));
}

TEST_F(QrScannerTest, WithoutTheQrKitTheScreenSaysSoAndNoCodeIsReadOrDrawn)
{
    // Kits are loaded once per process: a process of its own, with no plug-ins at hand.
    if (!webtest::inFreshProcess()) {
        // Reruns this test in a child process with the plug-in folder set to a path that does not
        // exist; the parent returns here and the child takes the checks below.
        webtest::runInFreshProcess(
            {{QStringLiteral("STOREFRONT_PLUGIN_DIR"), QStringLiteral("/nonexistent-plugins")}});
        return;
    }
    // Without the kit, reading and drawing both fail: no picture button, no scan, decode gives
    // nullopt, and make gives a null image.
    EXPECT_EQ(scanner->message(), QStringLiteral("خواندن کد QR در این نسخهٔ برنامه نصب نشده است."));
    EXPECT_FALSE(scanner->pictureButton()->isVisible());
    EXPECT_FALSE(scanner->isScanning());
    EXPECT_FALSE(QrScanner::decode(QImage(qrPicture("qr-page.png"))).has_value());
    EXPECT_TRUE(QrImage::make(QStringLiteral("https://example.com")).isNull());
}

TEST_F(QrScannerTest, TheScanStopsAfterTheFirstCode)
{
    QImage code(qrPicture("qr-product.png"));
    // processFrame returns true when a frame yields a code; that first code stops the scan, so the
    // next frame is ignored and only one result is recorded.
    EXPECT_TRUE(scanner->processFrame(code));
    EXPECT_FALSE(scanner->isScanning());
    EXPECT_FALSE(scanner->processFrame(QImage(qrPicture("qr-page.png"))));
    EXPECT_EQ(results.size(), 1);

    // Started again (the owner refused the code), it reads the next one.
    scanner->start();
    EXPECT_TRUE(scanner->processFrame(QImage(qrPicture("qr-page.png"))));
    EXPECT_EQ(results.size(), 2);
}

TEST_F(QrScannerTest, APictureWithoutACodeOrAFileThatIsNoPictureIsExplained)
{
    // The file has a picture's extension but text inside, so it does not load as an image:
    // scanPictureFile returns false and sets the load message.
    const QString notAPicture = testsupport::testDataDir() + QStringLiteral("/note.png");
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    EXPECT_FALSE(scanner->scanPictureFile(notAPicture));
    EXPECT_EQ(scanner->message(),
              QStringLiteral("این فایل تصویر خوانده نشد. تصویر دیگری انتخاب کنید."));

    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString blankFile = testsupport::testDataDir() + QStringLiteral("/blank.png");
    ASSERT_TRUE(blank.save(blankFile));
    // A real picture with no code gets a different message, reports no result and leaves scanning
    // on.
    choosePicture(blankFile);
    EXPECT_EQ(scanner->message(), QStringLiteral("در این تصویر کد QR پیدا نشد."));
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(scanner->isScanning());
}

TEST_F(QrScannerTest, TheCancelItemTellsTheOwnerAndTheScreenStays)
{
    auto *nav = scanner->navigationController();
    ASSERT_NE(nav, nullptr);
    QToolButton *cancel = nullptr;
    // The back item is found by its caption among the visible tool buttons of the navigation bar.
    for (QToolButton *button : nav->navigationBar()->findChildren<QToolButton *>()) {
        if (button->text() == QStringLiteral("بازگشت") && button->isVisible())
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(scanner->isScanning());
    // Cancelling only notifies the owner and stops the scan; the scanner stays on top of the
    // stack.
    EXPECT_EQ(nav->topViewController(), scanner);

    // Escape and the other back keys do what the cancel item does.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(nav->topViewController(), scanner);
}

TEST_F(QrScannerTest, ThePictureDialogIsPersianAndRightToLeftWithAReadableFilter)
{
    // The no-camera message keeps clear of the screen's sides.
    auto *message = scanner->findChild<QLabel *>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    const QImage ink = message->grab().toImage();
    const QColor background = ink.pixelColor(0, 0);
    int left = ink.width();
    int right = -1;
    // The top-left pixel is taken as the background; any other colour is ink, and left and right
    // end as the outermost ink columns.
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (ink.pixelColor(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // At least 12 pixels of clear space on each side.
    EXPECT_GE(left, 12);
    EXPECT_LE(right, ink.width() - 12);

    QTest::mouseClick(scanner->pictureButton(), Qt::LeftButton);
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        dialog = scanner->findChild<QFileDialog *>(QStringLiteral("pictureFileDialog"));
        return dialog && dialog->isVisible();
    }));
    // The dialog follows the app's right-to-left layout and shows Persian button captions.
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("باز کردن"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("انصراف"));
    EXPECT_EQ(dialog->labelText(QFileDialog::FileType), QStringLiteral("نوع فایل:"));
    // The filter reads «تصویرها» first, its patterns left to right in one piece.
    EXPECT_TRUE(QrScanner::pictureFilter().startsWith(
        QStringLiteral("تصویرها (*.png *.jpg *.jpeg *.bmp *.gif")));
    EXPECT_EQ(dialog->nameFilters(), QStringList({QrScanner::pictureFilter()}));
    auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    const QString shown = types->currentText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("تصویرها "))) << shown.toStdString();
    // The combo wraps the pattern part between LRI (U+2066) and PDI (U+2069), so the brackets and
    // patterns keep left-to-right order inside the right-to-left dialog.
    EXPECT_TRUE(shown.contains(QChar(0x2066) + QStringLiteral("(*.png")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral(")") + QChar(0x2069)));
    dialog->reject();
}

TEST_F(QrScannerTest, ThePictureDialogFitsTheAppsColumnWithItsCaptionsWholeAndEscapeClosesIt)
{
    // Checked once at a phone-sized width and once at a wide one.
    for (const int width : {375, 1000}) {
        window.resize(width, 667);
        testsupport::pump(20);
        QTest::mouseClick(scanner->pictureButton(), Qt::LeftButton);
        QFileDialog *dialog = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            dialog = scanner->findChild<QFileDialog *>(QStringLiteral("pictureFileDialog"));
            return dialog && dialog->isVisible();
        }));
        testsupport::pump(20);
        // A sheet over the screen, inside the app's column.
        const QRect column(window.column()->mapTo(&window, QPoint()), window.column()->size());
        const QRect sheet(dialog->mapTo(&window, QPoint()), dialog->size());
        // The dialog is a child widget rather than a window of its own, lies inside the column and
        // spans its full width.
        EXPECT_FALSE(dialog->isWindow()) << width;
        EXPECT_TRUE(column.contains(sheet)) << width;
        EXPECT_EQ(sheet.width(), column.width()) << width;
        // Each caption is shown whole, with room on either side of its text.
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto *caption = dialog->findChild<QLabel *>(QLatin1String(name));
            ASSERT_NE(caption, nullptr) << name;
            const QRect shown(caption->mapTo(&window, QPoint()), caption->size());
            EXPECT_TRUE(column.contains(shown)) << name << " at " << width;
            // The text width from the font metrics must fit inside the label's contents, so no
            // caption is clipped.
            EXPECT_GE(caption->contentsRect().width(),
                      caption->fontMetrics().boundingRect(caption->text()).width())
                << name << " at " << width;
            EXPECT_GT(caption->contentsMargins().right(), 0) << name;
            EXPECT_GT(caption->contentsMargins().left(), 0) << name;
        }
        QWidget *focused = QApplication::focusWidget();
        // Escape goes to whichever widget has focus, or to the window if none does; it must close
        // only the dialog, leaving the scanner shown and no cancel reported.
        QTest::keyClick(focused ? focused : &window, Qt::Key_Escape);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return !scanner->findChild<QFileDialog *>(QStringLiteral("pictureFileDialog"));
        })) << width;
        EXPECT_TRUE(scanner->isVisible());
        EXPECT_EQ(cancels, 0);
    }
}
