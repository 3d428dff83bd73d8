// The equation and one whole solve by each method, with the passes it
// takes beside the time: the routine as the dialogue calls it (the result
// line goes to a stream that drops it), the passes alone, and the passes
// with a watcher that looks at each.

#include "roots/roots.h"
#include "roots/names.h"

#include <benchmark/benchmark.h>

#include <iostream>

using namespace roots;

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

float epsil_of(const benchmark::State& state)
{
    return static_cast<float>(1.0 / static_cast<double>(state.range(1)));
}

method method_at(const benchmark::State& state)
{
    return methods[state.range(0)].m;
}

void counters(benchmark::State& state)
{
    state.counters["passes"] = solve(method_at(state), 0, 1, epsil_of(state)).n;
    state.counters["epsil"] = epsil_of(state);
    state.SetLabel(std::string(info(method_at(state)).name));
}

void bm_solve(benchmark::State& state)
{
    method m = method_at(state);
    float epsil = epsil_of(state);
    sink drop;
    auto* old = std::cout.rdbuf(&drop);
    for (auto _ : state)
        report(m, 0, 1, epsil);
    std::cout.rdbuf(old);
    counters(state);
}

void bm_passes(benchmark::State& state)
{
    method m = method_at(state);
    float epsil = epsil_of(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(solve(m, 0, 1, epsil));
    counters(state);
}

void bm_watched(benchmark::State& state)
{
    method m = method_at(state);
    float epsil = epsil_of(state);
    for (auto _ : state) {
        float last = 0;
        benchmark::DoNotOptimize(solve(m, 0, 1, epsil, [&](const pass& p) { last = p.d; }));
        benchmark::DoNotOptimize(last);
    }
    counters(state);
}

void accuracies(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"method", "1/epsil"});
    for (int k = 0; k < 3; ++k)
        for (long e : {100, 10000, 1000000})
            b->Args({k, e});
}

BENCHMARK(bm_solve)->Name("routine")->Apply(accuracies);
BENCHMARK(bm_passes)->Name("passes")->Apply(accuracies);
BENCHMARK(bm_watched)->Name("watched")->Apply(accuracies);

} // namespace

BENCHMARK_MAIN();
