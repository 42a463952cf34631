// Start-up against the demo shop on 127.0.0.1: the time from the app's process start (just
// before exec) to its main page ready (every product block's first products shown and painted:
// the app's log line "Main page ready"), against a bare Qt Widgets window with one Persian label
// from its process start to its first paint. Each run starts, in turn, the app as a returning
// customer's (the settings document stored by an uncounted first start), the app as a first-time
// customer's (an empty data folder) and the bare window. Also the memory of each at that moment:
// resident, and private (Private_Clean + Private_Dirty of /proc/PID/smaps_rollup: the pages the
// process does not share with others, where resident memory also counts the shared libraries'
// pages that it uses).
//
// It runs offscreen and then on a display: the one DISPLAY names, else a virtual X server
// (Xvfb) of its own when one is installed. For each it prints "<platform> start-up ratio: R"
// (the returning start's median over the bare window's), "<platform> first start ratio: F",
// "<platform> memory ratio: M" (resident) and "<platform> private memory ratio: P", and in a
// full run it fails (exit status 1) when one misses its goal: start-up (both) at most 2.0,
// resident memory at most 1.4, private memory at most 2.0. A brief run (BENCH_BRIEF, the test
// command's: a sanitized debug build on a busy machine) checks that everything is measured.
//
// Runs: 21, or BENCH_STARTUP_RUNS. BENCH_STARTUP_APP: another application program to measure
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

#include <cctype>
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
#include <system_error>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ReadyTimeoutMs = 60000;
constexpr double StartUpGoal = 2.0;
constexpr double MemoryGoal = 1.4;
constexpr double PrivateMemoryGoal = 2.0;
const std::string AppReadyLine = "Main page ready";
const std::string BareReadyLine = "first paint";

struct Start
{
    double ms = 0;         // process start to the line
    double rssMiB = 0;     // resident memory at that moment
    double privateMiB = 0; // of it, the pages of the process's own
    double codeShare = 0;  // the share of the program's own code that is resident
};

// The starts of one kind.
struct Starts
{
    std::vector<double> ms, rss, privateMemory, codeShare;
    void add(const Start &start)
    {
        ms.push_back(start.ms);
        rss.push_back(start.rssMiB);
        privateMemory.push_back(start.privateMiB);
        codeShare.push_back(start.codeShare);
    }
};

struct Results
{
    Starts app, firstApp, bare;
    std::string error;
};

std::unique_ptr<demoshop::Server> g_shop;
std::string g_dataDir;      // the returning customer's
std::string g_firstDataDir; // emptied before each first start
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

// The sum of the fields of a /proc file (in kB) whose names are given, in MiB.
double sumOfFields(const std::string &path, const std::vector<std::string> &fields)
{
    std::ifstream file(path);
    std::string line;
    double kib = 0;
    while (std::getline(file, line)) {
        for (const std::string &field : fields) {
            if (line.rfind(field + ":", 0) == 0)
                kib += std::strtod(line.c_str() + field.size() + 1, nullptr);
        }
    }
    return kib / 1024.0;
}

double residentMiB(pid_t pid)
{
    return sumOfFields("/proc/" + std::to_string(pid) + "/status", {"VmRSS"});
}

double privateMiB(pid_t pid)
{
    return sumOfFields("/proc/" + std::to_string(pid) + "/smaps_rollup",
                       {"Private_Clean", "Private_Dirty"});
}

// The share of the program's own code (its executable mapping) that is resident.
double codeShare(pid_t pid, const std::string &program)
{
    std::error_code error;
    const std::string path = std::filesystem::canonical(program, error).string();
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool code = false;
    double size = 0;
    double resident = 0;
    while (std::getline(file, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find(' ') < line.find(':')) {
            code = line.find(" r-xp ") != std::string::npos && !path.empty() &&
                   line.size() >= path.size() &&
                   line.compare(line.size() - path.size(), path.size(), path) == 0;
        } else if (code && line.rfind("Size:", 0) == 0) {
            size += std::strtod(line.c_str() + 5, nullptr);
        } else if (code && line.rfind("Rss:", 0) == 0) {
            resident += std::strtod(line.c_str() + 4, nullptr);
        }
    }
    return size > 0 ? resident / size : 0;
}

// Starts the program with its output (standard output and error) on a pipe, waits for a line
// that holds the marker, and ends it. Nothing when it died or did not get there in time.
std::optional<Start> timeStart(const std::string &program, const std::vector<std::string> &args,
                               const std::string &marker, const std::string &dataDir)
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
                                                         {"STOREFRONT_DATA_DIR", dataDir}};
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
                               residentMiB(pid), privateMiB(pid), codeShare(pid, program)};
            }
            buffer.erase(0, end + 1);
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(out[0]);
    return result;
}

std::optional<Start> startApp(const std::string &dataDir)
{
    const char *other = std::getenv("BENCH_STARTUP_APP");
    return timeStart(other && *other ? other : STOREFRONT_EXECUTABLE,
                     {"--shop-url", g_shop->baseUrl()}, AppReadyLine, dataDir);
}

// A first-time customer's start: nothing stored yet.
std::optional<Start> startAppFirstTime()
{
    std::filesystem::remove_all(g_firstDataDir);
    std::filesystem::create_directories(g_firstDataDir);
    return startApp(g_firstDataDir);
}

