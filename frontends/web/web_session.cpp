#include "frontends/web/web_session.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/keys.h"
#include "frontends/common/draw_list.h"
#include "frontends/common/svg_sizing.h"
#include "frontends/web/frame_json.h"
#include "game/camera_fit.h"
#include "game/config.h"
#include "game/state/state_json.h"

namespace web {

namespace {

namespace fs = std::filesystem;

// How far the pointer may jump between the positions the game sees during a drag, in CSS
// pixels (as on the desktop, in window units): a quick swipe still passes every cell it crosses.
constexpr float kDragStepCss = 4.0f;

// Pixels per inch the page assumes: a CSS pixel is about a density-independent pixel on phones.
float DpiFor(float pixelRatio) {
  return std::round(160.0f * pixelRatio);
}

}  // namespace

std::optional<uint64_t> ParseSeed(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint64_t seed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, seed);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return seed;
}

Session::Session(engine::PrefsStore& prefs, engine::AudioOutput& audio, engine::UrlOpener& urls)
    : prefs_(prefs), audio_(audio), urls_(urls) {
  engine_.SetPrefs(&prefs_);
  engine_.SetAudio(&audio_);
  engine_.SetUrlOpener(&urls_);
}

Session::~Session() {
  pointer_.reset();
  game_.reset();
  engine_.SetPrefs(nullptr);
  engine_.SetAudio(nullptr);
  engine_.SetUrlOpener(nullptr);
}

std::optional<std::string> Session::Start(const SessionOptions& options, frontend::Size canvas,
                                          float pixelRatio) {
  game::GameOptions game_options;
  game_options.assetsDir = (fs::path(options.dataDir) / "assets").string();
  game_options.scenesDir = (fs::path(options.dataDir) / "scenes").string();
  engine_.random().Seed(options.seed);
  try {
    game_ = std::make_unique<game::Game>(engine_, game_options);
    Resize(canvas, pixelRatio);
    game_->Start();
  } catch (const game::ConfigError& e) {
    return std::string(e.what());
  } catch (const engine::SceneError& e) {
    return std::string(e.what());
  }
  sink_ = std::make_unique<frontend::EnginePointerSink>(engine_);
  pointer_ = std::make_unique<frontend::PointerInput>(engine_, game_->ads(), *sink_);
  pointer_->SetDragStep(kDragStepCss * pixel_ratio_);
  return std::nullopt;
}

void Session::Resize(frontend::Size canvas, float pixelRatio) {
  canvas_ = canvas;
  pixel_ratio_ = pixelRatio > 0 ? pixelRatio : 1.0f;
  viewport_ = frontend::GameViewport(canvas);
  dirty_ = true;
  if (pointer_) pointer_->SetDragStep(kDragStepCss * pixel_ratio_);
  engine::Screen& screen = engine_.screen();
  const float dpi = DpiFor(pixel_ratio_);
  if (screen.width == viewport_.w && screen.height == viewport_.h && screen.dpi == dpi) return;
  screen = {std::max(viewport_.w, 1), std::max(viewport_.h, 1), dpi};
  // Keep a world unit at 100 pixels so new selection lines land on the cells.
  if (game_) game::FitCameraToScreen();
  engine_.Touch();
}

engine::Vec2 Session::ToGame(float x, float y) const {
  return {x - static_cast<float>(viewport_.x), static_cast<float>(viewport_.y + viewport_.h) - y};
}

void Session::PointerDown(float x, float y) {
  if (pointer_) pointer_->Down(ToGame(x, y));
}

void Session::PointerMove(float x, float y) {
  if (pointer_) pointer_->Move(ToGame(x, y));
}

void Session::PointerUp(float x, float y) {
  if (!pointer_ || !pointer_->pressed()) return;
  pointer_->Up(ToGame(x, y));
  dirty_ = true;
}

bool Session::Key(std::string_view name) {
  const std::optional<engine::Key> key = engine::KeyFromName(name);
  if (!key || !game_) return false;
  engine_.KeyDown(*key);
  dirty_ = true;
  return true;
}

void Session::PointerCancel() {
  if (!pointer_ || !pointer_->pressed()) return;
  pointer_->Cancel();
  dirty_ = true;
}

void Session::Advance(int64_t dtMicros) {
  if (game_) engine_.Frame(std::max<int64_t>(dtMicros, 0));
}

int64_t Session::NextFrameDue() const {
  if (!game_) return -1;
  frontend::PacingInput pacing;
  pacing.nextRoutineDue = engine_.nextRoutineDueMicros();
  pacing.adsDue = frontend::AdsDueMicros(game_->ads());
  return frontend::NextFrameDue(pacing);
}

bool Session::Changed() const {
  if (!game_) return false;
  return dirty_ || engine_.revision() != drawn_revision_ ||
         frontend::KeyOf(game_->ads().Screen()) != drawn_ads_;
}

engine::Vec2 Session::ToCanvas(const engine::Rect& r) const {
  return {static_cast<float>(viewport_.x) + r.x + r.w * 0.5f,
          static_cast<float>(viewport_.y + viewport_.h) - (r.y + r.h * 0.5f)};
}

std::optional<engine::Vec2> Session::CentreOf(std::string_view path) const {
  const std::vector<engine::Object*> found = engine_.Find(path);
  if (found.size() != 1) return std::nullopt;
  return ToCanvas(found.front()->ScreenRect());
}

std::optional<engine::Vec2> Session::AdCloseCentre() {
  if (!game_) return std::nullopt;
  const adsdk::ScreenState ads = game_->ads().Screen();
  if (!ads.fullscreen || !ads.fullscreen->closeOffered) return std::nullopt;
  const engine::Screen& s = engine_.screen();
  return ToCanvas(frontend::LayoutFullscreenAd({s.width, s.height}, s.scale()).close);
}

float Session::Aspect(const std::string& sprite) {
  if (auto it = aspects_.find(sprite); it != aspects_.end()) return it->second;
  float aspect = 0;
  std::ifstream in(engine_.resources().PathOf("sprites/" + sprite + ".svg"), std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    if (auto size = frontend::SvgNaturalSize(text.str()); size && size->h > 0)
      aspect = size->w / size->h;
  }
  aspects_[sprite] = aspect;
  return aspect;
}

std::string Session::Frame() {
  if (!game_) return "{}";
  const adsdk::ScreenState ads = game_->ads().Screen();
  const frontend::Frame frame =
      frontend::BuildFrame(engine_, ads, [this](const std::string& name) { return Aspect(name); });
  drawn_revision_ = engine_.revision();
  drawn_ads_ = frontend::KeyOf(ads);
  dirty_ = false;
  return FrameJson(frame, viewport_);
}

std::string Session::State(int clicks) {
  if (!game_) return "{}";
  return game::StateJson(engine_, game_->ads(), clicks).dump();
}

}  // namespace web
