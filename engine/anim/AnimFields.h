#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"

namespace anim_json {
// Reads j's keys (other than those in skip) onto self through its field
// table. Controllers and sequences are shared content, so the fields are
// read without a document: references into a scene are refused. Throws
// DocumentError naming where and the field.
void ReadFields(void* self, const std::vector<FieldInfo>& fields, const nlohmann::json& j,
                std::initializer_list<const char*> skip, const std::string& where);
}  // namespace anim_json
