// The steps that every state of the search goes through, on arbiters with many clients.

#include <benchmark/benchmark.h>

#include "checking/deep_stack.h"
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

// a0 -> a1 -> ... -> an, which groups from the left: Ors and Ands nest n deep, each level with one
// literal beside the rest.
std::string implication_chain(int atoms) {
  std::string text = "a0";
  for (int i = 1; i < atoms; ++i) text += " -> a" + std::to_string(i);
  return text;
}

void chain_simplify(benchmark::State& state) {
  const std::string text = implication_chain(state.range(0));
  for (auto _ : state) {
    // The walks over a formula nest as deep as its text does.
    kelvo::run_on_deep_stack(text.size(), [&] {
      benchmark::DoNotOptimize(kelvo_formula(text).unique()->simplify());
      kelvo_formula::destroy();
    });
  }
}

BENCHMARK(chain_simplify)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_CAPTURE(up_to, parse, parse)->Apply(sizes);
BENCHMARK_CAPTURE(up_to, simplify, simplify)->Apply(sizes);
BENCHMARK_CAPTURE(up_to, flatted, flatted)->Apply(sizes);
BENCHMARK_CAPTURE(up_to, SAT, SAT)->Apply(sizes);

}  // namespace
