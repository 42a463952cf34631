// The demo shop under abuse, as the shipped program runs it (no test hooks): what large bodies
// and a huge head leave behind in memory, and how soon a customer is answered while 300
// connections hold heads that never end. The shop runs in this process, so its growth is this
// process's resident memory after against before.
//
// Goals (an optimised build; sanitizers keep freed memory for a while, so there the memory
// figures are printed and not judged): under 64 MB of growth after 40 bodies of 8 MB and after
// a head of 100 MB, and an answer within 2 s beside 300 slow heads.
#include "Harness.h"
#include "Statistics.h"

#include <demoshop/HttpCore.h>
#include <demoshop/RawConnection.h>
#include <demoshop/Server.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
// Chosen when the compiler defines __SANITIZE_ADDRESS__; judgeGrowth reads it, and main prints
// which way it went.
constexpr bool MemoryJudged = false;
#else
constexpr bool MemoryJudged = true;
#endif
constexpr double MaxGrowthMiB = 64;
constexpr double MaxAnswerMs = 2000;
constexpr int SlowHeads = 300;
constexpr int TimeoutMs = 30000;
// Added after the request line of every complete request here; the slow heads never get it.
const std::string Host = "Host: 127.0.0.1\r\n";

std::unique_ptr<demoshop::Server> g_shop;

// Reads the VmRSS line, given in kB: "VmRSS:   204800 kB" gives stod(" 204800 kB") = 204800, /
// 1024 = 200 MiB. With no such file or line it returns 0, so the growth then reads 0 and passes.
double residentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The growth counter is set even when the figure is not judged. A false return tells the caller to
// leave its state loop, since fail() has already ended the benchmark.
bool judgeGrowth(benchmark::State &state, double growth, const char *what)
{
    state.counters["growth_mib"] = growth;
    if (MemoryJudged && growth >= MaxGrowthMiB) {
        bench::fail(state, std::string("the shop grew by ") + std::to_string(int(growth)) +
                               " MB after " + what + " (goal: under 64 MB)");
        return false;
    }
    return true;
}

void BM_MemoryAfterLargeBodies(benchmark::State &state)
{
    const int bodies = bench::brief() ? 4 : 40;
    // "in=" plus MaxBodySize - 3 letters makes a body of exactly MaxBodySize bytes. Content-Length
    // below is taken from that same size.
    const std::string body = "in=" + std::string(demoshop::HttpCore::MaxBodySize - 3, 'a');
    const std::string head = "POST /?woocats HTTP/1.1\r\n" + Host +
                             "Content-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n";
    for (auto _ : state) {
        const double before = residentMiB();
        for (int i = 0; i < bodies; ++i) {
            // One connection per body, closed at the end of each pass. The memory read after the
            // loop is therefore what the shop kept once every connection was gone.
            demoshop::RawConnection connection(g_shop->port(), TimeoutMs);
            if (!connection.send(head) || !connection.send(body) ||
                connection.receiveStatus() != 200) {
                bench::fail(state, "a body of 8 MB was not answered");
                return;
            }
        }
        if (!judgeGrowth(state, residentMiB() - before, "bodies of 8 MB"))
            return;
    }
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_MemoryAfterLargeBodies)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryAfterAHugeHead(benchmark::State &state)
{
    const std::size_t headBytes = (bench::brief() ? 10u : 100u) * 1024 * 1024;
    // Each line is 8 + 4096 + 2 = 4106 bytes. 15 lines (61590) fall short of 64 KiB, so the piece
    // holds 16 lines, 65696 bytes.
    std::string piece;
    while (piece.size() < 64 * 1024)
        piece += "X-Line: " + std::string(4096, 'l') + "\r\n";
    for (auto _ : state) {
        const double before = residentMiB();
        demoshop::RawConnection connection(g_shop->port(), TimeoutMs);
        std::size_t sent = 0;
        if (!connection.send("GET /?woocats HTTP/1.1\r\n" + Host)) {
            bench::fail(state, "cannot send to the demo shop");
            return;
        }
        // Sending stops at the byte budget, once the shop has answered, or when a send fails.
        // `sent` counts whole pieces only, so sent_before_refusal_kib shows how much head went out
        // before the refusal.
        while (sent < headBytes && !connection.answerWaiting() && connection.send(piece))
            sent += piece.size();
        if (connection.receiveStatus() != 431) {
            bench::fail(state, "the huge head was not refused with 431");
            return;
        }
        state.counters["sent_before_refusal_kib"] = double(sent) / 1024;
        if (!judgeGrowth(state, residentMiB() - before, "a huge head"))
            return;
    }
}
BENCHMARK(BM_MemoryAfterAHugeHead)->Unit(benchmark::kMillisecond)->Iterations(1);

// A customer's request on a new connection: alone, and beside slow heads.
bool timeAnswer(benchmark::State &state, std::vector<double> &times)
{
    // The timing starts before the connection is made, so connecting counts toward the customer's
    // wait.
    const auto start = Clock::now();
    demoshop::RawConnection customer(g_shop->port(), TimeoutMs);
    if (customer.get("/?GET_setting") != 200) {
        bench::fail(state, "the customer was not answered");
        return false;
    }
    times.push_back(millisecondsSince(start));
    return true;
}

void BM_AnswerAlone(benchmark::State &state)
{
    std::vector<double> times;
    for (auto _ : state) {
        if (!timeAnswer(state, times))
            return;
    }
    state.counters["answer_ms"] = bench::median(times);
}
BENCHMARK(BM_AnswerAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AnswerBesideSlowHeads(benchmark::State &state)
{
    std::vector<double> times;
    for (auto _ : state) {
        // Opening the 300 connections stays out of the time. They are destroyed at the end of each
        // iteration, so every iteration starts against 300 fresh ones.
        state.PauseTiming();
        std::vector<std::unique_ptr<demoshop::RawConnection>> slow;
        for (int i = 0; i < SlowHeads; ++i) {
            slow.push_back(std::make_unique<demoshop::RawConnection>(g_shop->port(), TimeoutMs));
            // No closing blank line, so from the shop's side each of these heads is still
            // arriving.
            if (!slow.back()->send("GET /?woocats HTTP/1.1\r\nX-Slow: 1\r\n")) {
                bench::fail(state, "a slow connection could not be opened");
                return;
            }
        }
        state.ResumeTiming();
        if (!timeAnswer(state, times))
            return;
    }
    // The worst answer is judged, not the median, and in brief and sanitizer runs as well. The
    // failure comes after the counters are set, so they are still reported.
    const double worst = bench::maximum(times);
    state.counters["answer_ms"] = bench::median(times);
    state.counters["answer_max_ms"] = worst;
    if (worst >= MaxAnswerMs)
        bench::fail(state, "a customer waited " + std::to_string(int(worst)) +
                               " ms beside 300 slow heads (goal: under 2 s)");
}
BENCHMARK(BM_AnswerBesideSlowHeads)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    g_shop = std::make_unique<demoshop::Server>(
        demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    if (g_shop->start() < 0) {
        std::fprintf(stderr, "bench_demo_shop_abuse: the demo shop cannot listen\n");
        return 1;
    }
    // Printed before the benchmarks report, so the memory figures can be read knowing whether they
    // count.
    std::printf("memory goals %s\n", MemoryJudged ? "judged" : "not judged (sanitizers)");
    // Reports the answer beside slow heads as a ratio of the answer alone, both measured in this
    // run.
    const int status = bench::run(argc, argv, {{"BM_AnswerBesideSlowHeads", "BM_AnswerAlone"}});
    // The shop is shut only after every benchmark and report is done.
    g_shop.reset();
    return status;
}
