#include "engine/core/DocumentReader.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DocumentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"

using nlohmann::json;

nlohmann::json DocumentReader::Parse(const std::string& text, const std::string& file) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw DocumentError(file + ": not valid JSON: " + e.what());
  }
}

void DocumentReader::Fail(const std::string& path, const std::string& field, const std::string& what) const {
  std::string msg = file_ + ": " + (path.empty() ? "<document>" : path);
  if (!field.empty()) msg += ": " + field;
  throw DocumentError(msg + ": " + what);
}

std::vector<std::unique_ptr<GameObject>> DocumentReader::ReadScene(const json& doc, const std::string& file,
                                                                   Scene* holder) {
  DocumentReader r(file, holder);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    r.Fail("", "objects", "a scene document is {\"objects\": [...]}");
  std::vector<std::unique_ptr<GameObject>> roots;
  for (const auto& o : doc["objects"]) {
    roots.push_back(r.Build(o, nullptr, ""));
    r.roots_.push_back(roots.back().get());
  }
  for (const auto& p : r.pending_) r.ReadFields(p);
  return roots;
}

std::unique_ptr<GameObject> DocumentReader::ReadTemplate(const json& doc, const std::string& file, Scene* holder) {
  DocumentReader r(file, holder);
  auto root = r.Build(doc, nullptr, "");
  r.roots_.push_back(root.get());
  for (const auto& p : r.pending_) r.ReadFields(p);
  return root;
}

std::unique_ptr<GameObject> DocumentReader::Build(const json& j, GameObject* parent, const std::string& parentPath) {
  if (!j.is_object()) Fail(parentPath, "", "an object must be a JSON object");
  std::unique_ptr<GameObject> go;
  std::string path;

  if (j.contains("instance")) {
    if (!j["instance"].is_string()) Fail(parentPath, "instance", "expected a template address");
    const std::string address = j["instance"].get<std::string>();
    auto t = Engine::Current().assets().Load<TemplateAsset>(address);
    if (!t) Fail(parentPath, "instance", "missing template '" + address + "' (" + Engine::Current().assets().lastError() + ")");
    CloneMap map;
    go = CloneDetached(t->root(), holder_, map);
    go->parent_ = parent;
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail(parentPath, "name", "expected a text");
      go->name_ = j["name"].get<std::string>();
    }
    path = parentPath.empty() ? go->name_ : parentPath + "/" + go->name_;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "instance" && it.key() != "name" && it.key() != "transform" && it.key() != "active")
        Fail(path, it.key(), "an instance takes only name, active and transform");
  } else {
    if (!j.contains("name") || !j["name"].is_string()) Fail(parentPath, "name", "every object needs a name");
    go = std::unique_ptr<GameObject>(new GameObject(j["name"].get<std::string>(), holder_));
    go->parent_ = parent;
    path = parentPath.empty() ? go->name_ : parentPath + "/" + go->name_;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k != "name" && k != "active" && k != "layer" && k != "tag" && k != "transform" && k != "components" &&
          k != "children")
        Fail(path, k, "unknown key");
    }
    if (j.contains("layer")) {
      const json& l = j["layer"];
      int layer = l.is_number_integer() ? l.get<int>() : l.is_string() ? LayerMask::NameToLayer(l.get<std::string>()) : -1;
      if (layer < 0 || layer > 31) Fail(path, "layer", "unknown layer " + l.dump());
      go->layer_ = layer;
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) Fail(path, "tag", "expected a text");
      go->tag_ = j["tag"].get<std::string>();
    }
    if (j.contains("transform") && j["transform"].contains("type")) {
      const json& tt = j["transform"]["type"];
      const TypeInfo* type = tt.is_string() ? ComponentRegistry::Find(tt.get<std::string>()) : nullptr;
      if (!type || !type->isTransform) Fail(path, "transform.type", "unknown transform type " + tt.dump());
      go->AddComponent(*type);
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) Fail(path, "components", "expected a list");
      for (const auto& cj : j["components"]) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          Fail(path, "components", "each component needs a \"type\"");
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = ComponentRegistry::Find(typeName);
        if (!type) Fail(path, typeName, "unknown component type");
        if (!type->create || type->isTransform) Fail(path, typeName, "this type cannot be added as a component");
        go->AddComponent(*type);
      }
    }
    pending_.push_back({go.get(), &j});
    if (j.contains("children")) {
      if (!j["children"].is_array()) Fail(path, "children", "expected a list");
      for (const auto& cj : j["children"]) go->children_.push_back(Build(cj, go.get(), path));
    }
  }

  if (j.contains("active")) {
    if (!j["active"].is_boolean()) Fail(path, "active", "expected true or false");
    go->activeSelf_ = j["active"].get<bool>();
  }
  if (j.contains("instance") && j.contains("transform")) ReadComponent(go->transform(), j["transform"], path, "transform");
  return go;
}

void DocumentReader::ReadComponent(Component* c, const json& j, const std::string& path, const std::string& where) {
  const TypeInfo* type = c->type();
  ReadContext ctx{this, c->gameObject()};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "type") continue;
    if (k == "enabled") {
      auto* b = dynamic_cast<Behaviour*>(c);
      if (!b || !it.value().is_boolean()) Fail(path, where + ".enabled", "expected true or false on a behaviour");
      b->enabled_ = it.value().get<bool>();
      continue;
    }
    const FieldInfo* f = type->FindField(k);
    if (!f) Fail(path, where + "." + k, "unknown field of " + type->name);
    try {
      f->read(type->self(c), it.value(), ctx);
    } catch (const FieldError& e) {
      Fail(path, where + "." + k, e.what());
    }
  }
}

void DocumentReader::ReadFields(const Pending& p) {
  GameObject* go = p.object;
  const json& j = *p.json;
  const std::string path = go->path();
  if (j.contains("transform")) {
    if (!j["transform"].is_object()) Fail(path, "transform", "expected an object");
    ReadComponent(go->transform(), j["transform"], path, "transform");
  }
  if (j.contains("components")) {
    const json& list = j["components"];
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = go->components_[i + 1].get();
      ReadComponent(c, list[i], path, c->type()->name);
    }
  }
  for (auto& c : go->components_) c->OnValidate();
}

Object* DocumentReader::ResolvePath(const std::string& path, const std::string& componentType) const {
  size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  GameObject* target = nullptr;
  for (GameObject* r : roots_)
    if (r->name() == rootName) {
      target = r;
      break;
    }
  if (target && slash != std::string::npos) {
    Transform* t = target->transform()->Find(path.substr(slash + 1));
    target = t ? t->gameObject() : nullptr;
  }
  if (!target) throw FieldError("no object at '" + path + "'");
  if (componentType.empty()) return target;
  const TypeInfo* type = ComponentRegistry::Find(componentType);
  if (!type) throw FieldError("unknown component type '" + componentType + "'");
  for (auto& c : target->components_)
    if (type->isInstance(c.get())) return c.get();
  throw FieldError("object '" + path + "' has no " + componentType);
}
