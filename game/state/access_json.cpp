/*
 * Adds the spoken view of the screen to the StateJson dump. It turns the dump's button paths back
 * into objects to give each a label and a panel, then gathers the texts outside buttons, then
 * finds the focused button among the controls, which must therefore be built first. While the ad
 * guard leaves the button list empty, there are no controls and keyFocus is null.
 */
#include "game/state/access_json.h"

#include <string>

#include "engine/widgets.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "game/state/state_json.h"

namespace game {

namespace {

using nlohmann::json;

// The open panel of the puzzle screen the object sits in, or null.
json PanelOf(const engine::Object& object) {
  // Climbs from the object through its parents, so the panel object itself counts as inside the
  // panel. A canvas that is missing is null and matches nothing, as the loop ends before o is
  // null.
  const GameFace* face = GameFace::Inst.get();
  if (face == nullptr) return nullptr;
  for (const engine::Object* o = &object; o != nullptr; o = o->parent())
    for (const engine::Object* panel :
         {face->canvasSettings.get(), face->canvasRequests.get(), face->canvasSuccess.get()})
      if (o == panel) return panel->name();
  return nullptr;
}

// Cells are told apart by object identity, not by name.
bool IsBoardCell(const engine::Object& object) {
  const GameScene* puzzle = GameScene::Inst.get();
  if (puzzle == nullptr) return false;
  for (const auto& row : puzzle->GetBoard())
    for (const BoardCell& cell : row)
      if (cell.button.get() == &object) return true;
  return false;
}

bool InsideButton(const engine::Object& object) {
  for (const engine::Object* o = &object; o != nullptr; o = o->parent())
    if (o->GetComponent<engine::Button>() != nullptr) return true;
  return false;
}

void CollectTexts(const engine::Object& object, std::string& out) {
  // A hidden object cuts off its whole branch, so a label holds no text from under it. Texts "A",
  // "" and "B" in turn give "A, B".
  if (!object.activeSelf()) return;
  if (const auto* text = object.GetComponent<engine::Text>())
    if (!text->text().empty()) out += (out.empty() ? "" : ", ") + text->text();
  for (const auto& child : object.children()) CollectTexts(*child, out);
}

}  // namespace

std::string ButtonLabel(const engine::Object& button) {
  std::string label;
  CollectTexts(button, label);
  if (!label.empty()) return label;
  if (const auto* b = button.GetComponent<engine::Button>())
    if (!b->label.empty()) return b->label;
  return button.name();
}

json AccessJson(engine::Engine& engine, adsdk::Simulation& ads, AdInputGuard& guard, int clicks) {
  json state = StateJson(engine, ads, guard, clicks);

  json controls = json::array();
  for (const json& path : state["buttons"]) {
    const std::vector<engine::Object*> found = engine.Find(path.get<std::string>(), true);
    // A path that no longer leads to exactly one object is dropped. The board's cells are left out
    // too, as their letters are already in the dump's board rows.
    if (found.size() != 1 || IsBoardCell(*found.front())) continue;
    controls.push_back({{"path", path},
                        {"label", ButtonLabel(*found.front())},
                        {"panel", PanelOf(*found.front())}});
  }
  state["controls"] = controls;

  json texts = json::array();
  engine.ForEachObject([&](engine::Object& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    const auto* text = o.GetComponent<engine::Text>();
    // A listed button's texts are already in its label, so taking them here would have them read
    // twice.
    if (text == nullptr || text->text().empty() || InsideButton(o)) return;
    texts.push_back({{"name", o.name()}, {"text", text->text()}, {"panel", PanelOf(o)}});
  });
  state["texts"] = texts;

  // The focus marker sits on the focused button as its last child while it shows.
  json focus = nullptr;
  // A marker whose parent is not among the controls, such as a covered button, leaves the focus
  // null.
  for (const engine::Object* marker : engine.Find("keyFocus", true)) {
    const engine::Object* button = marker->parent();
    if (button == nullptr) continue;
    for (const json& control : controls) {
      const std::vector<engine::Object*> found = engine.Find(control["path"].get<std::string>());
      if (found.size() == 1 && found.front() == button) focus = control["path"];
    }
  }
  state["keyFocus"] = focus;
  return state;
}

}  // namespace game
