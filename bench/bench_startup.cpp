// Start-up against the demo shop on 127.0.0.1: the time from the app's process start (just
// before exec) to its main page ready (every product block's first products shown and painted:
// the app's log line "Main page ready"), against a bare Qt Widgets window with one Persian label
// from its process start to its first paint. Both run several times, alternately, after one
// start of each that is not counted (it stores the settings document, so every counted start is
// a returning customer's). Also the resident memory of each at that moment.
//
// It runs offscreen and then on a display: the one DISPLAY names, else a virtual X server
// (Xvfb) of its own when one is installed. For each it prints "<platform> start-up ratio: R"
// (the app's median over the bare window's) and "<platform> memory ratio: M", and it fails
// (exit status 1) when a ratio misses its goal: start-up at most 2.5, memory at most 1.5.
//
// Runs: 7, or BENCH_STARTUP_RUNS. BENCH_STARTUP_APP: another application program to measure
// (an older build, for a figure before a change).
#include "Harness.h"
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
constexpr double StartUpGoal = 2.5;
constexpr double MemoryGoal = 1.5;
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
// The platform the programs start on: "offscreen", or "xcb" on the display named.
std::string g_platform = "offscreen";
std::string g_display;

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
    std::vector<std::pair<std::string, std::string>> set{{"QT_QPA_PLATFORM", g_platform},
                                                         {"STOREFRONT_DATA_DIR", g_dataDir}};
    if (!g_display.empty())
        set.emplace_back("DISPLAY", g_display);
    std::vector<std::string> envText = environmentWith(set);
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
    const char *other = std::getenv("BENCH_STARTUP_APP");
    return timeStart(other && *other ? other : STOREFRONT_EXECUTABLE,
                     {"--shop-url", g_shop->baseUrl()}, AppReadyLine);
}

std::optional<Start> startBareWindow()
{
    return timeStart(BARE_WINDOW_EXECUTABLE, {}, BareReadyLine);
}

// The platform the programs start on: "offscreen", or "xcb" on a display (DISPLAY set to it);
// each with a fresh data folder, so that its first start is a first-time customer's.
struct Platform
{
    std::string name; // as printed: "offscreen" or "display"
    std::string qpa;
    std::string display;
    Results results;
};

void startUpAgainstBareWindow(benchmark::State &state, Platform &platform)
{
    g_platform = platform.qpa;
    g_display = platform.display;
    std::filesystem::remove_all(g_dataDir);
    std::filesystem::create_directories(g_dataDir);
    Results &results = platform.results;
    // Not counted: the first start of each (the app stores its settings document then).
    if (!startApp() || !startBareWindow()) {
        results.error = "the first start did not get ready";
        bench::fail(state, results.error);
        return;
    }
    for (auto _ : state) {
        const std::optional<Start> app = startApp();
        const std::optional<Start> bare = startBareWindow();
        if (!app || !bare) {
            results.error =
                app ? "the bare window did not paint" : "the main page did not get ready";
            bench::fail(state, results.error);
            return;
        }
        state.SetIterationTime(app->ms / 1000.0);
        results.appMs.push_back(app->ms);
        results.bareMs.push_back(bare->ms);
        results.appRss.push_back(app->rssMiB);
        results.bareRss.push_back(bare->rssMiB);
    }
    state.counters["app_median_ms"] = bench::median(results.appMs);
    state.counters["app_max_ms"] = bench::maximum(results.appMs);
    state.counters["bare_median_ms"] = bench::median(results.bareMs);
}

int runs()
{
    const char *text = std::getenv("BENCH_STARTUP_RUNS");
    const int count = text ? std::atoi(text) : 7;
    return count > 0 ? count : 7;
}

