// The equation and one whole solve by each method, with the passes it
// takes beside the time. The result line goes to a stream that drops it.

#include "capture.h"
#include "roots/roots.h"

#include <benchmark/benchmark.h>

namespace {

// Drops whatever is written to it.
class sink : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void bm_func(benchmark::State& state)
{
    float x = 0.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(func(x));
        x += 1e-7f;
    }
}
BENCHMARK(bm_func);

template <void (*method)(float, float, float)>
void bm_solve(benchmark::State& state)
{
    const float epsil = static_cast<float>(1.0 / static_cast<double>(state.range(0)));
    int passes = run_method(method, 0, 1, epsil).n;
    sink drop;
    auto* old = std::cout.rdbuf(&drop);
    for (auto _ : state)
        method(0, 1, epsil);
    std::cout.rdbuf(old);
    state.counters["passes"] = passes;
    state.counters["epsil"] = epsil;
}

BENCHMARK(bm_solve<dichotomy>)->Name("dichotomy")->Arg(100)->Arg(10000)->Arg(1000000);
BENCHMARK(bm_solve<iteration>)->Name("iteration")->Arg(100)->Arg(10000)->Arg(1000000);
BENCHMARK(bm_solve<newton>)->Name("newton")->Arg(100)->Arg(10000)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();
