// The one formula type of kelvo. Nodes are hash-consed: there is one canonical node per structure,
// so pointer equality is formula equality. Only canonical nodes are stored or passed on.
//
// Each group of operations below names the source file that holds it.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formula/formula_table.h"
#include "formula/id_set.h"

namespace kelvo {

struct _ltl_formula;

// One round of the shift-and-xor hash that formulas, clauses and automaton nodes share.
constexpr uint64_t hash_step(uint64_t hash, uint64_t item) {
  return (hash << 5) ^ (hash >> 27) ^ item;
}
constexpr uint64_t list_hash_seed = 1315423911;
constexpr uint64_t node_hash_seed = 0x9CCF8D4E9;
inline uint64_t hash_addresses(const void* first, const void* second) {
  return hash_step(reinterpret_cast<uintptr_t>(first) ^ node_hash_seed,
                   reinterpret_cast<uintptr_t>(second));
}

class kelvo_formula {
 public:
  // Operator codes. An atom's code is the index of its name in `names`, above `Undefined`.
  // F x is (true U x) and G x is (false R x). A unary operator has its operand on the right.
  enum opkind { True, False, Literal, Not, Or, And, Next, WNext, Until, Release, Undefined };
  enum poskind : int { Left, Right, All };

  struct kf_prt_hash {
    size_t operator()(const kelvo_formula* f) const { return f->_id; }
  };
  using kf_prt_set = id_set<kelvo_formula>;
  using int_prt_map = std::map<int, kelvo_formula*>;
  using tag_list = std::vector<kelvo_formula*>;
  template <class Value>
  using kf_map = std::unordered_map<const kelvo_formula*, Value, kf_prt_hash>;

  // Every until marker has this in its name, and no atom of the input may.
  static constexpr std::string_view marker_prefix = "FOR_UNTIL_";

  // ---- Nodes and the formula table (kelvo_formula.cpp)

  // The constructors make temporaries; `unique` gives the canonical node.
  kelvo_formula();
  kelvo_formula(int op, kelvo_formula* left, kelvo_formula* right, const tag_list* tag = nullptr);
  // The atom "var" followed by the number.
  explicit kelvo_formula(unsigned number);

  kelvo_formula* unique();
  kelvo_formula* clone() const { return new kelvo_formula(*this); }
  // The canonical node over canonical operands.
  static kelvo_formula* make(int op, kelvo_formula* left, kelvo_formula* right);
  static kelvo_formula* atom(const std::string& name);
  static kelvo_formula* TRUE();
  static kelvo_formula* FALSE();
  // Frees every node, name, tag and marker at once.
  static void destroy();

  bool operator==(const kelvo_formula& other) const {
    return _op == other._op && _left == other._left && _right == other._right && _tag == other._tag;
  }
  bool operator<(const kelvo_formula& other) const;

  int oper() const { return _op; }
  kelvo_formula* l_kf() const { return _left; }
  kelvo_formula* r_kf() const { return _right; }
  const tag_list* tag() const { return _tag; }
  uint64_t hash() const { return _hash; }
  // Dense, in order of creation; canonical nodes only.
  int id() const { return _id; }
  static std::string get_name(int index) { return names[index]; }

  // ---- Until markers (kelvo_formula.cpp): the atom that says an Until is fulfilled now.

  kelvo_formula* mark_until();
  kelvo_formula* get_var();
  kelvo_formula* get_until() const;
  bool is_until_marked() const { return is_atom() && holds(marker_trait); }

  // ---- Structural queries (structure.cpp)

