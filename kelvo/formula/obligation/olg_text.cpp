// The text forms of obligation trees.

#include <climits>

#include "formula/constant_folding.h"
#include "formula/messages.h"
#include "formula/obligation/olg_item.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

std::string atom_name(const olg_atom& atom) { return kelvo_formula::get_name(atom._var); }

// Both full forms come from this walk and differ only in `atom_text`. Junctions are parenthesised
// at each level, so the text needs no precedence; nothing is folded.
template <class AtomText>
std::string whole_text(const olg_item& item, const AtomText& atom_text) {
  switch (item._op) {
    case True:
      return "True";
    case False:
      return "False";
    case Literal:
      return atom_text(*item._atom);
    case Not:
      return "!" + atom_text(*item._atom);
    case Or:
    case And:
      return "(" + whole_text(*item._left, atom_text) + (item._op == Or ? " | " : " & ") +
             whole_text(*item._right, atom_text) + ")";
    default:
      print_error("[error type]olg convert error");
      return "Error";
  }
}

// The text with the occurrences that `is_shown` refuses taken as true, and constants folded.
template <class Predicate>
std::string partial_text(const olg_item& item, const Predicate& is_shown) {
  if (item._op > And) {
    print_error("olg convert error --- error type");
    return "";
  }
  if (item._atom != nullptr) {
    // A refused occurrence becomes True under a Not as well, not False, so it drops out of an And
    // but makes an Or True.
    return is_shown(item) ? (item._op == Not ? "! " : "") + atom_name(*item._atom) : "True";
  }
  if (item._left == nullptr) return item.to_string();

  // Operands are folded as texts, so a constant is known by the exact spelling that `whole_text`
  // and refused atoms give it.
  const auto constant = [](const std::string& text) {
    return text == "True" ? True : text == "False" ? False : Undefined;
  };
  // The result has no parentheses around itself; the parent adds them, so a and b under Or give
  // `(a) | (b)`.
  const char* between = item._op == Or ? ") | (" : ") & (";
  std::string left = partial_text(*item._left, is_shown);
  std::string right = partial_text(*item._right, is_shown);
  return fold_junction(item._op, std::move(left), std::move(right), constant,
                       [between](const std::string& kept_left, const std::string& kept_right) {
                         return "(" + kept_left + between + kept_right + ")";
                       });
}

}  // namespace

std::string olg_atom::to_olg_string() const {
  const std::string position = _pos < 0 ? "⊥" : convert_to_string(_pos);
  const char* frequency = _freq == Once ? "−" : _freq == Onwards ? "≥" : "inf";
  return "< " + atom_name(*this) + ", " + position + ", " + frequency + " >";
}

std::string olg_item::to_string() const { return whole_text(*this, atom_name); }

std::string olg_item::to_olg_string() const {
  return whole_text(*this, [](const olg_atom& atom) { return atom.to_olg_string(); });
}

// An Onwards atom from position 2 is shown for `pos` 2, 3 and so on, a Once atom at 2 only for 2.
// INT_MAX shows each Onwards atom, even one with a negative position.
std::string olg_item::get_olg_more_string(int pos) const {
  return partial_text(*this, [pos](const olg_item& item) {
    const olg_atom& atom = *item._atom;
    if (atom._freq == olg_atom::Once) return atom._pos == pos;
    const bool has_begun = pos == INT_MAX || (atom._pos >= 0 && atom._pos <= pos);
    return atom._freq == olg_atom::Onwards && has_begun;
  });
}

// `literal` is signed: -5 shows a Not item whose variable is 5, and 5 the plain one. It counts
// only for atoms with a negative position; for the others `holds_always` decides, whichever
// literal is asked for.
std::string olg_item::get_id_string(int literal) const {
  return partial_text(*this, [literal](const olg_item& item) {
    const olg_atom& atom = *item._atom;
    if (atom._pos >= 0) return atom.holds_always();
    return literal == (item._op == Not ? -atom._var : atom._var);
  });
}

}  // namespace kelvo
