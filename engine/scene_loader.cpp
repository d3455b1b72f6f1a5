// Reads scene files: the object tree with names, rectangles and components, then resolves the
// components' references by object path. Every error names the file and the object path.
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/binder.h"
#include "engine/engine.h"
#include "engine/files/bounded_read.h"
#include "engine/files/json_read.h"

namespace engine {

namespace {

using nlohmann::json;

// A reference queued while the tree is being built, since its path may name an object that comes
// later in the file. `assign` returns false when the object found lacks what `lacking` names. The
// closures made in Calls() and Ref() write into fields of the components being loaded, so those
// fields must stay where they are until Resolve() has run.
struct PendingRef {
  std::string where;  // "<file>: <object path>: <Component>.<field>"
  std::string path;
  std::string lacking;  // what the object must have: "Button component", say
  std::function<bool(Object&)> assign;
};

// Whether a JSON number is an integer that fits the range; get<int>() would wrap silently.
bool IntegerIn(const json& v, int64_t lo, int64_t hi) {
  // Values stored as unsigned are compared as unsigned: 18446744073709551615 read as int64_t would
  // wrap to -1 and pass a range of -10 to 10. A lower bound of 0 or less holds for any unsigned
  // value, and casting a negative one would turn it into a huge minimum.
  if (v.is_number_unsigned())
    return v.get<uint64_t>() <= static_cast<uint64_t>(hi) &&
           (lo <= 0 || v.get<uint64_t>() >= static_cast<uint64_t>(lo));
  return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

// The largest size, position or other number a scene file may give, in reference pixels.
constexpr double kMaxSceneNumber = 1000000;

// Whether a JSON value is a number a layout or a component can use: finite and of a size that
// keeps every sum and product of the layout far from overflow.
bool SceneNumber(const json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && d >= -kMaxSceneNumber && d <= kMaxSceneNumber;
}

// Spells out kMaxSceneNumber for the error messages, so the two must change together.
const std::string kSceneNumberRange = "a number from -1000000 to 1000000";

std::string Describe(const json& j) {
  return DescribeJson(j);
}

// Fills one component's fields from its JSON object, throwing SceneError on a value that does not
// fit. A plain field missing from the file keeps the value it had before the bind; a reference
// must be given, and is queued in refs_ for SceneReader::Resolve(). The JSON object is held by
// reference and must outlive the binder.
class LoadBinder final : public FieldBinder {
 public:
  LoadBinder(const json& j, std::string where, std::vector<PendingRef>& refs)
      : j_(j), where_(std::move(where)), refs_(refs) {}

  void Field(const char* name, std::string& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_string()) Fail(name, "must be a string");
      value = v->get<std::string>();
    }
  }
  void Field(const char* name, int& value, int lo, int hi) override {
    if (const json* v = Take(name)) {
      // A number written as 2.0 is refused as well, since JSON parsing keeps it as a real number.
      // Within int bounds the get<int>() below cannot wrap.
      if (!IntegerIn(*v, lo, hi))
        Fail(name, "must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
                       ", got " + Describe(*v));
      value = v->get<int>();
    }
  }
  void Field(const char* name, float& value) override {
    if (const json* v = Take(name)) {
      if (!SceneNumber(*v)) Fail(name, "must be " + kSceneNumberRange + ", got " + Describe(*v));
      value = v->get<float>();
    }
  }
  void Field(const char* name, bool& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_boolean()) Fail(name, "must be true or false");
      value = v->get<bool>();
    }
  }
  void Field(const char* name, Color& value) override {
    if (const json* v = Take(name)) value = ParseColor(name, *v);
  }
  void Field(const char* name, Vec2& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_array() || v->size() != 2 || !SceneNumber((*v)[0]) || !SceneNumber((*v)[1]))
        Fail(name, "must be an array of two numbers, each " + kSceneNumberRange + ", got " +
                       Describe(*v));
      value = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    }
  }
  void Field(const char* name, std::vector<std::string>& value) override {
    if (const json* v = Take(name)) {
      if (!v->is_array()) Fail(name, "must be an array of strings");
      // A list in the file replaces the default entries instead of adding to them; an empty array
      // leaves none.
      value.clear();
      for (const auto& item : *v) {
        if (!item.is_string()) Fail(name, "must be an array of strings");
        value.push_back(item.get<std::string>());
      }
    }
  }
  void Calls(const char* name, std::vector<PersistentCall>& value) override {
    const json* v = Take(name);
    if (v == nullptr) return;
    if (!v->is_array()) Fail(name, "must be an array of {target, component, method}");
    // Sized in full before the loop, because the closures below keep references to the elements:
    // growing the vector entry by entry could move them and leave earlier references dangling.
    value.assign(v->size(), PersistentCall{});
    for (size_t i = 0; i < v->size(); ++i) {
      const json& call = (*v)[i];
      // contains() goes first because reading a missing key from a const JSON object is undefined.
      // With the three keys known to be present, a size of 3 rules out an extra one.
      if (!call.is_object() || !call.contains("target") || !call["target"].is_string() ||
          !call.contains("component") || !call["component"].is_string() ||
          !call.contains("method") || !call["method"].is_string() || call.size() != 3)
        Fail(name, "entries must be {\"target\": path, \"component\": type, \"method\": name}");
      PersistentCall& slot = value[i];
      slot.component = call["component"].get<std::string>();
      slot.method = call["method"].get<std::string>();
      std::string component = slot.component, method = slot.method;
      refs_.push_back({where_ + "." + name, call["target"].get<std::string>(), component,
                       [&slot, component, method](Object& o) {
                         // Runs during Resolve(). An object may hold several components of the
                         // type, so the search goes on until one also has the method. The call
                         // keeps a handle to the object; the component stays known by its type
                         // name.
                         for (const auto& c : o.components())
                           if (c->type_name() == component && c->Method(method)) {
                             slot.target = o.handle();
                             return true;
                           }
                         return false;
                       }});
      // Completes the message of Resolve(), which then reads like: object 'Menu/Play' has no
      // Button component with a method 'Press'.
      refs_.back().lacking = component + " component with a method '" + method + "'";
    }
  }
  void Ref(const char* name, Handle<Object>& value) override {
    const json* v = TakeRef(name);
    refs_.push_back({where_ + "." + name, v->get<std::string>(), "", [&value](Object& o) {
                       value = o.handle();
                       return true;
                     }});
  }

  void Invalid(const char* name, const std::string& what) override { Fail(name, what); }

  // Fields in the file that the component does not declare.
  void CheckAllUsed() const {
    // Meaningful once Bind() has asked for its fields, since Take() fills used_. A misspelt key is
    // thus an error rather than a silently kept default; "type" is exempt because ReadObject()
    // reads it.
    for (const auto& [key, v] : j_.items())
      if (key != "type" && used_.count(key) == 0)
        Fail(key.c_str(), "is not a field of this component");
  }

 protected:
  void RefComponent(const char* name, const std::string& type,
                    std::function<bool(Object&)> assign) override {
    const json* v = TakeRef(name);
    refs_.push_back(
        {where_ + "." + name, v->get<std::string>(), type + " component", std::move(assign)});
  }

 private:
  // Notes the name as declared even when the file lacks it, and returns null in that case. The
  // pointer leads into j_, so no copy is made.
  const json* Take(const char* name) {
    used_.insert(name);
    auto it = j_.find(name);
    return it == j_.end() ? nullptr : &*it;
  }
  const json* TakeRef(const char* name) {
    const json* v = Take(name);
    if (v == nullptr) Fail(name, "is a reference and must be given (an object path)");
    if (!v->is_string() || v->get<std::string>().empty()) Fail(name, "must be an object path");
    return v;
  }
  Color ParseColor(const char* name, const json& v) const {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      uint8_t c[4] = {0, 0, 0, 255};
      for (size_t i = 0; i < v.size(); ++i) {
        if (!IntegerIn(v[i], 0, 255)) Fail(name, "colour parts must be integers 0 to 255");
        c[i] = static_cast<uint8_t>(v[i].get<int>());
      }
      return {c[0], c[1], c[2], c[3]};
    }
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      // Checking the digits first means std::stoi below meets two hex digits at each position and
      // cannot throw or take a sign or space. "#ff8000" gives 255, 128, 0 with alpha 255, while
      // "#ff800080" has alpha 128.
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
          s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        auto part = [&](size_t i) {
          return static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16));
        };
        return {part(1), part(3), part(5), s.size() == 9 ? part(7) : uint8_t{255}};
      }
    }
    Fail(name, "must be a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  }
  // The [[noreturn]] lets ParseColor() end without a return, and callers may use a value right
  // after its check.
  [[noreturn]] void Fail(const char* field, const std::string& what) const {
    throw SceneError(where_ + ": field '" + field + "' " + what);
  }

  const json& j_;
  std::string where_;
  std::vector<PendingRef>& refs_;
  std::set<std::string> used_;
};