  bool is_constant() const { return _op == True || _op == False; }
  bool is_atom() const { return _op > Undefined; }
  bool is_literal() const { return is_atom() || (_op == Not && _right->is_atom()); }
  bool is_junction() const { return _op == And || _op == Or; }
  // Next, Until or Release; a weak next does not count.
  bool is_temporal() const { return _op == Next || _op == Until || _op == Release; }
  bool is_future() const { return _op == Until && _left->_op == True; }
  bool is_globally() const { return _op == Release && _left->_op == False; }
  // These four look at the whole tree. `is_until` passes over eventually formulas.
  bool is_until() const { return holds(until_trait); }
  bool is_next() const { return holds(next_trait); }
  bool release_free() const { return !holds(release_trait); }
  bool is_wnext_free() const { return !holds(wnext_trait); }
  bool is_cosafety() const;
  // Whether all leaves below the Ands and Ors are globally formulas.
  bool is_global();
  // Whether f is one of the leaves below the Ands and Ors.
  bool find(const kelvo_formula* f) { return leaves().contains(f); }
  bool find_prop_atom(const kelvo_formula* f) { return find(f); }
  kf_prt_set leaves();
  // The number of nodes of the tree, shared ones counted each time; stops at INT_MAX.
  int get_length() const { return _length; }
  // Likewise, but without looking into anything other than And, Or and Not.
  int propositional_length() const { return _propositional_length; }
  // Whether f stands at position `pos` of this node, which must have operator `op`. With `All`,
  // whether f is an element of the op tree.
  bool contain(poskind pos, int op, kelvo_formula* f);
  // Whether a node at position `pos1` of this `op1` node has f at position `pos2` of its `op2`.
  bool contain(poskind pos1, int op1, poskind pos2, int op2, kelvo_formula* f);

  // ---- Negation normal form (normal_form.cpp)

  // With `is_ltlf` (finite traces) a negated next becomes a weak next. Throw `input_error`.
  explicit kelvo_formula(std::string_view text, bool is_ltlf = false);
  kelvo_formula(const _ltl_formula* tree, bool negated, bool is_ltlf);
  void build(const _ltl_formula* tree, bool negated, bool is_ltlf);
  kelvo_formula* nnf();
  kelvo_formula* nnf_not();

  // ---- Text (formula_text.cpp, smv_model.cpp)

  std::string to_string() const;
  std::string to_RPN() const;
  static void print_all_formulas();
  // The whole formula table as an SMV module.
  static std::string cosafety2smv();

  // ---- Simplification (simplification.cpp, conflicts.cpp)

  using code_set = std::unordered_set<int>;
  // An equivalent formula, whose And and Or chains are right-nested and ascend by identifier.
  kelvo_formula* simplify();
  bool is_simplified() const { return _simp == this; }
  static kelvo_formula* simplify_or(kelvo_formula* a, kelvo_formula* b);
  static kelvo_formula* simplify_and(kelvo_formula* a, kelvo_formula* b);
  // Simplifies each side on its own and looks for conflicts only between the sides.
  static kelvo_formula* simplify_and_weak(kelvo_formula* a, kelvo_formula* b);
  static kelvo_formula* simplify_next(kelvo_formula* operand);
  static kelvo_formula* simplify_until(kelvo_formula* a, kelvo_formula* b);
  static kelvo_formula* simplify_release(kelvo_formula* a, kelvo_formula* b);
  // The ordered chain of the conjuncts of both, unsimplified; null is an empty chain.
  static kelvo_formula* merge_and(kelvo_formula* a, kelvo_formula* b);
  // Appends the elements of this op tree to `elements`.
  void split(int op, std::vector<kelvo_formula*>& elements, bool simplify_elements);
  // Records a literal; true when its complement was recorded before, or f is false.
  static bool mutex(const kelvo_formula* f, code_set& plain, code_set& negated);
  bool mutex(int op, code_set& plain, code_set& negated);
  // True when f & g is unsatisfiable on syntactic grounds. False proves nothing.
  static bool is_conflict(kelvo_formula* f, kelvo_formula* g);

  // ---- One-step unfolding (unfolding.cpp)

  // A propositional formula over atoms, until markers and Next formulas.
  kelvo_formula* flatted();
  // Whether the required Untils are fulfilled on a loop on which `markers` were true.
  bool model_until(const kf_prt_set& markers) const;
  // What is left to satisfy after a position at which `literals` hold.
  kelvo_formula* progf(const kf_prt_set& literals);

  // ---- Conjunct sets and chains (formula_sets.cpp)

