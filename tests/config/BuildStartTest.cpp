// Each build of the application starts from its own embedded settings (config/<name>.json),
// as main() starts it, against the demo shop: this program is linked once per build.
#include <app/ScreenRegistry.h>
#include <app/ShopAddress.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/PrefSetting.h>

#include <start/CellSubDomain.h>
#include <start/VCSelectSubDomain.h>
#include <start/VCSplash.h>
#include <start/VCTest.h>

#include "support/DemoShop.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/CollectionView.h>
#include <platform/Http.h>
#include <platform/Storyboard.h>
#include <platform/TableView.h>
#include <platform/Window.h>

#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// The settings this program was built with, read before anything replaces them.
const QJsonObject &embeddedSettings()
{
    // The static keeps the first read. SetUp passes this same object back to setCurrent, so each
    // test starts from the build's own settings.
    static const QJsonObject settings = platform::BuildSettings::current().all();
    return settings;
}

bool isPreviewBuild()
{
    // A preview build is one whose TEST_MODE reads true through json::toBool. A sub-sites build is
    // one whose MODULES object turns velmora_multi_subdomain on.
    return json::toBool(embeddedSettings().value("TEST_MODE"));
}

bool hasSubSites()
{
    return json::toBool(
        embeddedSettings().value("MODULES").toObject().value("velmora_multi_subdomain"));
}

class BuildStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty object means nothing was embedded, and every test here depends on these
        // settings.
        ASSERT_FALSE(embeddedSettings().isEmpty()) << "no build settings embedded";
        shop = std::make_unique<demoshop::Server>(
            demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
        ASSERT_GT(shop->start(0), 0);
        subSites = std::make_unique<testsupport::DemoSubSites>(*shop);
        if (!hasSubSites())
            shop->resetSettingsDocument(); // the shop itself, not a main domain
        platform::BuildSettings::setCurrent(embeddedSettings());
        app::useShopAddress(QString::fromStdString(shop->baseUrl()));
        platform::Http::setTimeoutMs(10000);
        // The lambda runs on the static's first initialisation only, so screens are registered
        // once per process even though SetUp runs for every test.
        static const bool registered = [] {
            app::registerScreens();
            return true;
        }();
        Q_UNUSED(registered)

        window = std::make_unique<platform::Window>();
        // A phone-sized window whose root is the first screen from the Main storyboard.
        // postBecameActive then signals the application as active.
        window->resize(375, 667);
        first = platform::Storyboard::named("Main").instantiate(app::firstScreen());
        window->setRootViewController(first);
        window->show();
        platform::Application::postBecameActive();
    }
    void TearDown() override
    {
        // The window and its screens go first and queued events are pumped. Then the sub-sites,
        // built on the shop, are destroyed before the shop itself.
        window.reset();
        testsupport::pump(10);
        subSites.reset();
        shop.reset();
    }

    // The main navigation the screen shows over itself, once it is there.
    static bool showsMainPage(platform::ViewController *screen)
    {
        // Walks the whole chain of presented controllers, so the main navigation counts however
        // deep it sits. waitUntil repeats the walk until it appears or the wait ends.
        return waitUntil([&] {
            for (auto *shown = screen->presentedViewController(); shown;
                 shown = shown->presentedViewController()) {
                if (shown->storyboardIdentifier() == "ui_nav_main")
                    return true;
            }
            return false;
        });
    }

    std::unique_ptr<demoshop::Server> shop;
    std::unique_ptr<testsupport::DemoSubSites> subSites;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *first = nullptr;
};

} // namespace

TEST_F(BuildStart, AShopBuildStartsAtTheShopsMainPage)
{
    if (isPreviewBuild() || hasSubSites())
        GTEST_SKIP() << "not a build of one shop";
    ASSERT_NE(qobject_cast<VCSplash *>(first), nullptr);
    EXPECT_TRUE(showsMainPage(first));
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "فروشگاه ستاره نو");
}

TEST_F(BuildStart, APreviewBuildStartsAtThePanelAndOpensADemoShop)
{
    if (!isPreviewBuild())
        GTEST_SKIP() << "not a preview build";
    auto *preview = qobject_cast<VCTest *>(first);
    ASSERT_NE(preview, nullptr);
    // The preview panel shows three cells. Clicking the third opens the demo sub-site whose
    // address siteUrl(1) is then stored as base_url.
    ASSERT_TRUE(waitUntil([&] { return preview->colV()->visibleCells().size() == 3; }));
    platform::CollectionViewCell *cell = preview->colV()->visibleCells().at(2);
    realinput::click(cell, cell->rect().center());
    EXPECT_TRUE(showsMainPage(preview));
    EXPECT_EQ(PrefSetting().ReadText("base_url"), subSites->siteUrl(1));
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "ستاره نو گیم");
}

TEST_F(BuildStart, ASubSitesBuildStartsAtTheChooserAndOpensTheChosenShop)
{
    if (!hasSubSites())
        GTEST_SKIP() << "not a build with sub-sites";
    ASSERT_NE(qobject_cast<VCSplash *>(first), nullptr);
    // The chooser is presented over the splash and lists two sites. Row 0 opens the shop whose
    // name is checked last.
    ASSERT_TRUE(waitUntil([&] { return first->presentedViewController() != nullptr; }));
    auto *chooser = qobject_cast<VCSelectSubDomain *>(first->presentedViewController());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(waitUntil([&] { return chooser->tableV()->visibleCells().size() == 2; }));
    realinput::click(chooser->tableV(), chooser->tableV()->rectForRow(0).center());
    EXPECT_TRUE(showsMainPage(chooser));
    EXPECT_EQ(AppSetting().getValueText("shop_name"), "ستاره نو موبایل");
}

