#include "engine/core/ComponentCast.h"

#include <memory>

namespace {
struct Owner {
  std::unique_ptr<component_cast::Entry[]> table;
  ~Owner() { component_cast::threadTable = nullptr; }
};
}  // namespace

component_cast::Entry* component_cast::MakeTable() {
  thread_local Owner owner;
  if (!owner.table) owner.table = std::make_unique<Entry[]>(kEntries);
  threadTable = owner.table.get();
  return threadTable;
}
