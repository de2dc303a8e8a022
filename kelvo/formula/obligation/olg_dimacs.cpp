// The satisfiability of obligation trees.

#include <minisat/core/Solver.h>

#include "formula/failure.h"
#include "formula/messages.h"
#include "formula/obligation/olg_item.h"
#include "formula/sat/dimacs_file.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

void append_clause(std::string& text, std::initializer_list<int> literals) {
  for (int literal : literals) {
    text += convert_to_string(literal);
    text += ' ';
  }
  text += "0\n";
}

}  // namespace

bool olg_item::SATCall() {
  // A constant has no atom and is neither Or nor And, so `setId` would throw on it. It is answered
  // here, and `_model` stays as it is.
  if (is_true() || is_false()) return is_true();
  Minisat::Solver solver;
  exchange_dimacs(toDimacs(), solver);
  if (!solver.simplify()) return false;

  const Minisat::lbool answer = solver.solveLimited({});
  if (answer == Minisat::lbool(false)) return false;
  // The solver can also answer "undefined", which must not pass for unsatisfiable.
  if (answer != Minisat::lbool(true)) throw run_error("Minisat cannot check the formula!");
  // Minisat counts variables from 0 and DIMACS from 1. As the atoms took the first numbers, solver
  // variable v belongs to `_vars[v]`; the higher ones stand for Ors and Ands and are not reported.
  for (int variable = 0; variable < std::ssize(_vars); ++variable) {
    _model[_vars[variable]] = solver.modelValue(variable) == Minisat::lbool(true);
  }
  return true;
}

std::string olg_item::toDimacs() {
  // The numbering is static and shared by all trees, so it is cleared first. The atoms must be
  // numbered before `setId` continues the count.
  initial();
  getVars();
  setId();
  std::string text =
      "p cnf " + convert_to_string(_varNum) + " " + convert_to_string(++_clNum) + "\n";
  append_clause(text, {dimacs_literal()});
  toDimacsPlus(text);
  return text;
}

void olg_item::initial() {
  _vMap.clear();
  _vars.clear();
  _varNum = _clNum = 0;
}

// Atoms are numbered first, by first occurrence.
void olg_item::getVars() {
  for_each_occurrence([](const olg_item& item) {
    // A repeated atom keeps its first number.
    if (!_vMap.try_emplace(item._atom->_var, _varNum + 1).second) return;
    _vars.push_back(item._atom->_var);
    ++_varNum;
  });
}

// The Ors and Ands follow in preorder; their clauses are counted on the way.
void olg_item::setId() {
  if (_atom != nullptr) return;
  if (_op != Or && _op != And) throw run_error("To Dimacs error! Unrecognized operators...");
  _id = ++_varNum;
  _clNum += _op == Or ? 1 : 2;
  _left->setId();
  _right->setId();
}

int olg_item::dimacs_literal() const {
  if (_atom == nullptr) return _id;
  return _op == Not ? -_vMap[_atom->_var] : _vMap[_atom->_var];
}

// An item's variable implies the item; the converse is not needed.
void olg_item::toDimacsPlus(std::string& text) const {
  if (_atom != nullptr) return;
  const int left = _left->dimacs_literal(), right = _right->dimacs_literal();
  if (_op == Or) {
    append_clause(text, {-_id, left, right});
  } else {
    append_clause(text, {-_id, left});
    append_clause(text, {-_id, right});
  }
  _left->toDimacsPlus(text);
  _right->toDimacsPlus(text);
}

}  // namespace kelvo