// ---- The run command: the build's own program, as run.sh starts it ----

namespace {

struct RunResult
{
    int status = -1;
    std::string output; // standard output and error
};

class RunCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        shop = std::make_unique<demoshop::Server>(
            demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
        ASSERT_GT(shop->start(0), 0);
    }

    // The program of this build: storefront, storefront-preview or storefront-subsites.
    static QString program()
    {
        // Picks the name by the same checks the tests use, in order: preview first, then
        // sub-sites, else the plain program.
        const QString name = isPreviewBuild() ? QStringLiteral("storefront-preview")
                             : hasSubSites()  ? QStringLiteral("storefront-subsites")
                                              : QStringLiteral("storefront");
        // TEST_CHILDREN_DIR must be a string literal defined at build time for this concatenation.
        return QStringLiteral(TEST_CHILDREN_DIR "/../src/") + name;
    }

    // Runs the program with the arguments: offscreen, no display, its own data folder.
    RunResult run(const QStringList &arguments, bool offscreen = true)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With both display variables removed no display server can be reached. When offscreen is
        // false the platform variable is removed too, so the program runs with neither.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (offscreen)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        else
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // The fixture's temporary folder becomes the program's data folder, apart from other runs.
        env.insert(QStringLiteral("STOREFRONT_DATA_DIR"), data.path());
        QProcess process;
        process.setProcessEnvironment(env);
        // Merged channels let the checks search error output as well.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), arguments);
        // Waits up to two minutes for the program to end.
        EXPECT_TRUE(process.waitForFinished(120000)) << "the run does not end";
        RunResult result;
        // A crash or a kill reports −1 instead of an exit code.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = process.readAll().toStdString();
        return result;
    }
    // Arguments for a run that opens the demo shop, saves a screenshot to png and then quits.
    [[nodiscard]] QStringList screenshotRun(const QString &png) const
    {
        return {QStringLiteral("--shop-url"), QString::fromStdString(shop->baseUrl()),
                QStringLiteral("--screenshot"), png, QStringLiteral("--quit-after-screenshot")};
    }

    QTemporaryDir data;
    std::unique_ptr<demoshop::Server> shop;
};

bool contains(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(RunCommand, PrintsItsUsageWithoutADisplay)
{
    // Both spellings of help must print the usage and exit with 0, even with no display and no
    // offscreen platform.
    for (const char *option : {"--help", "-h"}) {
        const RunResult help = run({QString::fromLatin1(option)}, false);
        EXPECT_EQ(help.status, 0) << help.output;
        EXPECT_TRUE(contains(help.output, "--quit-after-screenshot")) << help.output;
    }
}

TEST_F(RunCommand, QuitAfterScreenshotWithoutAScreenshotIsRefusedInsteadOfRunningOn)
{
    // Asking to quit after a screenshot without asking for one ends with status 2 and mentions
    // --screenshot.
    const RunResult run =
        this->run({QStringLiteral("--shop-url"), QString::fromStdString(shop->baseUrl()),
                   QStringLiteral("--quit-after-screenshot")});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(contains(run.output, "--screenshot")) << run.output;
}

TEST_F(RunCommand, TheScreenshotShowsTheReadyMainPageWithItsPicturesAndTheRunSucceeds)
{
    if (isPreviewBuild() || hasSubSites())
        GTEST_SKIP() << "a build whose main page shows without a choice first";
    // On a plain build the main page becomes ready. The run exits with 0, prints both ready
    // messages and leaves a readable image.
    const QString png = data.filePath(QStringLiteral("shot.png"));
    const RunResult shot = run(screenshotRun(png));
    EXPECT_EQ(shot.status, 0) << shot.output;
    EXPECT_TRUE(contains(shot.output, "Main page pictures shown")) << shot.output;
    EXPECT_TRUE(contains(shot.output, "main page ready, pictures shown")) << shot.output;
    EXPECT_FALSE(QImage(png).isNull());
}

TEST_F(RunCommand, AScreenshotThatCannotBeSavedEndsTheRunWithAFailure)
{
    if (isPreviewBuild() || hasSubSites())
        GTEST_SKIP() << "a build whose main page shows without a choice first";
    // Saving into a subfolder that does not exist fails, and the run ends with status 1 and its
    // message.
    const RunResult shot = run(screenshotRun(data.filePath(QStringLiteral("missing/shot.png"))));
    EXPECT_EQ(shot.status, 1) << shot.output;
    EXPECT_TRUE(contains(shot.output, "Screenshot could not be saved")) << shot.output;
}

TEST_F(RunCommand, AScreenshotTakenWithoutAReadyMainPageEndsTheRunWithAFailure)
{
    // A preview build waits at the panel's sign-in: its main page is never ready by itself.
    if (!isPreviewBuild())
        GTEST_SKIP() << "not a preview build";
    // The preview build ends with status 1 and the not-ready message, yet the image is still
    // written and can be read.
    const QString png = data.filePath(QStringLiteral("shot.png"));
    const RunResult shot = run(screenshotRun(png));
    EXPECT_EQ(shot.status, 1) << shot.output;
    EXPECT_TRUE(contains(shot.output, "but the main page was not ready after 30 s"))
        << shot.output;
    EXPECT_FALSE(QImage(png).isNull()) << "the screenshot is saved all the same";
}