std::optional<Start> startBareWindow()
{
    return timeStart(BARE_WINDOW_EXECUTABLE, {}, BareReadyLine, g_dataDir);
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
    if (!startApp(g_dataDir) || !startBareWindow()) {
        results.error = "the first start did not get ready";
        bench::fail(state, results.error);
        return;
    }
    for (auto _ : state) {
        const std::optional<Start> app = startApp(g_dataDir);
        const std::optional<Start> firstApp = startAppFirstTime();
        const std::optional<Start> bare = startBareWindow();
        if (!app || !firstApp || !bare) {
            results.error =
                !bare ? "the bare window did not paint" : "the main page did not get ready";
            bench::fail(state, results.error);
            return;
        }
        if (app->privateMiB <= 0 || bare->privateMiB <= 0) {
            results.error = "no private memory in /proc/PID/smaps_rollup";
            bench::fail(state, results.error);
            return;
        }
        state.SetIterationTime(app->ms / 1000.0);
        results.app.add(*app);
        results.firstApp.add(*firstApp);
        results.bare.add(*bare);
    }
    state.counters["app_median_ms"] = bench::median(results.app.ms);
    state.counters["app_max_ms"] = bench::maximum(results.app.ms);
    state.counters["first_median_ms"] = bench::median(results.firstApp.ms);
    state.counters["bare_median_ms"] = bench::median(results.bare.ms);
}

// At least 21 runs give a median that holds from one full run to the next (single starts
// spread over more than twice the fastest on a busy machine).
int runs()
{
    const char *text = std::getenv("BENCH_STARTUP_RUNS");
    const int count = text ? std::atoi(text) : 21;
    return count > 0 ? count : 21;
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
    if (!results.error.empty() || results.app.ms.empty()) {
        std::fprintf(stderr, "bench_startup: %s: %s\n", name,
                     results.error.empty() ? "nothing measured" : results.error.c_str());
        return {};
    }
    const auto ratio = [](const std::vector<double> &of, const std::vector<double> &to) {
        const double reference = bench::median(to);
        return reference > 0 ? bench::median(of) / reference : 0.0;
    };
    const Starts &app = results.app;
    const Starts &first = results.firstApp;
    const Starts &bare = results.bare;
    const double startUpRatio = ratio(app.ms, bare.ms);
    const double firstRatio = ratio(first.ms, bare.ms);
    const double memoryRatio = ratio(app.rss, bare.rss);
    const double privateRatio = ratio(app.privateMemory, bare.privateMemory);
    std::printf("%s: app start to main page ready: median %.0f ms, max %.0f ms (%zu runs)\n", name,
                bench::median(app.ms), bench::maximum(app.ms), app.ms.size());
    std::printf("%s: app first start (empty data folder): median %.0f ms, max %.0f ms\n", name,
                bench::median(first.ms), bench::maximum(first.ms));
    std::printf("%s: bare window start to first paint: median %.0f ms, max %.0f ms\n", name,
                bench::median(bare.ms), bench::maximum(bare.ms));
    std::printf("%s: memory at ready, resident (private): app %.1f MiB (%.1f MiB), first start "
                "%.1f MiB (%.1f MiB), bare window %.1f MiB (%.1f MiB)\n",
                name, bench::median(app.rss), bench::median(app.privateMemory),
                bench::median(first.rss), bench::median(first.privateMemory),
                bench::median(bare.rss), bench::median(bare.privateMemory));
    // An optimised build lays out the functions a start runs together (src/app/startup-order.txt),
    // so that a start pages in about half of the program's code: much more means the list is
    // out of date.
    std::printf("%s: the app's own code resident at ready: %.0f%% (an optimised build with an "
                "up-to-date scripts/startup-order.sh list: about half)\n",
                name, 100 * bench::median(app.codeShare));
    std::printf("%s start-up ratio: %.2f (goal at most %.1f)\n", name, startUpRatio, StartUpGoal);
    std::printf("%s first start ratio: %.2f (goal at most %.1f)\n", name, firstRatio, StartUpGoal);
    std::printf("%s memory ratio: %.2f (goal at most %.1f)\n", name, memoryRatio, MemoryGoal);
    std::printf("%s private memory ratio: %.2f (goal at most %.1f)\n", name, privateRatio,
                PrivateMemoryGoal);
    const auto within = [](double value, double goal) { return value > 0 && value <= goal; };
    const bool withinAll = within(startUpRatio, StartUpGoal) && within(firstRatio, StartUpGoal) &&
                           within(memoryRatio, MemoryGoal) &&
                           within(privateRatio, PrivateMemoryGoal);
    if (!withinAll)
        std::printf("%s: the goals are missed\n", name);
    std::fflush(stdout);
    return {true, withinAll};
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
    g_dataDir = std::string(dirTemplate) + "/returning";
    g_firstDataDir = std::string(dirTemplate) + "/first";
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
    std::filesystem::remove_all(dirTemplate);

    bool ok = status == 0;
    for (const Platform &platform : platforms) {
        const Verdict verdict = report(platform);
        ok = ok && verdict.measured && (verdict.withinGoals || brief);
    }
    return ok ? 0 : 1;
}
