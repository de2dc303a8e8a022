// What conjuncts of the form G (now | X next) force, one step after another.

#include "formula/connectives.h"
#include "formula/obligation/olg_formula.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// Takes Nexts off all the formulas, pass by pass, until a pass meets one that has none. False when
// a Next is buried in a formula, or follows a formula without one.
bool strip_nexts(std::vector<kelvo_formula*>& formulas) {
  for (bool reached_present = false; !reached_present;) {
    for (kelvo_formula*& f : formulas) {
      if (!f->is_next()) {
        reached_present = true;
      } else if (reached_present || f->oper() != Next) {
        return false;
      } else {
        f = f->r_kf();
      }
    }
  }
  return true;
}

olg_item* conjoin_items(olg_item* a, olg_item* b) {
  if (a == nullptr || b == nullptr) return a == nullptr ? b : a;
  return olg_item::registered(And, a, b);
}

}  // namespace

std::pair<kelvo_formula*, kelvo_formula*> olg_formula::split_GX(kelvo_formula* body) {
  kelvo_formula* now = nullptr;
  std::vector<kelvo_formula*> later;
  for (kelvo_formula* disjunct : body->chain_elements(Or)) {
    if (!disjunct->is_next()) {
      now = disjoin(now, disjunct);
    } else if (disjunct->oper() == Next) {
      later.push_back(disjunct->r_kf());
    } else {
      return {};
    }
  }
  if (now == nullptr) return {};
  // Without a Next disjunct there is nothing to strip, and no pass would ever end.
  if (later.empty()) return {now, nullptr};
  if (!strip_nexts(later)) return {};
  return {now, chain(Or, later)};
}

void olg_formula::GX_loop() {
  olg_item* base = _root->proj(olg_item::at_position, 0);
  // A False base comes only from a False root, which forces nothing; as an operand of the And
  // below, it would reach the DIMACS writer, which has no literal for a constant.
  if (base->is_true() || base->is_false()) return;
  for (size_t step = 0; step < _gx_formulas.size() && base != nullptr; ++step) {
    olg_item* forced = nullptr;
    for (kelvo_formula* conjunct : _gx_formulas) {
      const auto [now, next] = split_GX(conjunct->r_kf());
      if (next == nullptr || conjoin_items(base, olg_item::of_formula(now, true))->SATCall()) {
        continue;
      }
      _gx_loop.resize(std::max(_gx_loop.size(), step + 1));
      _gx_loop[step] = conjoin(_gx_loop[step], next);
      forced = conjoin_items(forced, olg_item::of_formula(next, true));
      if (find_in_GX_loop(_gx_loop.back())) return;
    }
    // A pass that forces nothing leaves `_gx_loop` shorter than the passes made, which ends it.
    base = forced;
  }
}

bool olg_formula::find_in_GX_loop(const kelvo_formula* f) const {
  if (_gx_loop.empty()) return false;
  return std::find(_gx_loop.begin(), _gx_loop.end() - 1, f) != _gx_loop.end() - 1;
}

olg_item* olg_formula::G_be_implied() const {
  if (_gx_loop.empty()) return nullptr;
  kf_prt_set shared = _gx_loop.front()->and_to_set();
  for (kelvo_formula* step : _gx_loop) shared = shared.common_with(step->and_to_set());
  return shared.empty() ? nullptr : olg_item::of_formula(build_from_set(shared), true);
}

olg_item* olg_formula::GX_imply() const {
  olg_item* implied = nullptr;
  for (const kelvo_formula* step : _gx_loop) {
    implied = conjoin_items(implied, olg_item::of_formula(step, false));
  }
  return conjoin_items(implied, G_be_implied());
}

kelvo_formula* olg_formula::build_from_set(const kf_prt_set& conjuncts) {
  return chain(And, conjuncts);
}

}  // namespace kelvo