  // What is left when all `op` nodes at the top are taken apart.
  kf_prt_set tree_elements(int op);
  kf_prt_set to_set() { return tree_elements(And); }
  void to_set(kf_prt_set& conjuncts) { conjuncts.insert(to_set()); }
  kf_prt_set and_to_set() { return to_set(); }
  // The steps of the walk along a right-nested chain, and the elements that walk meets.
  kelvo_formula* kf_now(int op) { return _op == op ? _left : unique(); }
  kelvo_formula* kf_next(int op) const { return _op == op ? _right : nullptr; }
  std::vector<kelvo_formula*> chain_elements(int op);
  // The atoms, without markers.
  kf_prt_set get_alphabet();
  kf_prt_set until_conjuncts();
  kf_prt_set get_until_flags();
  static bool contain(const kf_prt_set& a, const kf_prt_set& b) { return a.includes(b); }
  // Moves the conjuncts X G x into `erased`; null when no conjunct is left.
  kelvo_formula* erase_next_global(kf_prt_set& erased);
  // Adds the atoms about which `literals` says nothing, and drops true.
  void complete(kf_prt_set& literals);
  // The conjunction without its markers.
  kelvo_formula* normal();

  // ---- Propositional satisfiability (sat/assignments.cpp)

  // One satisfying assignment: every leaf, or its negation. Empty when there is none.
  kf_prt_set SAT();
  kf_prt_set SAT_core();
  // The clauses that `SAT_core` solves; `leaves` receives the leaf behind each leaf variable.
  std::vector<std::vector<int>> toDIMACS(int_prt_map& leaves);
  // The atom literals of the model in a SAT solver's result file.
  static kf_prt_set get_prop(const std::string& file_name, const int_prt_map& leaves);
  static void print_sat_count();

  // ---- Finite traces (finite_traces.cpp)

  // The text of an infinite-trace formula in which the atom Tail holds as long as the trace lasts.
  std::string ltlf2ltl() const;
  std::string ltlf2ltlTranslate() const;
  // Whether the formula holds at a last position with exactly these literals.
  bool model(const kf_prt_set& literals) const;
  bool model(kelvo_formula* literals) const { return model(literals->to_set()); }
  // Propositional conditions for the formula to hold: at the last position (`ofg`), at every
  // position of a constant trace (`ofr`), at the start of a long enough constant trace (`off`).
  kelvo_formula* ofg();
  kelvo_formula* ofr();
  kelvo_formula* off();
  // What the formula demands of the current position.
  kelvo_formula* cf();

  // ---- Tagging (tagging.cpp)

  // A copy in which every node carries the Untils in whose right operand it lies, outermost first.
  kelvo_formula* classify(const tag_list* untils = nullptr);

  // Display texts by operator code, and the codes of the atoms.
  static inline std::vector<std::string> names;
  static inline std::unordered_map<std::string, int> ids;
  static formula_table all_kfs;
  static inline std::set<tag_list> all_tags;
  static inline kf_map<kelvo_formula*> _until_map;
  static inline kf_map<kelvo_formula*> _var_until_map;
  static inline int _max_id = 0;
  static inline int _sat_count = 0;

 private:
  // What occurs somewhere in the tree.
  enum trait : uint8_t {
    until_trait = 1,
    next_trait = 2,
    release_trait = 4,
    wnext_trait = 8,
    marker_trait = 16,
  };

  bool holds(trait wanted) const { return (_traits & wanted) != 0; }
  uint8_t own_traits() const;
  // Makes the canonical node of a structure that has none yet.
  kelvo_formula* add_to_table() const;
  static void init_names();
  static int atom_code(const std::string& name);
  static kelvo_formula* simplified_chain(int op, const kf_prt_set& elements);

  int _op = Undefined;
  int _id = -1;
  kelvo_formula* _left = nullptr;
  kelvo_formula* _right = nullptr;
  const tag_list* _tag = nullptr;
  uint64_t _hash = 0;
  int _length = 1;
  int _propositional_length = 1;
  uint8_t _traits = 0;
  // Memos of `unique`, `simplify` and `flatted`.
  kelvo_formula* _unique = nullptr;
  kelvo_formula* _simp = nullptr;
  kelvo_formula* _flatted = nullptr;

  // Set once a formula has been read for finite traces. There a Next also says that the trace goes
  // on, which the simplifier must not lose.
  static inline bool _finite_traces = false;
  static inline kelvo_formula* _TRUE = nullptr;
  static inline kelvo_formula* _FALSE = nullptr;
};

using kf_prt_set = kelvo_formula::kf_prt_set;

}  // namespace kelvo
