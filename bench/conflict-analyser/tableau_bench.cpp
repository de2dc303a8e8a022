// Construction and refinement of tableaux that double in size; the best of three runs each.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench_support.h"
#include "reader/dom_goals_parser.h"
#include "tableau/construction.h"
#include "tableau/refinement.h"

namespace {

// Parsing and the initial tableau are done once, outside the timings; all three runs start from
// the same `start`.
void measure(int delay) {
  const auto [domain, goals] = DomGoalsParser::parseDOMandGOALS(delay_line(delay));
  const Tableaux::Tableaux start = Tableaux::make_tableaux(domain.unite(goals));
  double construction = INFINITY, refinement = INFINITY;
  size_t nodes = 0, arcs = 0, refined_nodes = 0;
  for (int run = 0; run < 3; ++run) {
    Stopwatch watch;
    const Tableaux::Tableaux raw = Tableaux::do_tableaux(start);
    construction = std::min(construction, watch.lap());
    // Only the node count is kept, so the refined tableau is destroyed within this statement and
    // its destruction counts towards the refinement time.
    refined_nodes = Tableaux::refine_tableaux(raw).nodes.size();
    refinement = std::min(refinement, watch.lap());
    nodes = raw.nodes.size();
    arcs = raw.rel.size();
  }
  std::printf("| %d | %zu | %zu | %zu | %.1f | %.1f |\n", delay, nodes, arcs, refined_nodes,
              construction, refinement);
}

}  // namespace

int main() {
  std::puts("| delay | nodes | arcs | nodes kept | construction (ms) | refinement (ms) |");
  std::puts("|--:|--:|--:|--:|--:|--:|");
  // With the size doubling at each step, the seven steps from 6 to 13 make the last tableau about
  // 128 times the first.
  for (int delay = 6; delay <= 13; ++delay) measure(delay);
}