// The text of a scene file; throws SceneError.
std::string ReadSceneText(const std::string& file, const std::string& name) {
  Result<std::string> text = ReadBoundedFile(file, kMaxSceneFileBytes);
  if (!text)
    throw SceneError(text.fault().Message() + " (the scene file for scene \"" + name + "\")");
  return std::move(*text);
}

// Parses a scene file's text; throws SceneError.
json ParseSceneText(const std::string& file, const std::string& text) {
  Result<json> parsed = ParseJson(text, file);
  if (!parsed) throw SceneError(parsed.fault().Message());
  json doc = std::move(*parsed);
  if (!doc.is_object()) throw SceneError(file + ": the scene must be a JSON object");
  // Both lists may be left out, which gives a scene without objects, but another top-level key is
  // an error, so a misspelt "object" cannot pass as an empty scene.
  for (const auto& [key, v] : doc.items())
    if (key != "objects" && key != "templates")
      throw SceneError(file + ": unknown key '" + key + "' (expected objects, templates)");
  return doc;
}

// Builds the objects of one scene and then joins them up. Both lists are read before Resolve(),
// which needs the complete trees for references that point forward or into the templates. refs_ is
// not emptied afterwards, so a reader serves for a single Read().
class SceneReader {
 public:
  SceneReader(const ComponentRegistry& registry, std::string file)
      : registry_(registry), file_(std::move(file)) {}