// A virtual X server of this benchmark's own, while it lives.
class VirtualDisplay
{
public:
    // Starts Xvfb on a free display; nothing when it is not installed or does not start.
    static std::unique_ptr<VirtualDisplay> start()
    {
        const std::string program = "/usr/bin/Xvfb";
        if (::access(program.c_str(), X_OK) != 0)
            return nullptr;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> argText{program, "-displayfd",  "3",         "-screen",
                                         "0",     "1024x768x24", "-nolisten", "tcp"};
        std::vector<char *> argv;
        for (std::string &arg : argText)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        auto display = std::make_unique<VirtualDisplay>();
        const int spawned =
            posix_spawn(&display->m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        pollfd entry{fds[0], POLLIN, 0};
        char chunk[32];
        while (spawned == 0 && ::poll(&entry, 1, 10000) > 0) {
            const ssize_t got = ::read(fds[0], chunk, sizeof(chunk));
            if (got <= 0)
                break;
            number.append(chunk, size_t(got));
            if (number.find('\n') != std::string::npos)
                break;
        }
        ::close(fds[0]);
        if (spawned != 0)
            return nullptr;
        while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
            number.pop_back();
        if (number.empty())
            return nullptr; // the destructor ends it
        display->m_name = ":" + number;
        return display;
    }

    ~VirtualDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    [[nodiscard]] const std::string &name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

struct Verdict
{
    bool measured = false;
    bool withinGoals = false;
};

// Prints the platform's figures; measured, and within the goals.
Verdict report(const Platform &platform)
{
    const Results &results = platform.results;
    const char *name = platform.name.c_str();
    if (!results.error.empty() || results.appMs.empty()) {
        std::fprintf(stderr, "bench_startup: %s: %s\n", name,
                     results.error.empty() ? "nothing measured" : results.error.c_str());
        return {};
    }
    const double app = bench::median(results.appMs);
    const double bare = bench::median(results.bareMs);
    const double appRss = bench::median(results.appRss);
    const double bareRss = bench::median(results.bareRss);
    const double startUpRatio = bare > 0 ? app / bare : 0.0;
    const double memoryRatio = bareRss > 0 ? appRss / bareRss : 0.0;
    std::printf("%s: app start to main page ready: median %.0f ms, max %.0f ms (%zu runs)\n", name,
                app, bench::maximum(results.appMs), results.appMs.size());
    std::printf("%s: bare window start to first paint: median %.0f ms, max %.0f ms\n", name, bare,
                bench::maximum(results.bareMs));
    std::printf("%s: resident memory at ready: app %.1f MiB, bare window %.1f MiB\n", name, appRss,
                bareRss);
    std::printf("%s start-up ratio: %.2f (goal at most %.1f)\n", name, startUpRatio, StartUpGoal);
    std::printf("%s memory ratio: %.2f (goal at most %.1f)\n", name, memoryRatio, MemoryGoal);
    const bool within = startUpRatio > 0 && startUpRatio <= StartUpGoal && memoryRatio > 0 &&
                        memoryRatio <= MemoryGoal;
    if (!within)
        std::printf("%s: the goals are missed\n", name);
    std::fflush(stdout);
    return {true, within};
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
    // A brief run (the test command's, on a sanitized debug build) checks that the measurement
    // works, offscreen only; the goals count in a full run on an optimised build.
    const bool brief = bench::brief();
    std::vector<Platform> platforms{{"offscreen", "offscreen", "", {}}};
    std::unique_ptr<VirtualDisplay> virtualDisplay;
    if (!brief) {
        std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        if (display.empty() && (virtualDisplay = VirtualDisplay::start()))
            display = virtualDisplay->name();
        if (!display.empty())
            platforms.push_back({"display", "xcb", display, {}});
        else
            std::puts("display: none available (no DISPLAY and no Xvfb): measured offscreen only");
    }

    // All registered before the one run: the benchmark library runs its list once per process.
    for (Platform &platform : platforms) {
        benchmark::RegisterBenchmark(
            ("BM_StartUpAgainstBareWindow/" + platform.name).c_str(),
            [&platform](benchmark::State &state) { startUpAgainstBareWindow(state, platform); })
            ->Iterations(runs())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    const int status = bench::run(argc, argv);
    virtualDisplay.reset();
    g_shop->stop();
    std::filesystem::remove_all(g_dataDir);

    bool ok = status == 0;
    for (const Platform &platform : platforms) {
        const Verdict verdict = report(platform);
        ok = ok && verdict.measured && (verdict.withinGoals || brief);
    }
    return ok ? 0 : 1;
}
