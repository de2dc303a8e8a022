// Extracting a model from a refined tableau. The program itself does not use it.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "tableau/model.h"
#include "tableau/tableaux.h"
#include "tableau/tags.h"

namespace Tableaux {

// A model whose nodes stand for states of `t`: it starts at the smallest state below the root and
// is closed by `build_model`.
Model::Model model(const Tableaux& t);

// The states that have a fragment in the model, each with the node where the fragment starts.
using BuiltStates = Set<std::pair<Node, Model::Node>>;

// Closes `m` at the frontier nodes `open`: each is merged into the node already built for its
// state, or gets the fragment of that state, numbered from k + 1 or past the largest number of
// `m`, whichever is greater.
Model::Model build_model(int64_t k, BuiltStates built, std::vector<Model::Node> open,
                         const Tableaux& t, Model::Model m);

// The fragment of a state, numbered from k: the dags of its eventualities pasted end to end, or a
// single step if it has none. A state that fulfils its eventualities itself and may not follow
// itself gets the single step after its dags.
Model::Model frag(int64_t k, const Tableaux& t, const Node& state);

// Pastes the dag of each eventuality, numbered from k, at the smallest frontier node of `m`, unless
// the state of that node no longer holds the eventuality.
Model::Model build_frag(int64_t k, const Tableaux& t, std::span<const Formula> eventualities,
                        Model::Model m);

// The state, its successors, and the smallest successor of each of those.
Tableaux build_frag_noeven(const Tableaux& t, const Node& state);

// The part of `t` that leads from `state`, along the least tags, to a state that fulfils the
// eventuality.
Tableaux dag(const Tableaux& t, const Node& state, Formula eventuality);

// A dag begins as one node, and is extended at its frontier node with the least tag until a state
// tagged 0 is on its frontier.
Tableaux init_dag(const Node& node);
Tableaux build_dag(const Tableaux& t, const TagMap& tags, Tableaux d);
Tableaux treat_dag_node(const Tableaux& t, const TagMap& tags, const Tableaux& d, const Node& node);

// The states of `t`, numbered from k in node order, with an arc wherever two arcs join two of them.
Model::Model tab_to_model(int64_t k, const Tableaux& t);

// The state of `t` that a model node stands for.
Node find_and(const Tableaux& t, const Model::Node& node);

}  // namespace Tableaux