  Scene Read(const std::string& name, const json& doc) {
    Scene scene;
    scene.name = name;
    scene.file = file_;
    scene.roots = ReadList(doc, "objects", "");
    scene.templates = ReadList(doc, "templates", "templates/");
    Resolve(scene);
    return scene;
  }

 private:
  std::vector<std::shared_ptr<Object>> ReadList(const json& doc, const char* key,
                                                const std::string& prefix) {
    std::vector<std::shared_ptr<Object>> list;
    if (!doc.contains(key)) return list;
    if (!doc[key].is_array())
      throw SceneError(file_ + ": '" + key + "' must be an array of objects");
    for (const auto& item : doc[key]) list.push_back(ReadObject(item, prefix));
    return list;
  }

  std::shared_ptr<Object> ReadObject(const json& j, const std::string& parent_path) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
        j["name"].get<std::string>().empty())
      throw SceneError(file_ + ": " + (parent_path.empty() ? "(top level)" : parent_path) +
                       ": every object needs a non-empty \"name\"; got " + Describe(j));
    const std::string name = j["name"].get<std::string>();
    if (name.find('/') != std::string::npos)
      throw SceneError(file_ + ": " + parent_path + name + ": object names may not contain '/'");
    const std::string path = parent_path + name;
    auto fail = [&](const std::string& what) {
      throw SceneError(file_ + ": " + path + ": " + what);
    };
    auto object = std::make_shared<Object>(name);
    // nlohmann::json keeps object keys sorted, so the order here is active, children, components,
    // name, rect, whatever the file's order: children are read, and their references queued,
    // before the object's own components.
    for (const auto& [key, v] : j.items()) {
      if (key == "name") continue;
      if (key == "active") {
        if (!v.is_boolean()) fail("\"active\" must be true or false");
        object->SetActive(v.get<bool>());
      } else if (key == "rect") {
        ReadLayout(v, object->layout, fail);
      } else if (key == "components") {
        if (!v.is_array()) fail("\"components\" must be an array");
        for (const auto& cj : v) {
          if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            fail("every component needs a \"type\"; got " + Describe(cj));
          const std::string type = cj["type"].get<std::string>();
          auto component = registry_.Create(type);
          if (!component) fail("unknown component type \"" + type + "\"");
          object->AddComponent(component);
          LoadBinder binder(cj, file_ + ": " + path + ": " + type, refs_);
          component->Bind(binder);
          binder.CheckAllUsed();
        }
      } else if (key == "children") {
        if (!v.is_array()) fail("\"children\" must be an array");
        for (const auto& child : v) object->AddChild(ReadObject(child, path + "/"));
      } else {
        fail("unknown key \"" + key + "\" (expected name, active, rect, components, children)");
      }
    }
    return object;
  }

  // `fail` must throw, because the lines after each check use the value as valid. Keys left out
  // keep the layout's current values.
  template <class Fail>
  static void ReadLayout(const json& v, Layout& layout, Fail fail) {
    if (!v.is_object()) fail("\"rect\" must be an object");
    auto pair = [&](const json& p, const char* what) {
      if (!p.is_array() || p.size() != 2 || !SceneNumber(p[0]) || !SceneNumber(p[1]))
        fail(std::string("rect.") + what + " must be an array of two numbers, each " +
             kSceneNumberRange + ", got " + Describe(p));
      return Vec2{p[0].get<float>(), p[1].get<float>()};
    };
    for (const auto& [key, p] : v.items()) {
      if (key == "anchor")
        layout.anchor = pair(p, "anchor");
      else if (key == "pos")
        layout.pos = pair(p, "pos");
      else if (key == "size")
        layout.size = pair(p, "size");
      else if (key == "stretch") {
        if (!p.is_boolean()) fail("rect.stretch must be true or false");
        layout.stretch = p.template get<bool>();
      } else if (key == "hit") {
        if (p != "rect" && p != "circle") fail("rect.hit must be \"rect\" or \"circle\"");
        layout.hit = p == "circle" ? Layout::Hit::Circle : Layout::Hit::Rect;
      } else {
        fail("unknown rect key \"" + key + "\" (expected anchor, pos, size, stretch, hit)");
      }
    }
  }

  // Matches each queued path against the finished trees and hands the object to the reference's
  // `assign`. Exactly one object must match: none is an error, and several are an error that lists
  // them, so adding an object to a scene can make a path that was unique fail.
  void Resolve(Scene& scene) {
    for (const auto& ref : refs_) {
      std::vector<Object*> matches;
      std::vector<std::string_view> names = SplitPath(ref.path);
      // Template paths start with "templates/".
      bool want_template = names.size() > 1 && names.front() == "templates";
      // "templates/Row/Label" looks for Row/Label among the templates. Without the prefix just the
      // scene's own objects are searched, and a lone "templates" is taken as an ordinary object
      // name.
      if (want_template) names.erase(names.begin());
      // Takes itself as an argument because a lambda cannot call itself by name. The walk does not
      // stop at the first match, so that an ambiguous path is noticed.
      auto visit = [&](auto&& self, Object& o) -> void {
        if (o.EndsWithPath(names)) matches.push_back(&o);
        for (const auto& child : o.children()) self(self, *child);
      };
      for (const auto& root : want_template ? scene.templates : scene.roots) visit(visit, *root);
      if (matches.empty())
        throw SceneError(ref.where + ": no object matches the path '" + ref.path + "'");
      if (matches.size() > 1) {
        std::string list;
        for (Object* m : matches) list += (list.empty() ? "" : ", ") + m->Path();
        throw SceneError(ref.where + ": the path '" + ref.path + "' matches " +
                         std::to_string(matches.size()) + " objects (" + list + ")");
      }
      if (!ref.assign(*matches.front()))
        throw SceneError(ref.where + ": object '" + matches.front()->Path() + "' has no " +
                         ref.lacking);
    }
  }

  const ComponentRegistry& registry_;
  std::string file_;
  std::vector<PendingRef> refs_;
};

}  // namespace

