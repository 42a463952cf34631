// Test entry point: an offscreen QApplication, and a fresh preference store for every test.
#include "TestSupport.h"

#include <app/AppNavigator.h>

#include <platform/Application.h>
#include <platform/Fonts.h>
#include <platform/Http.h>
#include <platform/ImageLoader.h>
#include <platform/Log.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {
// Test programs run many tests in one process: every test starts with fresh preferences and
// pictures, and nothing a test sent is still on its way when the next one begins.
class FreshPreferences final : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        platform::Http::abortAll();
        testsupport::pump(0);
    }

    void OnTestStart(const ::testing::TestInfo &) override
    {
        testsupport::resetPreferences();
        platform::ImageLoader::instance().clearMemoryCache();
        platform::ImageLoader::instance().setDiskCacheDirectory(testsupport::testDataDir() +
                                                                QStringLiteral("/images"));
    }
};
} // namespace

int main(int argc, char **argv)
{
    // Tests never touch a developer's real keyring: stored passwords use the fallback store.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    platform::Log::installMessageHandler();
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    platform::Application::initResources();
    platform::Fonts::install();
    app::AppNavigator::install(); // screens open screens through it, as in the application
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPreferences);
    return RUN_ALL_TESTS();
}
