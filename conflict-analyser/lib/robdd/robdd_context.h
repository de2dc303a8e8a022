#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "robdd/robdd.h"
#include "robdd/uid_generator.h"
#include "support/failure.h"
#include "support/hash_map.h"

// The key of the unique table.
template <class V>
struct ROBDDId {
  Identifier lowId;
  V var;
  Identifier highId;

  bool operator==(const ROBDDId&) const = default;
};

template <class V>
struct std::hash<ROBDDId<V>> {
  size_t operator()(const ROBDDId<V>& key) const {
    return hash_combine(hash_combine(0, std::hash<V>()(key.var)), key.lowId) + key.highId;
  }
};

// The key of the operation cache. It holds no operator.
struct ROBDDOpId {
  Identifier leftId;
  Identifier rightId;

  bool operator==(const ROBDDOpId&) const = default;
};

template <>
struct std::hash<ROBDDOpId> {
  size_t operator()(const ROBDDOpId& key) const {
    return hash_combine(0, key.leftId) + key.rightId;
  }
};

// The state of the engine: the supply of identifiers, the unique table and the operation cache.
//
// A context is a value. The operations that extend one take it and return its successor, and a copy
// kept by the caller stays as it was. Copies share their tables until one is extended, so a context
// that is handed on with std::move is extended in place.
template <class V>
class ROBDDContext {
 public:
  using Diagram = ROBDD<V>;

  static ROBDDContext mkContext() { return ROBDDContext(); }

  std::optional<Diagram> lookup(const ROBDDId<V>& key) const { return find(*uniqueTable_, key); }
  std::optional<Diagram> lookupOp(const ROBDDOpId& key) const { return find(*opContext_, key); }

  Diagram lookupUnsafe(const ROBDDId<V>& key) const {
    const Diagram* node = uniqueTable_->find(key);
    if (node == nullptr) internal_error("ROBDDContext.lookupUnsafe", "expected a found entry");
    return *node;
  }

  // The node that a reference names; any other diagram itself.
  Diagram resolve(Diagram diagram) const {
    if (diagram.kind() != Diagram::Kind::ROBDDRef) return diagram;
    return lookupUnsafe({diagram.lowId(), diagram.var(), diagram.highId()});
  }

  // Whether the diagram is that of a single variable or of its negation.
  bool isSingleton(const Diagram& diagram) const {
    const Diagram node = resolve(diagram);
    return !node.is_leaf() && node.low().is_leaf() && node.high().is_leaf();
  }

  static ROBDDContext insert(const ROBDDId<V>& key, Diagram node, ROBDDContext context) {
    unshared(context.uniqueTable_)[key] = std::move(node);
    return context;
  }

  static ROBDDContext insertOp(const ROBDDOpId& key, Diagram result, ROBDDContext context) {
    unshared(context.opContext_)[key] = std::move(result);
    return context;
  }

  static std::pair<Identifier, ROBDDContext> allocId(ROBDDContext context) {
    const auto [id, rest] = context.generator_.allocId();
    context.generator_ = rest;
    return {id, std::move(context)};
  }

  static ROBDDContext clearOpContext(ROBDDContext context) {
    if (context.opContext_.use_count() > 1) context.opContext_ = std::make_shared<OpCache>();
    context.opContext_->clear();
    return context;
  }

 private:
  using UniqueTable = HashMap<ROBDDId<V>, Diagram>;
  using OpCache = HashMap<ROBDDOpId, Diagram>;

  ROBDDContext() = default;

  template <class Key>
  static std::optional<Diagram> find(const HashMap<Key, Diagram>& table, const Key& key) {
    const Diagram* found = table.find(key);
    return found == nullptr ? std::nullopt : std::optional(*found);
  }

  template <class Table>
  static Table& unshared(std::shared_ptr<Table>& table) {
    if (table.use_count() > 1) table = std::make_shared<Table>(*table);
    return *table;
  }

  UIDGenerator generator_ = UIDGenerator::mkGenerator();
  std::shared_ptr<UniqueTable> uniqueTable_ = std::make_shared<UniqueTable>();
  std::shared_ptr<OpCache> opContext_ = std::make_shared<OpCache>();
};

// What the node-level operations return: the context to go on with, and the diagram.
template <class V>
using ROBDDResult = std::pair<ROBDDContext<V>, ROBDD<V>>;

// Takes the diagram out of a result and makes `context` the context that came with it.
template <class V>
ROBDD<V> carry_on(ROBDDContext<V>& context, ROBDDResult<V> result) {
  context = std::move(result.first);
  return std::move(result.second);
}
