// The storefront application: one phone-sized window that starts at its build's first screen
// (the splash screen, or a preview build's panel sign-in).
#include "ScreenRegistry.h"
#include "ShopAddress.h"
#include "WebScreenRegistry.h"

#include <core/AppDelegate.h>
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
#include <QFile>

#include <memory>
#include <utility>

int main(int argc, char **argv)
{
    // Qt's own messages (a kit's warnings that quote an address) are masked like the log's.
    platform::Log::installMessageHandler();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("storefront"));
    QApplication::setOrganizationName(QStringLiteral("storefront"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    platform::Application::initResources();
    platform::Fonts::install();

    QCommandLineParser args;
    args.addHelpOption();
    const QCommandLineOption shopUrl(QStringLiteral("shop-url"),
                                     QStringLiteral("Shop address for this run."),
                                     QStringLiteral("url"));
    const QCommandLineOption notification(
        QStringLiteral("notification"),
        QStringLiteral("Open a push notification payload (JSON); a running app takes it over."),
        QStringLiteral("json"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a screenshot once the main page is ready (every product block shows "
                       "its first products), or after 30 s."),
        QStringLiteral("png"));
    const QCommandLineOption quitAfterShot(QStringLiteral("quit-after-screenshot"),
                                           QStringLiteral("End the run after the screenshot."));
    args.addOptions({shopUrl, notification, screenshot, quitAfterShot});
    args.process(qapp);

    if (args.isSet(shopUrl))
        app::useShopAddress(args.value(shopUrl));

    const QString pushAppId =
        platform::BuildSettings::current().string(QStringLiteral("PUSH_APP_ID"));
    if (args.isSet(notification) &&
        platform::PushClient::handToRunningInstance(pushAppId, args.value(notification).toUtf8()))
        return 0;

    app::registerScreens();
    app::registerWebScreens();

    AppDelegate delegate;
    platform::Window window;
    delegate.window = &window;
    delegate.didFinishLaunchingWithOptions({});

    // The stored password is read once, before the first screen; nothing waits for it later.
    platform::SecretStore::standard().load({UserSetting::PasswordSecret}, [&window] {
        auto *first =
            platform::Storyboard::named(QStringLiteral("Main")).instantiate(app::firstScreen());
        window.setRootViewController(first);
        window.setWindowTitle(
            platform::BuildSettings::current().string(QStringLiteral("CFBundleName")));
        platform::Application::prepareWindow(&window);
        window.show();
        platform::Application::start();
    });

    if (args.isSet(notification))
        platform::PushClient::openNotification(args.value(notification).toUtf8());

    if (args.isSet(screenshot)) {
        const QString path = args.value(screenshot);
        const bool quit = args.isSet(quitAfterShot);
        auto taken = std::make_shared<bool>(false);
        auto takeShot = [&window, path, quit, taken](const QString &when) {
            if (std::exchange(*taken, true))
                return;
            const bool saved = window.grab().save(path, "PNG");
            platform::Log::write(
                saved ? QStringLiteral("Screenshot saved to %1 (%2)").arg(path, when)
                      : QStringLiteral("Screenshot could not be saved to %1").arg(path));
            if (quit)
                QApplication::quit();
        };
        // The first time the main page is ready; a page that never gets there (no shop, an
        // empty block) is shown as it is after a while.
        auto *shotTaker = new QObject(&window);
        platform::NotificationCenter::defaultCenter().addObserver(
            shotTaker, MainPageReadiness::ReadyNotification,
            [shotTaker, takeShot](const platform::Notification &) {
                takeShot(QStringLiteral("main page ready"));
                shotTaker->deleteLater();
            });
        platform::Timer::singleShot(30000, shotTaker, [shotTaker, takeShot] {
            takeShot(QStringLiteral("the main page was not ready after 30 s"));
            shotTaker->deleteLater();
        });
    }
    return QApplication::exec();
}
