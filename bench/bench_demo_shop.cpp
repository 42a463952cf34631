// The demo shop's replies on one kept-alive connection, against the first reply of a new
// connection. A server whose small replies wait for the client's delayed acknowledgement (a
// reply written as head and body, without TCP_NODELAY) answers every request after the first
// about 40 ms late; the ratio of the two ("ratio BM_KeptAliveReply /
// BM_FirstReplyOfANewConnection", printed in the same run), shows it whatever the machine: about 1
// or less when kept-alive replies are as quick as a new connection's first, far above it when they
// wait.
#include "Harness.h"
#include "Statistics.h"

#include <demoshop/RawConnection.h>
#include <demoshop/Server.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// As an app asks on one connection: a few small requests one after the other.
constexpr int RequestsPerConnection = 8;
constexpr int ReplyTimeoutMs = 5000;
// A small JSON reply (a few hundred bytes).
const std::string SmallRequest = "/dravik/time_category";

std::unique_ptr<demoshop::Server> g_shop;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Which reply of each connection a benchmark times.
enum class Timed { First, KeptAlive };

// Each iteration opens a connection and asks on it; its time is the first reply's, or the mean
// of the kept-alive replies after it.
void measureReplies(benchmark::State &state, Timed timed)
{
    std::vector<double> first;
    std::vector<double> later;
    for (auto _ : state) {
        demoshop::RawConnection connection(g_shop->port(), ReplyTimeoutMs);
        if (!connection.connected()) {
            bench::fail(state, "cannot connect to the demo shop");
            return;
        }
        double keptAliveMs = 0;
        for (int i = 0; i < RequestsPerConnection; ++i) {
            const auto sent = Clock::now();
            if (!connection.sendGet(SmallRequest)) {
                bench::fail(state, "the request could not be sent");
                return;
            }
            const demoshop::RawConnection::Reply reply = connection.receive();
            if (reply.status == 0) {
                bench::fail(state, i == 0 ? "no reply on a new connection"
                                          : "no reply on the kept-alive connection");
                return;
            }
            if (reply.status != 200 || reply.body.empty()) {
                const std::string statusLine = reply.head.substr(0, reply.head.find('\r'));
                bench::fail(state, "unexpected reply: " + statusLine);
                return;
            }
            const double took = millisecondsSince(sent);
            (i == 0 ? first : later).push_back(took);
            keptAliveMs += i == 0 ? 0 : took;
        }
        const double iterationMs =
            timed == Timed::First ? first.back() : keptAliveMs / (RequestsPerConnection - 1);
        state.SetIterationTime(iterationMs / 1000);
    }
    const double firstMs = bench::median(first);
    const double laterMs = bench::median(later);
    state.counters["first_ms"] = firstMs;
    state.counters["kept_alive_ms"] = laterMs;
    state.counters["kept_alive_max_ms"] = bench::maximum(later);
    state.counters["kept_alive_to_first"] = firstMs > 0 ? laterMs / firstMs : 0;
}
void BM_KeptAliveReply(benchmark::State &state)
{
    measureReplies(state, Timed::KeptAlive);
}
BENCHMARK(BM_KeptAliveReply)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

// The reference: the first reply of a new connection (no acknowledgement to wait for).
void BM_FirstReplyOfANewConnection(benchmark::State &state)
{
    measureReplies(state, Timed::First);
}
BENCHMARK(BM_FirstReplyOfANewConnection)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    g_shop = std::make_unique<demoshop::Server>(
        demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    if (g_shop->start() < 0) {
        std::fprintf(stderr, "bench_demo_shop: the demo shop cannot listen\n");
        return 1;
    }
    const int status =
        bench::run(argc, argv, {{"BM_KeptAliveReply", "BM_FirstReplyOfANewConnection"}});
    g_shop.reset();
    return status;
}
