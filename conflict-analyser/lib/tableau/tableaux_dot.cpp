/*
 * Writes a tableau as DOT text along two routes that number the nodes alike, from 1 in node order.
 * `write_dot` works by node position: it prepares the names, lets `LabelWriter` rank the formulas
 * once, and streams nodes and then arcs to the writer, which `tab2dot` gathers into one string.
 * `tab2dotWithTags` instead looks nodes up in a `Numbering` and joins finished lines from the
 * `render` functions. A `Numbering` has to come from the tableau being rendered, since a node it
 * lacks ends in `missing_value`.
 */
#include "tableau/tableaux_dot.h"

#include <algorithm>

#include "support/failure.h"
#include "tableau/bit_sets.h"
#include "tableau/formula_text.h"

namespace Tableaux {
namespace {

constexpr std::string_view kPreStateShape = "circle";
constexpr std::string_view kStateShape = "square";

std::string_view shape_of(const Node& node) { return isAnd(node) ? kStateShape : kPreStateShape; }

int64_t number_of(const Numbering& numbering, const Node& node) {
  const auto entry = numbering.find(node);
  if (entry == numbering.end()) missing_value("Tableaux.numberNodes");
  return entry->second;
}

// Prints and ranks every formula of a tableau once, so that a label needs no sorting.
class LabelWriter {
 public:
  explicit LabelWriter(std::vector<Formula> formulas)
      : texts_(formulas), label_(BitSets::width_for(formulas.size())) {
    // The loop compares a text only with the last line, so it relies on this sort to bring equal
    // texts together.
    std::ranges::sort(formulas, DotLayout::label_order, [&](Formula f) { return texts_[f]; });
    for (Formula formula : formulas) {
      if (lines_.empty() || lines_.back() != texts_[formula]) lines_.push_back(texts_[formula]);
      // Slots of ids that were not passed in stay 0, so `write` may be given only formulas known
      // to the constructor.
      if (formula.id() >= line_of_.size()) line_of_.resize(formula.id() + 1);
      line_of_[formula.id()] = lines_.size() - 1;
    }
  }

  void write(const FormulaSet& formulas, TextWriter& out) {
    // Marks line numbers instead of sorting texts. Two formulas with the same text set the same
    // bit and so print one line.
    std::ranges::fill(label_, 0);
    for (Formula formula : formulas) BitSets::insert(label_, line_of_[formula.id()]);
    BitSets::for_each(label_, [&](Index line) { out << lines_[line] << "\n"; });
  }

 private:
  FormulaTexts texts_;
  std::vector<std::string_view> lines_;  // In label order.
  std::vector<Index> line_of_;           // By formula id.
  std::vector<BitSets::Word> label_;
};

// The successor of `number` when 1 to `last` are ordered by their texts: 1, 10, 11, ..., 2, 20, ...
size_t next_in_text_order(size_t number, size_t last) {
  // With `last` 12: 1 goes to 10, since 10 <= 12, then come 11 and 12; 12 is the last, so it is
  // cut to 1 and gives 2; 20 is too large, so 3 follows.
  if (number * 10 <= last) return number * 10;
  while (number % 10 == 9 || number == last) number /= 10;
  return number + 1;
}

void write_nodes(const NodeSet& nodes, const std::vector<std::string>& names, TextWriter& out) {
  LabelWriter labels(formulas_in(nodes));
  const std::string pre_state_start = DotLayout::label_start(kPreStateShape);
  const std::string state_start = DotLayout::label_start(kStateShape);
  // Counts the nodes written, because the numbers themselves give no end: after the final one they
  // wrap round to 1.
  for (size_t written = 0, number = 1; written < nodes.size(); ++written) {
    const Node& node = nodes[number - 1];
    out << names[number - 1] << (isAnd(node) ? state_start : pre_state_start);
    labels.write(node.formulas, out);
    out << DotLayout::kLabelEnd << "\n";
    number = next_in_text_order(number, nodes.size());
  }
}

void write_arcs(const IndexRelation& arcs, const std::vector<std::string>& names, TextWriter& out) {
  std::string line_start;
  for (Index source = 0; source < names.size(); ++source) {
    // The newline leads, so none follows the last arc. The part up to the arrow is built once per
    // source and reused for its targets.
    line_start.assign("\n").append(names[source]).append(DotLayout::kArrow);
    for (Index target : arcs.targets_of[source]) out << line_start << names[target];
  }
}

}  // namespace

void write_dot(const Tableaux& t, TextWriter& out) {
  std::vector<std::string> names(t.nodes.size());
  for (size_t i = 0; i < names.size(); ++i) names[i] = DotLayout::node_name(i + 1);
  out << DotLayout::kHeader;
  write_nodes(t.nodes, names, out);
  out << "\n";
  // The temporary pointer keeps the arcs alive until `write_arcs` returns. Their positions fit
  // `names` because both follow `t.nodes`.
  write_arcs(*indexed_arcs(t), names, out);
  out << DotLayout::kFooter;
}

std::string tab2dot(const Tableaux& t) {
  return TextWriter::to_string([&](TextWriter& out) { write_dot(t, out); });
}

std::string tab2dotWithTags(const Tableaux& t, const TagMap& tags) {
  const Numbering numbering = numberNodes(t);
  const auto render = [&](const Node& node) { return renderNodeWithTags(numbering, tags, node); };
  return DotLayout::digraph(t.nodes.map(render), renderArcs(numbering, t));
}

Numbering numberNodes(const Tableaux& t) {
  Numbering numbering;
  for (const Node& node : t.nodes) {
    // Nodes come in ascending order, so the hint at the end is right. The size is read before the
    // insertion: the first node gets 0 + 1 = 1, as in `write_dot`.
    numbering.emplace_hint(numbering.end(), node, numbering.size() + 1);
  }
  return numbering;
}

std::string renderNode(const Numbering& numbering, const Node& node) {
  return DotLayout::node_line(number_of(numbering, node), shape_of(node), node.formulas);
}

std::string renderNodeWithTags(const Numbering& numbering, const TagMap& tags, const Node& node) {
  // A node that cannot fulfil the eventuality shows `pinf` as a plain number, 536870911.
  return DotLayout::node_line(number_of(numbering, node), shape_of(node), node.formulas,
                              "tag = " + std::to_string(tag_of(tags, node)) + "\n");
}

std::string renderOneArc(const Numbering& numbering, const Node& source, const Node& target) {
  return DotLayout::arc_line(number_of(numbering, source), number_of(numbering, target));
}

std::string renderArcs(const Numbering& numbering, const Tableaux& t) {
  return DotLayout::arc_block(t.rel, [&](const Node& source, const Node& target) {
    return renderOneArc(numbering, source, target);
  });
}

}  // namespace Tableaux
