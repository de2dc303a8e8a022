// The obligation pre-check: propositional arguments that settle many formulas without a search.
#pragma once

#include <deque>
#include <optional>
#include <utility>

#include "formula/obligation/olg_item.h"

namespace kelvo {

class olg_formula {
 public:
  // f is canonical and in negation normal form.
  explicit olg_formula(kelvo_formula* f);
  ~olg_formula();
  olg_formula(const olg_formula&) = delete;
  olg_formula& operator=(const olg_formula&) = delete;

  // The verdict of `sat`, then `unsat`, if they have one. `model` receives the model of `sat`.
  static std::optional<bool> decide(kelvo_formula* f, olg_item::model* model = nullptr);

  // True when repeating one letter, `_model`, for ever satisfies the formula.
  bool sat();
  // True when obligations that must hold at one moment contradict each other.
  bool unsat();

  // A new tree without temporal operators, to be freed with `destroy`.
  static olg_item* build(const kelvo_formula* f);
  static void destroy(olg_item* tree);
  // The number of next steps that all of f lies ahead, or `no_position`.
  static int get_pos(const kelvo_formula* f);

  std::string to_string() const { return _root->to_string(); }
  std::string to_olg_string() const { return _root->to_olg_string(); }
  // Adds the atoms' positions above 0 to `_pos_list` and the other literals to `_lit_list`.
  void col_info(const olg_item* tree);

  // ---- Conjuncts G (now | X next) (olg_gx_loop.cpp)

  // (now, next) of a body whose Next disjuncts all lie equally far ahead, next null when there are
  // none; two nulls when the body has no disjunct without a Next, or a Next is buried or uneven.
  static std::pair<kelvo_formula*, kelvo_formula*> split_GX(kelvo_formula* body);
  // Fills `_gx_loop` with what these conjuncts force, step by step, until it repeats or ends.
  void GX_loop();
  bool find_in_GX_loop(const kelvo_formula* f) const;
  // Registered trees: what all steps of the loop share, and all that the loop implies. May be null.
  olg_item* G_be_implied() const;
  olg_item* GX_imply() const;
  static kelvo_formula* build_from_set(const kf_prt_set& conjuncts);

  olg_item* _root = nullptr;
  std::vector<int> _pos_list;
  std::vector<int> _lit_list;
  // These three own their trees: of the G conjuncts, of the other conjuncts, and of x for each
  // conjunct G (... | F x) that is neither of the release nor of the until kind.
  std::vector<olg_item*> _global_items;
  std::vector<olg_item*> _other_items;
  std::vector<olg_item*> _future_items;
  // The G conjuncts by what their body holds: a Release, an Until, or disjuncts of several
  // positions or of one.
  std::vector<olg_item*> _release_items;
  std::vector<olg_item*> _until_items;
  std::vector<olg_item*> _mixed_pos_items;
  std::vector<olg_item*> _same_pos_items;
  // The other conjuncts, without and with a Release.
  std::vector<olg_item*> _rf_items;
  std::vector<olg_item*> _nrf_items;
  std::vector<kelvo_formula*> _gx_formulas;  // The formulas of `_mixed_pos_items`.
  std::vector<kelvo_formula*> _gx_loop;
  olg_item::model _model;

 private:
  void classify(kelvo_formula* f);
  void classify_global(kelvo_formula* conjunct, olg_item* tree);
  void join_to_root(olg_item* tree);

  std::deque<olg_item> _joins;
};

}  // namespace kelvo
