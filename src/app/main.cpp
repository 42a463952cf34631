// The storefront application: one phone-sized window that starts at its build's first screen
// (the splash screen, or a preview build's panel sign-in).
#include "ScreenRegistry.h"
#include "ShopAddress.h"
#include "WebScreenRegistry.h"

#include <core/AppDelegate.h>
#include <core/Look.h>
#include <core/ShopSettings.h>
#include <core/UserSetting.h>
#include <home/MainPageReadiness.h>

#include <platform/Application.h>
#include <platform/Fonts.h>
#include <platform/BuildSettings.h>
#include <platform/Log.h>
#include <platform/NotificationCenter.h>
#include <platform/PushClient.h>
#include <platform/SecretStore.h>
#include <platform/Storyboard.h>
#include <platform/Timer.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The options of a run.
struct RunOptions
{
    QCommandLineOption shopUrl{QStringLiteral("shop-url"),
                               QStringLiteral("Shop address for this run."),
                               QStringLiteral("url")};
    QCommandLineOption notification{
        QStringLiteral("notification"),
        QStringLiteral("Open a push notification payload (JSON); a running app comes to the "
                       "front and takes it over."),
        QStringLiteral("json")};
    QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Save a screenshot once the main page is ready (every product block shows "
                       "its first products) and the pictures in view have arrived (or %1 s "
                       "later), or after %2 s.")
            .arg(MainPageReadiness::PicturesCapMs / 1000)
            .arg(ScreenshotFallbackMs / 1000),
        QStringLiteral("png")};
    QCommandLineOption quitAfterShot{
        QStringLiteral("quit-after-screenshot"),
        QStringLiteral("End the run after the screenshot: exit status 0 when the main page was "
                       "ready and the screenshot saved, 1 otherwise (the reason on stderr).")};

    static constexpr int ScreenshotFallbackMs = 30000;

    void describe(QCommandLineParser &args) const
    {
        args.setApplicationDescription(
            QStringLiteral("The storefront of one shop, against the shop's server."));
        args.addHelpOption();
        args.addOptions({shopUrl, notification, screenshot, quitAfterShot});
    }
};

// Whether the arguments ask for the usage (answered without a display).
bool asksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--")
            return false;
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all")
            return true;
    }
    return false;
}

// Saves a screenshot of the window once, and with --quit-after-screenshot ends the run: exit
// status 0 when the page was ready and the picture saved, 1 otherwise.
void takeScreenshot(QWidget *window, const QString &path, bool quit, bool pageReady,
                    const QString &when)
{
    const bool saved = window->grab().save(path, "PNG");
    if (!saved) {
        platform::Log::write(
            QStringLiteral("Screenshot could not be saved to %1 (the file cannot be written)")
                .arg(path));
    } else if (!pageReady) {
        platform::Log::write(QStringLiteral("Screenshot saved to %1, but %2").arg(path, when));
    } else {
        platform::Log::write(QStringLiteral("Screenshot saved to %1 (%2)").arg(path, when));
    }
    if (quit)
        QApplication::exit(saved && pageReady ? 0 : 1);
}

// The usage needs no display: it is given before the window system is reached.
int printUsage(int argc, char **argv, const RunOptions &options)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("storefront"));
    QCommandLineParser args;
    options.describe(args);
    args.process(app); // prints the usage and ends the run with status 0
    return 0;
}

// The stored password is read once, before the first screen; nothing waits for it later.
void showFirstScreen(platform::Window &window)
{
    platform::SecretStore::standard().load({UserSetting::PasswordSecret}, [&window] {
        auto *first =
            platform::Storyboard::named(QStringLiteral("Main")).instantiate(app::firstScreen());
        window.setRootViewController(first);
        window.setWindowTitle(
            platform::BuildSettings::current().string(QStringLiteral("CFBundleName")));
        window.show();
        platform::Application::start();
    });
}

void screenshotWhenReady(platform::Window &window, const QString &path, bool quit)
{
    // The first time the main page is ready and its pictures in view have arrived (or the
    // wait for them ended); a page that never gets there (no shop, an empty block) is
    // shown as it is after a while, and the run says so.
    auto *shotTaker = new QObject(&window);
    platform::NotificationCenter::defaultCenter().addObserver(
        shotTaker, MainPageReadiness::PicturesShownNotification,
        [shotTaker, &window, path, quit](const platform::Notification &note) {
            const int missing = note.userInfo.value(QStringLiteral("missing")).toInt();
            takeScreenshot(
                &window, path, quit, true,
                missing == 0
                    ? QStringLiteral("main page ready, pictures shown")
                    : QStringLiteral("main page ready, %1 pictures not shown").arg(missing));
            platform::NotificationCenter::defaultCenter().removeObserver(shotTaker);
            shotTaker->deleteLater();
        });
    platform::Timer::singleShot(
        RunOptions::ScreenshotFallbackMs, shotTaker, [shotTaker, &window, path, quit] {
            takeScreenshot(&window, path, quit, false,
                           QStringLiteral("the main page was not ready after %1 s")
                               .arg(RunOptions::ScreenshotFallbackMs / 1000));
            platform::NotificationCenter::defaultCenter().removeObserver(shotTaker);
            shotTaker->deleteLater();
        });
}

} // namespace

int main(int argc, char **argv)
{
#if defined(__GLIBC__)
    // Pictures are large blocks that come and go: each gets a mapping of its own, handed back to
    // the system when it is freed. (By default the C library raises this threshold after the
    // first large block is freed, and the pictures decoded later leave their freed memory in
    // the heaps of the decoding threads.)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Qt's own messages (a kit's warnings that quote an address) are masked like the log's.
    platform::Log::installMessageHandler();
    const RunOptions options;
    if (asksForHelp(argc, argv))
        return printUsage(argc, argv, options);

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("storefront"));
    QApplication::setOrganizationName(QStringLiteral("storefront"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    platform::Application::initResources();
    platform::Fonts::install();

    QCommandLineParser args;
    options.describe(args);
    args.process(qapp);
    if (args.isSet(options.quitAfterShot) && !args.isSet(options.screenshot)) {
        // Without a screenshot to wait for, the run would never end.
        std::fputs("storefront: --quit-after-screenshot needs --screenshot <png>\n", stderr);
        return 2;
    }

    if (args.isSet(options.shopUrl))
        app::useShopAddress(args.value(options.shopUrl));

    const QString pushAppId =
        platform::BuildSettings::current().string(QStringLiteral("PUSH_APP_ID"));
    if (args.isSet(options.notification) &&
        platform::PushClient::handToRunningInstance(pushAppId,
                                                    args.value(options.notification).toUtf8()))
        return 0;

    app::registerScreens();
    app::registerWebScreens();

    AppDelegate delegate;
    platform::Window window;
    delegate.window = &window;
    delegate.didFinishLaunchingWithOptions({});
    // The shop's face, when a settings document is stored: a first start learns it from the
    // shop's reply (the splash names it then).
    if (ShopSettings::hasDocument()) {
        platform::Fonts::setAppFontName(Look::getSelectedFont());
        platform::Fonts::preload(Look::getSelectedFont());
    }

    showFirstScreen(window);

    if (args.isSet(options.notification))
        platform::PushClient::openNotification(args.value(options.notification).toUtf8());

    if (args.isSet(options.screenshot))
        screenshotWhenReady(window, args.value(options.screenshot),
                            args.isSet(options.quitAfterShot));
    return QApplication::exec();
}
