#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Every benchmark program's main() ends in run(): it runs the benchmarks, prints each measured
// benchmark against its reference (run in the same process) as a ratio, and returns 1, saying
// why, when a benchmark could not measure what it names (fail() below: a picture missing, a
// reply not received, a page not ready) or when no benchmark ran. A broken set-up never gives
// a figure.

// Ends the benchmark without a figure: its set-up is broken.
inline void fail(benchmark::State &state, const std::string &why)
{
    state.SkipWithError(why.c_str());
}

// BENCH_BRIEF set (the test command sets it): a benchmark that repeats work by its own loop
// does a little of it, so that a broken one is found quickly; its figures then say little.
[[nodiscard]] inline bool brief()
{
    return std::getenv("BENCH_BRIEF") != nullptr;
}

// "measured" against "reference": benchmark names, or a name's first parts ("BM_X/50").
struct Ratio
{
    std::string measured;
    std::string reference;
};

// "measured" against a goal of so many seconds (e.g. a frame's 16 ms), printed as
// "ratio A / goal G: R". A full run (not brief()) fails when R is above 1; a brief run's figures
// say little, so it checks only that the benchmark measured.
struct Goal
{
    std::string measured;
    double seconds = 0;
    std::string label;
};

namespace detail {

// The console report, keeping the time per iteration of every run and every failure.
class Reporter final : public benchmark::ConsoleReporter
{
public:
    Reporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                failures.push_back(run.benchmark_name() + ": " + run.error_message);
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        }
    }

    // The time of the run that the name (or its first parts) names; negative when none ran.
    [[nodiscard]] double secondsOf(const std::string &name) const
    {
        for (const auto &[runName, value] : seconds) {
            if (runName.compare(0, name.size(), name) == 0 &&
                (runName.size() == name.size() || runName[name.size()] == '/'))
                return value;
        }
        return -1;
    }

    std::vector<std::string> failures;
    std::map<std::string, double> seconds;
};

} // namespace detail

inline int run(int argc, char **argv, const std::vector<Ratio> &ratios = {},
               const std::vector<Goal> &goals = {})
{
    const std::string program = argc > 0 ? argv[0] : "benchmark";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    detail::Reporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Ratio &ratio : ratios) {
        const double measured = reporter.secondsOf(ratio.measured);
        const double reference = reporter.secondsOf(ratio.reference);
        if (measured >= 0 && reference > 0)
            std::printf("ratio %s / %s: %.2f\n", ratio.measured.c_str(), ratio.reference.c_str(),
                        measured / reference);
    }
    std::vector<std::string> missed;
    for (const Goal &goal : goals) {
        const double measured = reporter.secondsOf(goal.measured);
        if (measured < 0 || goal.seconds <= 0)
            continue;
        const double ratio = measured / goal.seconds;
        std::printf("ratio %s / goal %s: %.2f\n", goal.measured.c_str(), goal.label.c_str(),
                    ratio);
        if (ratio > 1 && !brief())
            missed.push_back(goal.measured + " misses its goal of " + goal.label);
    }
    std::fflush(stdout);
    if (ran == 0) {
        std::fprintf(stderr, "%s: no benchmark ran\n", program.c_str());
        return 1;
    }
    for (const std::string &failure : reporter.failures)
        std::fprintf(stderr, "%s: FAILED %s\n", program.c_str(), failure.c_str());
    for (const std::string &miss : missed)
        std::fprintf(stderr, "%s: FAILED %s\n", program.c_str(), miss.c_str());
    return reporter.failures.empty() && missed.empty() ? 0 : 1;
}

} // namespace bench
