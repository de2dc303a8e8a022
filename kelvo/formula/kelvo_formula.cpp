/*
 * Creates and looks up canonical nodes, atom codes and until markers. A constructor builds a
 * temporary over canonical operands; `unique` or `make` then returns the stored node of that
 * structure, adding a copy with a fresh identifier if there is none. Codes, names, nodes and
 * markers live in static tables that refer to one another, so `destroy` empties them together.
 */
#include "formula/kelvo_formula.h"

#include <climits>
#include <tuple>

#include "formula/failure.h"
#include "formula/messages.h"

namespace kelvo {
namespace {

// For non-negative arguments. Testing against `INT_MAX - b` avoids the overflow that testing the
// sum would cause.
int saturating_add(int a, int b) { return a > INT_MAX - b ? INT_MAX : a + b; }

}  // namespace

formula_table kelvo_formula::all_kfs;

kelvo_formula::kelvo_formula() { init_names(); }

kelvo_formula::kelvo_formula(int op, kelvo_formula* left, kelvo_formula* right, const tag_list* tag)
    : _op(op),
      _left(left != nullptr ? left->unique() : nullptr),
      _right(right != nullptr ? right->unique() : nullptr),
      _tag(tag),
      _hash(op ^ node_hash_seed) {
  init_names();
  _traits = own_traits();
  // Sums up the operands so that whole-tree queries need no walk. For `a & X b` the length is 1 +
  // 1 + 2 = 4, but the propositional length is 1 + 1 + 1 = 3, because X does not add its operand.
  for (const kelvo_formula* operand : {_left, _right}) {
    if (operand == nullptr) continue;
    _hash = hash_step(_hash, operand->_hash);
    _traits |= operand->_traits;
    _length = saturating_add(_length, operand->_length);
    if (is_junction() || op == Not) {
      _propositional_length = saturating_add(_propositional_length, operand->_propositional_length);
    }
  }
  _hash = hash_step(_hash, reinterpret_cast<uintptr_t>(tag));
}

kelvo_formula::kelvo_formula(unsigned number)
    : kelvo_formula(atom_code("var" + convert_to_string(number)), nullptr, nullptr) {}

uint8_t kelvo_formula::own_traits() const {
  switch (_op) {
    case Until:
      // `true U x` does not set the trait itself, but an Until inside x still passes its own up
      // through the constructor.
      return is_future() ? 0 : until_trait;
    case Next:
      return next_trait;
    case Release:
      return release_trait;
    case WNext:
      return wnext_trait;
    default:
      return is_atom() && names[_op].find(marker_prefix) != std::string::npos ? marker_trait : 0;
  }
}

void kelvo_formula::init_names() {
  if (!names.empty()) return;
  // The order must match `opkind`, as `names[op]` is the operator's text. These take codes 0 to
  // 10, so the first atom gets 11.
  names = {"true", "false", "Literal", "!", "|", "&", "X", "N", "U", "R", "Undefined"};
}

int kelvo_formula::atom_code(const std::string& name) {
  // Must run first, or an atom would take the code of an operator.
  init_names();
  const auto [entry, is_new] = ids.try_emplace(name, static_cast<int>(names.size()));
  if (is_new) names.push_back(name);
  return entry->second;
}

kelvo_formula* kelvo_formula::unique() {
  // The lookup compares operand addresses, which works because the constructor made the operands
  // canonical.
  if (_unique == nullptr) _unique = all_kfs.find(_op, _left, _right, _tag);
  if (_unique == nullptr) _unique = add_to_table();
  // Hands a simplification already known to this copy on to the canonical node, unless that has
  // one.
  if (_unique->_simp == nullptr) _unique->_simp = _simp;
  return _unique;
}

// Call only after a failed lookup. The stored copy takes over this node's fields, so its
// identifier and its link to itself are set afterwards.
kelvo_formula* kelvo_formula::add_to_table() const {
  kelvo_formula* canonical = all_kfs.add(*this);
  canonical->_unique = canonical;
  canonical->_id = _max_id++;
  return canonical;
}

// Operands must already be canonical. With others the lookup can miss an existing node, and a
// second one with the same structure would be stored.
kelvo_formula* kelvo_formula::make(int op, kelvo_formula* left, kelvo_formula* right) {
  kelvo_formula* known = all_kfs.find(op, left, right, nullptr);
  return known != nullptr ? known : kelvo_formula(op, left, right).add_to_table();
}

kelvo_formula* kelvo_formula::atom(const std::string& name) {
  return make(atom_code(name), nullptr, nullptr);
}

kelvo_formula* kelvo_formula::TRUE() {
  if (_TRUE == nullptr) _TRUE = make(True, nullptr, nullptr);
  return _TRUE;
}

kelvo_formula* kelvo_formula::FALSE() {
  if (_FALSE == nullptr) _FALSE = make(False, nullptr, nullptr);
  return _FALSE;
}

void kelvo_formula::destroy() {
  _until_map.clear();
  _var_until_map.clear();
  all_tags.clear();
  all_kfs.clear();
  ids.clear();
  names.clear();
  // These caches point into the table just cleared, so they must be reset for TRUE and FALSE to be
  // made anew.
  _TRUE = _FALSE = nullptr;
  _finite_traces = false;
}

// Compares operand and tag addresses, so the order may differ between runs.
bool kelvo_formula::operator<(const kelvo_formula& other) const {
  return std::tie(_left, _right, _op, _tag) <
         std::tie(other._left, other._right, other._op, other._tag);
}

// Call it on the canonical node, since the map is keyed by address. Repeated calls return the same
// marker; the first Until gets `FOR_UNTIL_0`, the next `FOR_UNTIL_1`. The second map leads back
// from marker to Until for `get_until`.
kelvo_formula* kelvo_formula::mark_until() {
  if (_op != Until) throw run_error("kelvo_formula::mark_until: the formula is not Until!");
  if (const auto known = _until_map.find(this); known != _until_map.end()) return known->second;
  kelvo_formula* marker = atom(std::string(marker_prefix) + convert_to_string(_until_map.size()));
  _until_map[this] = marker;
  _var_until_map[marker] = this;
  return marker;
}

kelvo_formula* kelvo_formula::get_var() {
  if (_op != Until) throw run_error("kelvo_formula::get_var: the formula is not Until!");
  return mark_until();
}

// Knows only markers made by `mark_until` since the last `destroy`; any other node throws.
kelvo_formula* kelvo_formula::get_until() const {
  const auto known = _var_until_map.find(this);
  if (known == _var_until_map.end()) {
    throw run_error("kelvo_formula::get_until: Cannot find the until formula for the variable " +
                    to_string() + "!");
  }
  return known->second;
}

}  // namespace kelvo
