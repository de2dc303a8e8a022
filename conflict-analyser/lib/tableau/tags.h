// Eventuality tags: from which nodes of a tableau an eventuality (a U b, or F b) can be fulfilled.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "support/hash_map.h"
#include "tableau/tableaux.h"

namespace Tableaux {

// 0 at a node that holds b; otherwise the number of states on some way to such a node through nodes
// that hold the eventuality, or `pinf` if there is no way.
using Tag = int64_t;
inline constexpr Tag pinf = (1 << 29) - 1;

using TagMap = std::map<Node, Tag>;

// The tag of every node: `compute_tag` of `init_tag`, but without the repeated passes.
TagMap tagmap(const Tableaux& t, Formula eventuality);

// Whether the tag of `node` is finite.
bool check_eventuality(const Tableaux& t, const Node& node, Formula eventuality);

// The tag of a node that must be in the map.
Tag tag_of(const TagMap& tags, const Node& node);

// The definition of the tags, step by step: the nodes that hold b get 0 and the others `pinf`; one
// node takes a tag from its successors; every node does so, in ascending order; passes are repeated
// until one changes nothing. A finite tag is never changed again.
TagMap init_tag(const Tableaux& t, Formula eventuality);
TagMap new_tag(const Tableaux& t, Formula eventuality, TagMap tags, const Node& node);
TagMap evolve_tag(const Tableaux& t, Formula eventuality, TagMap tags);
TagMap compute_tag(const Tableaux& t, Formula eventuality, TagMap tags);

// Computes tags by node position, for many eventualities and on ever smaller parts of one tableau.
class Tagger {
 public:
  // `present` says which nodes count. The caller may later clear its flags, but not set them.
  Tagger(const NodeSet& nodes, const IndexRelation& arcs, const std::vector<char>& present);

  // The eventualities that some node holds.
  std::vector<Formula> eventualities() const;

  // The nodes that hold `formula` and were present at the start, in ascending order.
  std::span<const Index> holders(Formula formula) const;

  std::vector<Tag> tags(Formula eventuality) const;

 private:
  std::vector<char> taggable_nodes(Formula eventuality) const;

  const NodeSet& nodes_;
  const IndexRelation& arcs_;
  const std::vector<char>& present_;
  HashMap<Formula, std::vector<Index>> holders_;
};

}  // namespace Tableaux