// Each file is read on every load (cheap) but parsed again only when its text changed.
struct ParsedSceneFiles {
  struct Entry {
    std::string text;
    json doc;
  };
  std::map<std::string, Entry> files;

  // The reference stays valid while other files are added, as map entries do not move, but ends
  // when the same file is read again with changed text.
  const json& Get(const std::string& file, const std::string& name) {
    std::string text = ReadSceneText(file, name);
    auto it = files.find(file);
    if (it != files.end() && it->second.text == text) return it->second.doc;
    // Removed before parsing, so text that fails to parse leaves no entry behind and the next load
    // parses the file again.
    if (it != files.end()) files.erase(it);
    json doc = ParseSceneText(file, text);
    Entry& entry = files[file];
    entry = Entry{std::move(text), std::move(doc)};
    return entry.doc;
  }
};

Scene Engine::ReadScene(const std::string& name) const {
  // Keeps the file directly inside scene_dir_: "../menu", "a/b" and ".hidden" are refused, while a
  // dot further on, as in "level.2", is allowed.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.')
    throw SceneError("scene name \"" + name + "\" is not a plain name");
  // Created on the first load. Later loads reuse the parsed documents, but SceneReader still
  // builds new objects from them.
  if (!parsed_scenes_) parsed_scenes_ = std::make_shared<ParsedSceneFiles>();
  const std::string file = scene_dir_ + "/" + name + ".json";
  return SceneReader(registry_, file).Read(name, parsed_scenes_->Get(file, name));
}

}  // namespace engine
