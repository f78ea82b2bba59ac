/*
 * Keeps one 32-bit mask per layer saying which layers it collides with, and clears bits from a
 * JSON list of pairs. SetIgnore writes each pair into both masks, so a lookup gives the same
 * answer from either side. Loading adds to the current table, so pairs ignored earlier stay
 * ignored until Reset or SetIgnore changes them.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

PhysicsLayers::PhysicsLayers() { Reset(); }

void PhysicsLayers::Reset() { masks_.fill(~0u); }

void PhysicsLayers::SetIgnore(int a, int b, bool ignore) {
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so the range check
  // must come before the masks are built.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
  if (ignore) {
    masks_[ua] &= ~(1u << b);
    masks_[ub] &= ~(1u << a);
  } else {
    masks_[ua] |= 1u << b;
    masks_[ub] |= 1u << a;
  }
}

uint32_t PhysicsLayers::MaskOf(int layer) const {
  return layer >= 0 && layer < 32 ? masks_[static_cast<size_t>(layer)] : ~0u;
}

namespace {
// A layer by name, or by number as a fallback for unnamed layers.
int LayerOf(const nlohmann::json& j) {
  if (j.is_string()) return LayerMask::NameToLayer(j.get<std::string>());
  if (j.is_number_integer()) {
    auto v = j.get<long long>();
    return v >= 0 && v < 32 ? static_cast<int>(v) : -1;
  }
  return -1;
}
}  // namespace

int PhysicsLayers::Load(const nlohmann::json& doc, const std::string& file) {
  if (!doc.is_object() || !doc.contains("collision")) return 0;
  const auto& c = doc["collision"];
  if (!c.is_object()) {
    Log::Error(file + ": \"collision\" must be an object with an \"ignore\" list");
    return 0;
  }
  if (!c.contains("ignore")) return 0;
  const auto& list = c["ignore"];
  if (!list.is_array()) {
    Log::Error(file + ": collision.ignore must be a list of layer pairs");
    return 0;
  }
  int n = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& pair = list[i];
    const std::string where = file + ": collision.ignore[" + std::to_string(i) + "]";
    if (!pair.is_array() || pair.size() != 2) {
      Log::Error(where + " must be a pair of layer names, got " + pair.dump());
      continue;
    }
    int a = LayerOf(pair[0]), b = LayerOf(pair[1]);
    if (a < 0 || b < 0) {
      Log::Error(where + " names an unknown layer: " + pair.dump());
      continue;
    }
    SetIgnore(a, b, true);
    // Counts accepted entries, so a pair listed twice counts twice.
    ++n;
  }
  return n;
}

void PhysicsLayers::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return;
  // The last argument turns exceptions off: a syntax error comes back as a discarded value, tested
  // below.
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error(path + ": not valid JSON; every layer collides with every layer");
    return;
  }
  Load(doc, path);
}
