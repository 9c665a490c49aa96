// The number counters of the data module, each number taken and committed on
// its own as the program takes it; one attachment, then two at once.
#include "bench_context.h"
#include "bench_counters.h"

#include "data/datam.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

void counter(benchmark::State &state, const std::function<void(TDatam &)> &take)
{
    // Each benchmark thread is one station with its own attachment.
    TDatam datam;
    const fb::ConnectionParams params = BenchContext::connectionParams();
    datam.db.open(params);
    // A number refused because the other station held the counter is counted, not fatal.
    int conflicts = 0;
    for (auto _ : state) {
        try {
            take(datam);
        } catch (const fb::Error &) {
            ++conflicts;
        }
    }
    state.SetItemsProcessed(state.iterations() - conflicts);
    state.counters["conflicts"] = conflicts;
    datam.db.close();
}

} // namespace

void registerCounterBenchmarks()
{
    struct Counter
    {
        const char *name;
        std::function<void(TDatam &)> take;
    };
    static const Counter counters[] = {
        {"counters/NewRequestUniq", [](TDatam &d) { benchmark::DoNotOptimize(d.NewRequestUniq()); }},
        {"counters/NewIncomingNumber", [](TDatam &d) { benchmark::DoNotOptimize(d.NewIncomingNumber()); }},
        {"counters/NextDocNumber", [](TDatam &d) { benchmark::DoNotOptimize(d.NextDocNumber(1)); }},
    };
    for (const Counter &c : counters) {
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State &s) { counter(s, c.take); })
            ->Threads(1)
            ->Threads(2)
            ->UseRealTime()
            ->MinTime(2.0)
            ->Unit(benchmark::kMicrosecond);
    }
}
