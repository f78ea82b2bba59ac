#include "engine/core/ComponentCast.h"

#include <memory>

component_cast::Entry* component_cast::Table() {
  thread_local std::unique_ptr<Entry[]> table;
  if (!table) table = std::make_unique<Entry[]>(kEntries);
  return table.get();
}
