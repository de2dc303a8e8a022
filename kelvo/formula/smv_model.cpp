// The formula table as an SMV model for co-safety formulas.

#include "formula/kelvo_formula.h"
#include "formula/messages.h"

namespace kelvo {
namespace {

using enum kelvo_formula::opkind;

// The constraint on variable `v`, which stands for `op` applied to `left` and `right`.
std::string transition(int op, const std::string& v, const std::string& left,
                       const std::string& right) {
  if (op == Next) return "  next (" + v + ") = " + right + ";\n";
  if (op == Until) {
    return "  next(" + v + ") = next(" + right + ") | (next(" + left + ") & " + v + ");\n";
  }
  return "  " + v + "=  " + left + (op == Or ? " | " : " & ") + right + ";\n";
}

std::string declaration(const std::string& name) { return "  " + name + " : boolean;\n"; }

}  // namespace

std::string kelvo_formula::cosafety2smv() {
  kf_map<std::string> variables;
  const auto name = [&](const kelvo_formula* f) {
    if (f == nullptr) return std::string();
    return variables.contains(f) ? variables[f] : f->to_string();
  };

  // Operands are older than their nodes, so they have their names when these are needed.
  std::string numbered, plain, transitions, comments;
  for (const kelvo_formula* f : all_kfs.nodes()) {
    if (f->is_junction() || f->_op == Next || f->_op == Until) {
      const std::string v = "v" + convert_to_string(variables.size() + 1);
      variables[f] = v;
      numbered += declaration(v);
      transitions += transition(f->_op, v, name(f->_left), name(f->_right));
      comments += v + " : " + f->to_string() + "\n";
    } else if (f->_op != Not) {
      plain += declaration(f->to_string());
    }
  }
  return "MODULE main\nVAR\n" + numbered + plain + "INIT\n  TRUE;\nTRANS\n" + transitions +
         "\n\n---------------comments\n" + comments;
}

}  // namespace kelvo
