// The DOT text of a tableau. Pre-states are circles and states squares, named n1, n2, ... in node
// order and labelled with their formulas.
#pragma once

#include <map>
#include <string>

#include "support/text_writer.h"
#include "tableau/dot_layout.h"
#include "tableau/tableaux.h"
#include "tableau/tags.h"

namespace Tableaux {

std::string tab2dot(const Tableaux& t);

// The same text, written as it is made: that of a large tableau runs to gigabytes.
void write_dot(const Tableaux& t, TextWriter& out);

// With "tag = <tag>" as the first line of every label.
std::string tab2dotWithTags(const Tableaux& t, const TagMap& tags);

// The single lines and blocks of these texts.
using DotLayout::line_join;
using DotLayout::order_flas;
using Numbering = std::map<Node, int64_t>;
Numbering numberNodes(const Tableaux& t);
std::string renderNode(const Numbering& numbering, const Node& node);
std::string renderNodeWithTags(const Numbering& numbering, const TagMap& tags, const Node& node);
std::string renderOneArc(const Numbering& numbering, const Node& source, const Node& target);
std::string renderArcs(const Numbering& numbering, const Tableaux& t);

}  // namespace Tableaux
