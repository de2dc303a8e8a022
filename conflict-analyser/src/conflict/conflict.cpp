/*
 * Collects the conflicts that a tableau yields for a specification, in a reach, a response and a
 * safety group. For the first two, `Avoidance` finds the states that fulfil an eventuality, hands
 * them as frontier to a walk that is given the root, and joins the resulting conditions into one
 * disjunction, from which the conflict is made. Safety conflicts come from conditions computed
 * without reference to an eventuality. `potential_conflicts` runs the groups in turn and prints
 * each before it goes on.
 */
#include "conflict/conflict.h"

#include <algorithm>
#include <map>

#include "conflict/path_walk.h"
#include "conflict/utils.h"
#include "support/console.h"
#include "tableau/formula_text.h"

namespace Conflict {
namespace {

// The disjunction of the liveness conditions of eventualities. It depends on the live frontier
// alone, so eventualities that are fulfilled by the same formula share one walk.
class Avoidance {
 public:
  // Keeps a reference, so the tableau must outlive this object.
  explicit Avoidance(const Tableaux::Tableaux& t) : t_(t), walker_(t) {}

  Formula of(Formula eventuality) {
    const Tableaux::NodeSet frontier = live_frontier(t_, eventuality);
    // Written for each call, even when the walk below is skipped.
    Console::trace(show(eventuality) + " #live-frontier:" + std::to_string(frontier.size()));
    // `live_frontier` uses nothing of the eventuality but this same formula, so equal keys mean
    // equal frontiers.
    const auto [entry, is_new] = by_fulfilment_.try_emplace(Utils::chopF(eventuality));
    if (is_new) {
      entry->second = Utils::make_or(walker_.walk(WalkKind::Liveness, frontier, {}, {}, t_.root));
    }
    return entry->second;
  }

 private:
  const Tableaux::Tableaux& t_;
  Walker walker_;
  std::map<Formula, Formula> by_fulfilment_;
};

bool is_response_formula(Formula f) { return Utils::isGF(f) || Utils::isResponse(f); }

}  // namespace

FormulaSet potential_conflicts(const FormulaSet& specification, const Tableaux::Tableaux& t) {
  const FormulaSet reach_formulas = specification.filter(Utils::isF);
  Console::print_line("Computing REACH conflicts ...");
  const FormulaSet reach = compute_reach_conflicts(t, reach_formulas);
  print_Conflicts_info("REACH", reach);

  const FormulaSet response_formulas = specification.filter(is_response_formula);
  Console::print_line("Computing RESPONSE conflicts ...");
  const FormulaSet response = compute_response_conflicts(t, response_formulas);
  print_Conflicts_info("RESPONSE", response);

  // Safety is left out only if the two groups cover the whole specification; one formula of
  // another kind brings it in. An empty specification counts as covered and yields no conflicts.
  if (specification == reach_formulas.unite(response_formulas)) return reach.unite(response);
  Console::print_line("Computing SAFETY conflicts ...");
  const FormulaSet safety = compute_safety_conflicts(t);
  print_Conflicts_info("SAFE", safety);
  return reach.unite(response).unite(safety);
}

FormulaSet compute_reach_conflicts(const Tableaux::Tableaux& t, const FormulaSet& reach_formulas) {
  // Returns before a walker is set up for nothing.
  if (reach_formulas.empty()) return {};
  Avoidance avoidance(t);
  return reach_formulas.map([&](Formula f) { return make_reach_conflicts(avoidance.of(f)); });
}

FormulaSet compute_response_conflicts(const Tableaux::Tableaux& t,
                                      const FormulaSet& response_formulas) {
  if (response_formulas.empty()) return {};
  Avoidance avoidance(t);
  // Only the eventuality of an implication goes into the walk. Responses with different triggers
  // but the same fulfilment therefore share one, and the trigger is added afterwards.
  return response_formulas.map(Utils::chopProgress).map([&](Formula implication) {
    const Formula trigger = implication.first(), eventuality = implication.second();
    return make_response_conflicts(trigger, eventuality, avoidance.of(eventuality));
  });
}

FormulaSet compute_safety_conflicts(const Tableaux::Tableaux& t) {
  return compute_safety_conditions(t, {}, {}, t.root).map(make_safety_conflicts);
}

Tableaux::NodeSet live_frontier(const Tableaux::Tableaux& t, Formula eventuality) {
  const Formula fulfilment = Utils::chopF(eventuality);
  return t.nodes.filter([&](const Tableaux::Node& node) {
    // Pre-states that hold the formula are left out; only states count as fulfilling it.
    return isAnd(node) && std::ranges::find(node.formulas, fulfilment) != node.formulas.end();
  });
}

void print_Conflicts_info(std::string_view label, const FormulaSet& conflicts) {
  // Two reach conflicts give the line `#REACH-conflicts= 2`, followed by one line for each.
  Console::print_line("#" + std::string(label) + "-conflicts= " + std::to_string(conflicts.size()));
  const FormulaTexts texts(conflicts);
  for (Formula conflict : conflicts) Console::print_line(texts[conflict]);
}

std::vector<std::string> conflictsToString(std::span<const Formula> conflicts) {
  std::vector<std::string> texts;
  for (Formula conflict : conflicts) texts.push_back(show(conflict));
  return texts;
}

}  // namespace Conflict
