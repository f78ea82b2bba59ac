/*
 * Turns colours, object paths and asset addresses from a document into values for the field
 * codecs. Paths go through the reader in the ReadContext, addresses through the current engine's
 * catalog, so an engine must exist before an asset field is read. Input that fits no accepted form
 * ends in a FieldError, to which list and struct codecs add the position.
 */
#include "engine/core/FieldCodec.h"

#include <cstdlib>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/DocumentReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, ReadContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      int b[4] = {0, 0, 0, 255};
      bool ok = true;
      // Each pair of digits after '#' fills one byte: "#FF8000" gives 255, 128, 0, and b[3] stays
      // 255, so six digits mean opaque.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
        if (hi < 0 || lo < 0) ok = false;
        b[i / 2] = hi * 16 + lo;
      }
      if (ok) {
        out = Color::FromBytes(b[0], b[1], b[2], b[3]);
        return;
      }
    }
    throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
  }
  float v[4] = {0, 0, 0, 1};
  field_detail::Floats(j, v, 3, 4);
  out = {v[0], v[1], v[2], v[3]};
}

Object* ResolveDocumentRef(const nlohmann::json& value, const std::string& componentType, ReadContext& ctx,
                           const std::function<Object*(GameObject*)>& pick) {
  if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
    throw FieldError("expected {\"ref\": path} or {\"asset\": address}, got " + value.dump());
  if (!ctx.reader) throw FieldError("references need a document");
  Object* o = ctx.reader->ResolvePath(value["ref"].get<std::string>(), componentType);
  // Without a component name the reader's result is taken as a GameObject and pick chooses the
  // part that fits the field; a named component is returned as found, and the caller checks its
  // type.
  if (componentType.empty()) {
    Object* picked = pick(static_cast<GameObject*>(o));
    if (!picked) throw FieldError("object '" + value["ref"].get<std::string>() + "' has no component of the field's type");
    return picked;
  }
  return o;
}

std::shared_ptr<Asset> LoadDocumentAsset(const std::string& address, const std::type_info& type, ReadContext& ctx) {
  AssetCatalog& cat = Engine::Current().assets();
  auto a = cat.Load(address, type);
  if (!a) throw FieldError("missing asset '" + address + "' (" + cat.lastError() + ")");
  if (ctx.owner) ctx.owner->BindAsset(a);
  return a;
}

GameObject* LoadDocumentTemplate(const std::string& address, ReadContext& ctx) {
  // The cast is unchecked and relies on the type passed to the load.
  auto t = std::static_pointer_cast<TemplateAsset>(LoadDocumentAsset(address, typeid(TemplateAsset), ctx));
  return t->root();
}
