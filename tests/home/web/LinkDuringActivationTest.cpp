// A notification's link followed while the application becomes active, on a real window system
// (a virtual X server): the web page opens in the window the app already had, and nothing
// crashes. Only a real window system activates a window and makes native windows, so the test
// runs itself again under xvfb-run.
#include "WebScreensFixture.h"
#include "support/RealInput.h"

#include <core/AppDelegate.h>
#include <home/web/VCWebView.h>

#include <platform/Application.h>
#include <platform/PushClient.h>
#include <platform/WebView.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kOnDisplay = QStringLiteral("STOREFRONT_TEST_ON_DISPLAY");

bool onRealDisplay()
{
    return qEnvironmentVariableIsSet(kOnDisplay.toLatin1().constData());
}

class LinkDuringActivation : public webscreentest::WebScreensTest
{
protected:
    // The app against the demo shop only in the run on the virtual X server.
    void SetUp() override
    {
        if (onRealDisplay())
            WebScreensTest::SetUp();
    }
    void TearDown() override
    {
        if (onRealDisplay())
            WebScreensTest::TearDown();
    }

    // Runs this test in a child process on a virtual X server; its output when it failed.
    static void runOnVirtualDisplay()
    {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run (package xvfb) runs this test";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kOnDisplay, QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                              QStringLiteral("-screen 0 1400x900x24"),
                              QCoreApplication::applicationFilePath(),
                              QStringLiteral("--gtest_filter=%1.%2")
                                  .arg(QString::fromLatin1(test->test_suite_name()),
                                       QString::fromLatin1(test->name()))});
        ASSERT_TRUE(child.waitForFinished(240000)) << "the run on the virtual display hangs";
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output; // a crash ends it with 128 + the signal
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
};

} // namespace

TEST_F(LinkDuringActivation, OpensTheWebPageInTheSameNativeWindowWithoutACrash)
{
    if (!onRealDisplay()) {
        runOnVirtualDisplay();
        return;
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    platform::Application::start();
    window->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const WId native = window->winId();

    // A notification with a link to a shop page was opened; the customer comes back to the app.
    platform::PushNotification note;
    note.additionalData = QJsonObject{{"action", 1}, {"value", shop().baseUrl() + "/?page_id=2"}};
    AppDelegate::handleOpenedNotification(note);
    ASSERT_TRUE(realinput::leaveAndComeBack(window.get()));

    VCWebView *web = nullptr;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return (web = qobject_cast<VCWebView *>(openedScreen())) != nullptr; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !web->webview()->isLoading(); }, 30000));
    EXPECT_EQ(web->title(), QStringLiteral("درباره ما"));
    EXPECT_EQ(window->winId(), native) << "the window was made anew";
    EXPECT_TRUE(window->isActiveWindow());
    platform::Application::stop();
}
