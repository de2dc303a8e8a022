/*
 * Renders a node as text; an edge shows only its target's heading, so printing ends even where
 * edges form a cycle.
 */
#include "checking/buchi_node.h"

namespace kelvo {

std::string buchi_node::heading() const {
  return _state->to_string() + " <" + (_p != nullptr ? _p->to_string() : " ") + ">";
}

std::string buchi_node::to_string() const {
  std::string text = heading() + "\n{\n";
  for (const auto& [label, target] : _edges) {
    text += "\t" + label->to_string() + " -> " + target->heading() + "\n";
  }
  return text + "}\n";
}

}  // namespace kelvo
