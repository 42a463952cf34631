// How long the UI thread stalls while the main page fills: from the application becoming
// active (the start-up screen asks the demo shop on 127.0.0.1 for the settings document and
// moves on to the main page) until the page has built every block, is ready and shows the
// pictures in view; the longest turn of the event loop in that time, with the demo shop's own
// main page (12 blocks) and with 50 and 200 blocks. Against the goals: a frame (16 ms) for the
// demo page and 50 blocks, two frames (33 ms) for 200.
#include <core/Look.h>
#include <home/MainPageReadiness.h>
#include <home/VCMainPage.h>
#include <start/VCSplash.h>

#include <demoshop/Server.h>

#include <platform/Application.h>
#include <platform/BuildSettings.h>
#include <platform/Fonts.h>
#include <platform/Http.h>
#include <platform/ImageLoader.h>
#include <platform/NavigationController.h>
#include <platform/NotificationCenter.h>
#include <platform/Storyboard.h>
#include <platform/UserDefaults.h>
#include <platform/Window.h>

#include <QApplication>

#include "AppAgainstDemoShop.h"
#include "EventLoop.h"
#include "Harness.h"
#include "MainPageDocuments.h"
#include "StallMeter.h"
#include "Statistics.h"

#include <benchmark/benchmark.h>

#include <vector>

using bench::runUntil;

namespace {

std::unique_ptr<demoshop::Server> g_shop;
bool g_facePreloaded = false;

// The main page the start-up screen presented, or nullptr.
VCMainPage *mainPageOver(const platform::ViewController *splash)
{
    const auto *nav = qobject_cast<platform::NavigationController *>(
        splash ? splash->presentedViewController() : nullptr);
    return nav && !nav->viewControllers().isEmpty()
               ? qobject_cast<VCMainPage *>(nav->viewControllers().first())
               : nullptr;
}

void BM_LongestStallWhileTheMainPageFills(benchmark::State &state)
{
    const QString base = QString::fromStdString(g_shop->baseUrl());
    const QString doc = bench::demoSettingsDocumentWithBlocks(base, int(state.range(0)));
    if (bench::mainPageBlocks(doc) == 0) {
        bench::fail(state, "the settings document has no main page");
        return;
    }
    bool pictures = false;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, MainPageReadiness::PicturesShownNotification,
        [&](const platform::Notification &) { pictures = true; });
    std::vector<double> stalls;
    int variant = 0;
    for (auto _ : state) {
        // Nothing of the last page is still on its way.
        platform::Http::abortAll();
        QCoreApplication::processEvents();
        g_shop->setSettingsDocument((doc + QString(++variant % 2 + 1, u' ')).toStdString());
        platform::Window window;
        auto *splash = platform::Storyboard::named("Main").instantiate("VCSplash");
        window.setRootViewController(splash);
        window.show();
        QCoreApplication::processEvents();
        pictures = false;
        bench::StallMeter meter;
        meter.start();
        // As the app's start does, once per process: the shop's face readied in turns of their
        // own while the start-up screen waits for the shop (counted as the turns they are).
        if (!g_facePreloaded) {
            g_facePreloaded = true;
            platform::Fonts::preload(Look::getSelectedFont());
        }
        platform::Application::postBecameActive();
        const bool filled = runUntil([&] {
            const VCMainPage *page = mainPageOver(splash);
            return pictures && page && !page->isBuildingBlocks();
        });
        meter.stop();
        if (!filled) {
            bench::fail(state, "the main page did not fill (ready, every block, its pictures)");
            break;
        }
        stalls.push_back(meter.longestMs());
        state.SetIterationTime(meter.longestMs() / 1000);
    }
    state.counters["blocks"] = double(state.range(0));
    state.counters["median_ms"] = bench::median(stalls);
    state.counters["max_ms"] = bench::maximum(stalls);
    // The process's first main page of this size (the demo page's is the process's very first:
    // fonts and caches are made then).
    state.counters["first_ms"] = stalls.empty() ? 0.0 : stalls.front();
}
// 0: the demo shop's own main page (12 blocks); then 50 and 200 blocks.
BENCHMARK(BM_LongestStallWhileTheMainPageFills)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(bench::brief() ? 1 : 7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_shop = bench::startAppAgainstDemoShop("bench_freeze");
    if (!g_shop)
        return 1;

    const int status = bench::run(argc, argv, {},
                                  {{"BM_LongestStallWhileTheMainPageFills/0", 0.016, "16 ms"},
                                   {"BM_LongestStallWhileTheMainPageFills/50", 0.016, "16 ms"},
                                   {"BM_LongestStallWhileTheMainPageFills/200", 0.033, "33 ms"}});
    g_shop->stop();
    return status;
}
