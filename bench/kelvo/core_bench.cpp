// The steps that every state of the search goes through, on arbiters with many clients.

#include <benchmark/benchmark.h>

#include "formula/kelvo_formula.h"

namespace {

using kelvo::kelvo_formula;

// Three requirements for each client.
std::string arbiter(int clients) {
  std::string text = "true";
  for (int i = 0; i < clients; ++i) {
    const std::string request = "r" + std::to_string(i), grant = "g" + std::to_string(i);
    text += " & G (" + request + " -> F " + grant + ")";
    text += " & G (" + grant + " -> X (!" + grant + " U " + request + "))";
    text += " & G !(" + grant + " & g" + std::to_string(i + 1) + ")";
  }
  return text;
}

enum last_step { parse, simplify, flatted, SAT };

// Runs the steps from the text up to `last`, on an empty formula table.
void up_to(benchmark::State& state, last_step last) {
  const std::string text = arbiter(state.range(0));
  for (auto _ : state) {
    kelvo_formula* f = kelvo_formula(text).unique();
    if (last >= simplify) f = f->simplify();
    if (last >= flatted) f = f->flatted();
    if (last >= SAT) benchmark::DoNotOptimize(f->SAT());
    kelvo_formula::destroy();
  }
}

void sizes(benchmark::internal::Benchmark* family) {
  family->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(up_to, parse, parse)->Apply(sizes);
BENCHMARK_CAPTURE(up_to, simplify, simplify)->Apply(sizes);
BENCHMARK_CAPTURE(up_to, flatted, flatted)->Apply(sizes);
BENCHMARK_CAPTURE(up_to, SAT, SAT)->Apply(sizes);

}  // namespace
