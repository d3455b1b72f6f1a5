/*
 * Builds the state dump in layers: AdState makes the object, StateJson adds what holds on every
 * screen, and AddPuzzleState adds the puzzle's members only while a GameScene exists. Screen parts
 * are read through handles that may be empty, which gives empty text or false instead of a
 * failure. TappableButtons walks the objects and names each reachable button by a path that the
 * engine's Find leads back to it, so a reader of the dump can use the path to address the button.
 */
#include "game/state/state_json.h"

#include <algorithm>

#include "engine/widgets.h"
#include "game/ads/ad_controllers.h"
#include "game/ads/ad_input_guard.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "game/screens/requests.h"
#include "game/screens/settings.h"
#include "game/screens/success.h"
#include "game/state/daily_state.h"

namespace game {

namespace {

using nlohmann::json;

// A handle with nothing behind it reads the same as a text that is empty.
std::string TextOf(const engine::Handle<engine::Text>& text) {
  const engine::Text* t = text.get();
  return t != nullptr ? t->text() : std::string();
}

// Each cell becomes a two-number array: cells (0, 2) and (1, 2) give [[0,2],[1,2]]. No cells give
// [], not null.
json Positions(const std::vector<GridPos>& cells) {
  json list = json::array();
  for (const GridPos& p : cells) list.push_back({p.row, p.col});
  return list;
}

// The names from the root down to the object.
std::vector<std::string> NamesFromRoot(const engine::Object& object) {
  // The climb collects the object's own name first, so the list is reversed to start at the root.
  std::vector<std::string> names;
  for (const engine::Object* o = &object; o != nullptr; o = o->parent()) names.push_back(o->name());
  std::reverse(names.begin(), names.end());
  return names;
}

// The shortest "a/b/c" suffix of the object's path that the engine resolves to it alone, or an
// empty string when even the whole path is shared with another active object.
std::string ShortestUniquePath(const engine::Engine& engine, const engine::Object& object) {
  const std::vector<std::string> names = NamesFromRoot(object);
  // Tries longer and longer endings of the path. For "a", "b", "c" it tries "c", then "b/c", then
  // "a/b/c", and stops at the first that works.
  for (size_t take = 1; take <= names.size(); ++take) {
    std::string path;
    for (size_t i = names.size() - take; i < names.size(); ++i)
      path += (path.empty() ? "" : "/") + names[i];
    // One match is not enough; it must also be this object, or the path would lead to another one.
    const auto found = engine.Find(path, true);
    if (found.size() == 1 && found.front() == &object) return path;
  }
  return {};
}

bool Shown(const engine::Handle<engine::Object>& object) {
  const engine::Object* o = object.get();
  return o != nullptr && o->activeInHierarchy();
}

void AddPuzzleState(json& state) {
  // There is no null check here: the caller must make sure a GameScene exists, as StateJson does.
  const GameScene& puzzle = *GameScene::Inst;
  state["touchAllowed"] = puzzle.touchAllowed;
  state["source"] = TextOf(puzzle.txtSrc);
  state["sliding"] = TextOf(puzzle.txtSliding);

  // What each cell shows, row by row; a cell the builder never made shows nothing.
  json board = json::array();
  json hinted = json::array();
  const Board& cells = puzzle.GetBoard();
  for (size_t row = 0; row < cells.size(); ++row) {
    std::string letters;
    for (size_t col = 0; col < cells[row].size(); ++col) {
      const BoardCell& cell = cells[row][col];
      // A cell without a button or text adds no character, so a row's string can be shorter than
      // the row. Cells "C", none and "T" give "CT", where "T" is at index 1 but in column 2. The
      // hinted list uses the real row and column.
      if (const engine::Object* button = cell.button.get())
        if (const auto* text = button->GetComponentInChildren<engine::Text>())
          letters += text->text();
      if (cell.hinted != 0) hinted.push_back({static_cast<int>(row), static_cast<int>(col)});
    }
    board.push_back(letters);
  }
  state["board"] = board;
  state["hinted"] = hinted;
  state["answerPath"] = Positions(puzzle.AnswerPath());
  state["selection"] = Positions(puzzle.Selection());
  if (const std::optional<GridPos> cursor = puzzle.KeyCursor())
    state["keyCursor"] = {cursor->row, cursor->col};
  else
    state["keyCursor"] = nullptr;

  int visible_lines = 0;
  for (int i = 0; i < puzzle.LineCount(); ++i) {
    const engine::LineRenderer* line = puzzle.Line(i);
    // A line may be missing as well as hidden; neither is counted.
    if (line != nullptr && line->visible()) ++visible_lines;
  }
  state["linesVisible"] = visible_lines;
  state["bannerFits"] = puzzle.BannerFits();
  // Each case writes the member, so "feedback" is there as null when nothing shows.
  switch (puzzle.FeedbackShown()) {
    case GameScene::Feedback::Right:
      state["feedback"] = "right";
      break;
    case GameScene::Feedback::Wrong:
      state["feedback"] = "wrong";
      break;
    case GameScene::Feedback::None:
      state["feedback"] = nullptr;
      break;
  }

  // These starting values keep the members and their shape the same when there is no GameFace or a
  // panel is missing.
  json panels = {{"canvasSettings", false}, {"canvasRequests", false}, {"canvasSuccess", false}};
  json request = {{"title", ""}, {"content", ""}};
  json success = {{"title", ""}, {"content", ""}, {"meanings", json::array()}};
  std::string caption;
  std::string coins;
  std::string hud_coins;
  json notice = nullptr;
  if (const GameFace* face = GameFace::Inst.get()) {
    if (Shown(face->notice)) notice = TextOf(face->txtNotice);
    caption = TextOf(face->txtGType);
    hud_coins = TextOf(face->txtCoins);
    panels["canvasSettings"] = Shown(face->canvasSettings);
    panels["canvasRequests"] = Shown(face->canvasRequests);
    panels["canvasSuccess"] = Shown(face->canvasSuccess);
    // The panels' texts are read whether or not the panel is open, so a closed one can still show
    // what it last held. The panels member tells which are open.
    if (const engine::Object* o = face->canvasRequests.get())
      if (const auto* dialog = o->GetComponent<Requests>())
        request = {{"title", TextOf(dialog->txtTitle)}, {"content", TextOf(dialog->txtContent)}};
    if (const engine::Object* o = face->canvasSuccess.get())
      if (const auto* panel = o->GetComponent<Success>())
        success = {{"title", TextOf(panel->txtGType)},
                   {"content", TextOf(panel->txtConent)},
                   {"meanings", panel->Meanings()}};
    if (const engine::Object* o = face->canvasSettings.get())
      if (const auto* settings = o->GetComponent<Settings>())
        coins = TextOf(settings->txtTotalCoin);
  }
  state["caption"] = caption;
  state["panels"] = panels;
  state["request"] = request;
  state["success"] = success;
  state["settingsCoins"] = coins;
  state["coins"] = hud_coins;
  state["notice"] = notice;
}

json AdState(adsdk::Simulation& ads) {
  json state;
  const adsdk::ScreenState screen = ads.Screen();
  // Each test checks first that a banner exists, since reading through an empty optional is
  // undefined. Without a banner all four are false.
  state["banner"] = {{"exists", screen.banner.has_value()},
                     {"shown", screen.banner.has_value() && screen.banner->Drawn()},
                     {"visible", screen.banner.has_value() && screen.banner->visible},
                     {"loaded", screen.banner.has_value() && screen.banner->loaded}};

  json slots = json::array();
  if (const InterAdsDouble* inter = InterAdsDouble::Inst.get()) {
    // An unfilled slot is written as "empty" rather than skipped, so a position in the list is
    // still the slot's position. Without an InterAdsDouble the list has no entries.
    for (const auto& slot : inter->interstitials)
      slots.push_back(slot ? adsdk::ToString(slot.State()) : "empty");
  }
  state["interstitials"] = slots;

  const AdmobRewardAds* first = AdmobRewardAds::Inst.get();
  const RewardAds* second = RewardAds::Inst.get();
  state["rewarded"] = {{"first", first != nullptr && first->IsRewardAdAvailable()},
                       {"second", second != nullptr && second->IsRewardAvailable()}};

  // Both fields are two-way choices: a kind other than Interstitial reads "rewarded", and a
  // network other than Mobile reads "second". A new value in either enum would need its own word
  // here.
  if (screen.fullscreen) {
    const auto& shown = *screen.fullscreen;
    state["showing"] = {
        {"kind", shown.kind == adsdk::FullscreenKind::Interstitial ? "interstitial" : "rewarded"},
        {"network", shown.network == adsdk::Network::Mobile ? "first" : "second"}};
  } else {
    state["showing"] = nullptr;
  }
  return state;
}

}  // namespace

std::vector<std::string> TappableButtons(const engine::Engine& engine, AdInputGuard& guard) {
  // While the ads keep every press off the game, no button is reachable. (Just after the screen
  // changes they are listed: a tap then waits out the moment, as a player's does.)
  if (!guard.Refusal().empty()) return {};
  // The walk only collects the buttons; their paths are looked up afterwards, in the same order.
  std::vector<const engine::Object*> buttons;
  engine.ForEachObject([&](engine::Object& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    const auto* button = o.GetComponent<engine::Button>();
    if (button == nullptr || !button->interactable) return;
    // Covered buttons (under a dialog's backdrop, say) are not reachable.
    if (engine.PointerTargetAt(o.ScreenPosition()) != &o) return;
    buttons.push_back(&o);
  });
  std::vector<std::string> paths;
  for (const engine::Object* o : buttons) {
    std::string path = ShortestUniquePath(engine, *o);
    // A button whose whole path is shared with another object has no name that leads to it alone,
    // so it is left out of the list.
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

std::string StateText(const nlohmann::json& state) {
  // An indent of -1 keeps everything on one line, and the false leaves letters beyond ASCII as
  // they are instead of writing them as escapes.
  return state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json StateJson(engine::Engine& engine, adsdk::Simulation& ads, AdInputGuard& guard,
                         int clicks) {
  // The ad members come first only because AdState creates the object. The JSON library sorts
  // members by key, so the order of these assignments does not change the printed text.
  json state = AdState(ads);
  state["time"] = engine.now();
  state["scene"] = engine.activeSceneName();
  // Starting from an explicit object makes an empty store print as {} rather than null.
  json prefs = json::object();
  for (const auto& [key, value] : engine.prefs().All()) prefs[key] = value;
  state["prefs"] = prefs;
  state["buttons"] = TappableButtons(engine, guard);
  const std::string refusal = guard.PressRefusal();
  // Both sides are wrapped in json because the two branches need a common type.
  state["inputBlocked"] = refusal.empty() ? json(nullptr) : json(refusal);
  state["clicks"] = clicks;
  state["daily"] = DailyStateJson(engine);
  // Off the puzzle screen its members are absent, not null, so a reader has to check that they
  // exist.
  if (GameScene::Inst) AddPuzzleState(state);
  return state;
}

}  // namespace game
