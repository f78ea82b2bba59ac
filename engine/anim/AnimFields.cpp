/*
 * Copies a JSON object's values into a native object by matching each key to an entry in a field
 * table and letting that entry convert the value.
 */
#include "engine/anim/AnimFields.h"

#include "engine/core/DocumentError.h"

void anim_json::ReadFields(void* self, const std::vector<FieldInfo>& fields, const nlohmann::json& j,
                           std::initializer_list<const char*> skip, const std::string& where) {
  if (!j.is_object()) throw DocumentError(where + ": expected an object, got " + j.dump());
  ReadContext ctx;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool skipped = false;
    for (const char* s : skip) skipped = skipped || it.key() == s;
    if (skipped) continue;
    const FieldInfo* f = nullptr;
    for (const auto& fi : fields)
      if (fi.name == it.key()) f = &fi;
    if (!f) throw DocumentError(where + "." + it.key() + ": unknown field");
    try {
      // Keys are applied as they are met, so those before a failing one have already changed self.
      f->read(self, it.value(), ctx);
    } catch (const FieldError& e) {
      // Adds the path the reader lacks, as in "a.json.speed: ...".
      throw DocumentError(where + "." + it.key() + ": " + e.what());
    }
  }
}
