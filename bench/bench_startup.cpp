// Start-up against the demo shop on 127.0.0.1, offscreen: the time from the app's process start
// (just before exec) to its main page ready (every product block's first products shown and
// painted: the app's log line "Main page ready"), against a bare Qt Widgets window with one
// Persian label from its process start to its first paint. Both run several times, alternately,
// after one start of each that is not counted (it stores the settings document, so every counted
// start is a returning customer's). Also the resident memory of each at that moment. The last
// line reads "start-up ratio: R", the app's median over the bare window's.
//
// Runs: 7, or BENCH_STARTUP_RUNS.
#include "Statistics.h"

#include <demoshop/Server.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ReadyTimeoutMs = 60000;
const std::string AppReadyLine = "Main page ready";
const std::string BareReadyLine = "first paint";

struct Start
{
    double ms = 0;     // process start to the line
    double rssMiB = 0; // resident memory at that moment
};

struct Results
{
    std::vector<double> appMs, bareMs, appRss, bareRss;
    std::string error;
};

std::unique_ptr<demoshop::Server> g_shop;
std::string g_dataDir;
Results g_results;

// The environment of this process with the given variables set.
std::vector<std::string>
environmentWith(const std::vector<std::pair<std::string, std::string>> &set)
{
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const auto &[name, value] : set)
            replaced = replaced || text.rfind(name + "=", 0) == 0;
        if (!replaced)
            env.push_back(text);
    }
    for (const auto &[name, value] : set)
        env.push_back(name + "=" + value);
    return env;
}

double residentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

// Starts the program with its output (standard output and error) on a pipe, waits for a line
// that holds the marker, and ends it. Nothing when it died or did not get there in time.
std::optional<Start> timeStart(const std::string &program, const std::vector<std::string> &args,
                               const std::string &marker)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);

    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText =
        environmentWith({{"QT_QPA_PLATFORM", "offscreen"}, {"STOREFRONT_DATA_DIR", g_dataDir}});
    std::vector<char *> env;
    for (std::string &entry : envText)
        env.push_back(entry.data());
    env.push_back(nullptr);

    pid_t pid = -1;
    const Clock::time_point started = Clock::now();
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return std::nullopt;
    }

    std::optional<Start> result;
    std::string buffer;
    const Clock::time_point deadline = started + std::chrono::milliseconds(ReadyTimeoutMs);
    while (!result && Clock::now() < deadline) {
        pollfd entry{out[0], POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0)
            continue;
        char chunk[4096];
        const ssize_t got = ::read(out[0], chunk, sizeof(chunk));
        if (got <= 0)
            break; // the program ended
        buffer.append(chunk, size_t(got));
        for (size_t end; !result && (end = buffer.find('\n')) != std::string::npos;) {
            if (buffer.substr(0, end).find(marker) != std::string::npos) {
                const Clock::time_point at = Clock::now();
                result = Start{std::chrono::duration<double, std::milli>(at - started).count(),
                               residentMiB(pid)};
            }
            buffer.erase(0, end + 1);
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(out[0]);
    return result;
}

std::optional<Start> startApp()
{
    return timeStart(STOREFRONT_EXECUTABLE, {"--shop-url", g_shop->baseUrl()}, AppReadyLine);
}

std::optional<Start> startBareWindow()
{
    return timeStart(BARE_WINDOW_EXECUTABLE, {}, BareReadyLine);
}

void BM_StartUpAgainstBareWindow(benchmark::State &state)
{
    // Not counted: the first start of each (the app stores its settings document then).
    if (!startApp() || !startBareWindow()) {
        g_results.error = "the first start did not get ready";
        state.SkipWithError(g_results.error.c_str());
        return;
    }
    for (auto _ : state) {
        const std::optional<Start> app = startApp();
        const std::optional<Start> bare = startBareWindow();
        if (!app || !bare) {
            g_results.error =
                app ? "the bare window did not paint" : "the main page did not get ready";
            state.SkipWithError(g_results.error.c_str());
            return;
        }
        state.SetIterationTime(app->ms / 1000.0);
        g_results.appMs.push_back(app->ms);
        g_results.bareMs.push_back(bare->ms);
        g_results.appRss.push_back(app->rssMiB);
        g_results.bareRss.push_back(bare->rssMiB);
    }
    state.counters["app_median_ms"] = bench::median(g_results.appMs);
    state.counters["app_max_ms"] = bench::maximum(g_results.appMs);
    state.counters["bare_median_ms"] = bench::median(g_results.bareMs);
}

int runs()
{
    const char *text = std::getenv("BENCH_STARTUP_RUNS");
    const int count = text ? std::atoi(text) : 7;
    return count > 0 ? count : 7;
}

} // namespace

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    char dirTemplate[] = "/tmp/bench_startup-XXXXXX";
    if (!::mkdtemp(dirTemplate)) {
        std::perror("bench_startup: no temporary folder");
        return 1;
    }
    g_dataDir = dirTemplate;
    g_shop = std::make_unique<demoshop::Server>(
        demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    if (g_shop->start(0) < 0) {
        std::fputs("bench_startup: the demo shop cannot listen\n", stderr);
        return 1;
    }

    benchmark::RegisterBenchmark("BM_StartUpAgainstBareWindow", BM_StartUpAgainstBareWindow)
        ->Iterations(runs())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_shop->stop();
    std::filesystem::remove_all(g_dataDir);

    if (!g_results.error.empty() || g_results.appMs.empty()) {
        std::fprintf(stderr, "bench_startup: %s\n",
                     g_results.error.empty() ? "nothing measured" : g_results.error.c_str());
        return 1;
    }
    const double app = bench::median(g_results.appMs);
    const double bare = bench::median(g_results.bareMs);
    const double appRss = bench::median(g_results.appRss);
    const double bareRss = bench::median(g_results.bareRss);
    std::printf("app start to main page ready: median %.0f ms, max %.0f ms (%zu runs)\n", app,
                bench::maximum(g_results.appMs), g_results.appMs.size());
    std::printf("bare window start to first paint: median %.0f ms, max %.0f ms\n", bare,
                bench::maximum(g_results.bareMs));
    std::printf("resident memory at ready: app %.1f MiB, bare window %.1f MiB, ratio %.2f\n",
                appRss, bareRss, bareRss > 0 ? appRss / bareRss : 0.0);
    std::printf("start-up ratio: %.2f\n", bare > 0 ? app / bare : 0.0);
    return 0;
}
