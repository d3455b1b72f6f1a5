/*
 * Connects the page to one shared game session, turning canvas pixels into game coordinates on the
 * way in and game rectangles into canvas pixels on the way out. Start builds the game, sizes it
 * and then starts it, and hands failures back as text. Key, Advance, Frame and the JSON readers
 * check for a game first and give an empty or false answer without one. A frame passes from the
 * session through the damage tracker to the writer, and Resize makes the tracker forget what was
 * painted before.
 */
#include "frontends/web/web_session.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/keys.h"
#include "game/common.h"
#include "game/config.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/audio_play.h"
#include "game/state/access_json.h"
#include "game/state/state_json.h"

namespace web {

namespace {

// Pixels per inch the page assumes: a CSS pixel is about a density-independent pixel on phones.
float DpiFor(float pixelRatio) {
  // At 160 dots per inch a density-independent pixel is exactly one pixel, so a ratio of 1 gives
  // 160 and 2.625 gives 420.
  return std::round(160.0f * pixelRatio);
}

}  // namespace

std::optional<uint64_t> ParseSeed(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t seed = 0;
  const char* end = text.data() + text.size();
  // For an unsigned type from_chars accepts no space or sign, and it reports overflow through ec.
  // Comparing stop with end refuses trailing text: "12a" stops at the a.
  const auto [stop, ec] = std::from_chars(text.data(), end, seed);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return seed;
}

std::optional<std::string> Session::Start(const SessionOptions& options, frontend::Size canvas,
                                          float pixelRatio) {
  game::GameOptions game_options;
  game_options.assetsDir = options.dataDir + "/assets";
  game_options.scenesDir = options.dataDir + "/scenes";
  // These two exception types become a message for the page; others pass through to the caller.
  try {
    session_.MakeGame(std::move(game_options), options.seed);
    Resize(canvas, pixelRatio);
    session_.Start();
  } catch (const game::ConfigError& e) {
    return std::string(e.what());
  } catch (const engine::SceneError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

void Session::Resize(frontend::Size canvas, float pixelRatio) {
  // A zero, negative or NaN ratio becomes 1, so the density never comes out as zero.
  const float ratio = pixelRatio > 0 ? pixelRatio : 1.0f;
  // The page hands pointer positions in canvas pixels: the canvas is the window here.
  session_.Resize({canvas, canvas, DpiFor(ratio), ratio});
  // Setting the canvas's size clears it.
  damage_.Forget();
}

void Session::PointerDown(float x, float y) {
  session_.PointerDown(session_.mapping().PixelToGame(x, y));
}

void Session::PointerMove(float x, float y) {
  session_.PointerMove(session_.mapping().PixelToGame(x, y));
}

void Session::PointerUp(float x, float y) {
  session_.PointerUp(session_.mapping().PixelToGame(x, y));
}

void Session::SetReduceMotion(bool on) {
  game::Common::SetReduceMotion(on);
  session_.engine().Touch();
}

bool Session::Key(std::string_view name, bool repeat) {
  const std::optional<engine::Key> key = engine::KeyFromName(name);
  // True means the key was handed to the session, not that the game did something with it.
  if (!key || !session_.hasGame()) return false;
  session_.Key(*key, repeat);
  return true;
}

void Session::Advance(int64_t dtMicros) {
  if (session_.hasGame()) session_.Advance(dtMicros);
}

engine::Vec2 Session::ToCanvas(const engine::Rect& r) const {
  return session_.mapping().GameToPixel(r.center());
}

std::optional<engine::Vec2> Session::CentreOf(std::string_view path) const {
  const std::vector<engine::Object*> found = session_.engine().Find(path);
  if (found.size() != 1) return std::nullopt;
  return ToCanvas(found.front()->ScreenRect());
}

std::optional<engine::Vec2> Session::AdCloseCentre() {
  if (!session_.hasGame() || !session_.ads().Screen().fullscreen) return std::nullopt;
  const engine::Screen& s = session_.engine().screen();
  return ToCanvas(frontend::LayoutFullscreenAd({s.width, s.height}, s.scale()).close);
}

const std::vector<uint8_t>& Session::Frame() {
  // A member, not a local, because the caller receives a reference.
  if (!session_.hasGame()) return none_;
  const frontend::Frame frame = session_.TakeFrame();
  // One extent per draw command, in the same order, so extents[i] belongs to commands[i].
  std::vector<frontend::PixelRect> extents;
  extents.reserve(frame.commands.size());
  for (const frontend::DrawCommand& c : frame.commands)
    extents.push_back(frontend::LaidOutExtent(c));
  const std::optional<std::vector<frontend::PixelRect>> damage =
      damage_.Next(frame, extents, viewport());
  return writer_.Write(frame, extents, viewport(), damage);
}

std::string Session::Selection() const {
  // "null" means no puzzle, while a puzzle with nothing picked gives "[]".
  if (!session_.hasGame() || !game::GameScene::Inst) return "null";
  std::string out = "[";
  for (const game::GridPos& p : game::GameScene::Inst->Selection()) {
    // The opening bracket makes the size 1, so a larger size means a pair is already there: (0,2)
    // and (1,2) give [[0,2],[1,2]].
    if (out.size() > 1) out += ',';
    out += '[' + std::to_string(p.row) + ',' + std::to_string(p.col) + ']';
  }
  return out + ']';
}

std::vector<std::string> Session::SoundClips() const {
  std::vector<std::string> clips;
  // Unset clips are skipped and a clip used for two sounds is listed once, at its first place.
  if (const game::AudioPlay* player = game::AudioPlay::Inst.get())
    for (const std::string* clip : {&player->clickClip, &player->cellTouchClip,
                                    &player->txtTouchClip, &player->rightClip, &player->wrongClip})
      if (!clip->empty() && std::find(clips.begin(), clips.end(), *clip) == clips.end())
        clips.push_back(*clip);
  return clips;
}

std::string Session::State() {
  if (!session_.hasGame()) return "{}";
  return game::StateJson(session_.engine(), session_.ads(), session_.game().inputGuard(),
                         session_.clicks())
      .dump();
}

std::string Session::Access() {
  if (!session_.hasGame()) return "{}";
  return game::StateText(game::AccessJson(session_.engine(), session_.ads(),
                                          session_.game().inputGuard(), session_.clicks()));
}

}  // namespace web
