// The obligation tree: a propositional formula over atom occurrences, each of which says when and
// how often the atom is needed.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "formula/kelvo_formula.h"

namespace kelvo {

// The position of an obligation that is not tied to one moment.
constexpr int no_position = -1;

struct olg_atom {
  enum freqkind {
    Once,      // At its position.
    Onwards,   // At its position and at every later moment.
    Infinite,  // Infinitely often.
  };

  std::string to_olg_string() const;
  bool holds_always() const { return _pos == 0 && _freq == Onwards; }

  int _var;  // The atom's code.
  int _pos;  // Next steps from now, or `no_position`.
  freqkind _freq;
  // The position that the atom lost below an Or.
  bool _saved = false;
  int _saved_pos = no_position;
};

// `_op` is True, False, Literal (an atom), Not (a negated atom), Or or And. A constant is never the
// operand of another item.
class olg_item {
 public:
  using opkind = kelvo_formula::opkind;
  using model = std::map<int, bool>;

  olg_item(opkind op, int pos, olg_item* left, olg_item* right, olg_atom* atom)
      : _op(op), _atom(atom), _left(left), _right(right), _pos(pos) {}
  // The registered tree of a propositional formula. Its atoms hold from now on (`inf`), or else
  // infinitely often.
  static olg_item* of_formula(const kelvo_formula* f, bool inf);
  // An item that the registry owns.
  static olg_item* registered(opkind op, olg_item* left, olg_item* right, olg_atom* atom = nullptr);
  static olg_atom* registered(const olg_atom& atom);
  // Frees every registered item and atom.
  static void destroy();

  bool is_true() const { return _op == kelvo_formula::True; }
  bool is_false() const { return _op == kelvo_formula::False; }

  // Calls `visit` for the atom and negated-atom items from left to right.
  template <class Visitor>
  void for_each_occurrence(const Visitor& visit) const {
    if (_atom != nullptr) visit(*this);
    if (_left != nullptr) _left->for_each_occurrence(visit);
    if (_right != nullptr) _right->for_each_occurrence(visit);
  }

  // ---- Positions and frequencies (olg_item.cpp)

  enum off_mode { below_or, below_until };

  // Takes the common position of the operands. An Or without one cannot say when it needs what.
  void settle_pos();
  // Moves the tree one step into the future.
  void plus_pos();
  // Takes the positions off the atoms.
  void off_pos(off_mode mode);
  // Puts the tree under a globally operator.
  void unonce_freq();
  // Whether the tree consists of `Onwards` atoms.
  bool is_more() const;

  // ---- Text (olg_text.cpp)

  std::string to_string() const;
  std::string get_olg_string() const { return to_string(); }
  std::string to_olg_string() const;
  // The part of the tree that applies at position `pos`; INT_MAX stands for "in the long run".
  std::string get_olg_more_string(int pos) const;
  // The unplaced occurrences of the signed atom code `literal`, with what always holds.
  std::string get_id_string(int literal) const;

  // ---- Satisfiability through the file cnf.dimacs (olg_dimacs.cpp)

  // Whether the tree is propositionally satisfiable; if so, `_model` receives the atoms' values.
  bool SATCall();
  // The DIMACS text of a tree that is no constant. Numbers its atoms and items.
  std::string toDimacs();

  // ---- Projections (olg_projection.cpp): the obligations that must hold at one moment

  enum projection_kind {
    all_onwards,     // Every `Onwards` atom.
    at_position,     // What is needed at position `value`.
    unplaced_atom,   // Atom `value` without a position, and what always holds.
    recurring_atom,  // Atom `value` where it is `Infinite`, and every `Onwards` atom.
  };
  enum value_kind { positions, unplaced_atoms, recurring_atoms };
  enum count_mode { count_unplaced, count_recurring };

  // The tree with all other occurrences taken as true. Shares the kept atom items with this one.
  olg_item* proj(projection_kind kind, int value);
  // Keeps what always holds and, of the other occurrences of `var`, the one numbered `index`.
  olg_item* proj_loc(int index, int var, int& counter);
  std::set<int> get_pos(value_kind kind) const;
  int get_max_loc(count_mode mode, int var) const;
  std::set<int> get_atoms() const;
  // Whether some projection is unsatisfiable.
  bool unsat();
  // Like `unsat`, after ruling out recurring literals that contradict the `Onwards` atoms.
  bool unsat2();
  // The tree with the `Infinite` occurrences of one literal taken as false.
  olg_item* replace_inf_item(int var, bool positive);
  // Gives the `Infinite` conjuncts their saved positions back, as `Onwards`.
  void change_freq();

  int _id = 0;   // The DIMACS variable of an Or or And.
  model _model;  // Atom code to value.
  opkind _op;
  olg_atom* _atom;
  olg_item* _left;
  olg_item* _right;
  int _pos;  // Steers the position arithmetic; the projections read only the atoms' positions.

  static std::vector<std::unique_ptr<olg_item>> _items;
  static inline std::vector<std::unique_ptr<olg_atom>> _atoms;

 private:
  static void initial();
  void getVars();
  void setId();
  int dimacs_literal() const;
  void toDimacsPlus(std::string& text) const;

  // The numbering of the latest problem: atom code to variable, and back.
  static inline std::unordered_map<int, int> _vMap;
  static inline std::vector<int> _vars;
  static inline int _varNum = 0;
  static inline int _clNum = 0;
};

}  // namespace kelvo
