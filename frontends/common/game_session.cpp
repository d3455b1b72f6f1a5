#include "frontends/common/game_session.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/camera_fit.h"
#include "game/puzzle/game_scene.h"

namespace frontend {

GameSession::GameSession(SessionServices services)
    : prefs_(std::move(services.prefs)),
      urls_(std::move(services.urls)),
      transfer_(std::move(services.transfer)),
      sharer_(std::move(services.sharer)),
      headless_(engine_),
      sprites_(engine_.resources()) {
  audio_.out = std::move(services.audio);
  if (prefs_) engine_.SetPrefs(prefs_.get());
  engine_.SetAudio(&audio_);
  if (urls_) engine_.SetUrlOpener(urls_.get());
  if (transfer_) engine_.Provide<game::SaveTransfer>(transfer_.get());
  if (sharer_) engine_.SetSharer(sharer_.get());
}

GameSession::~GameSession() {
  // The routing and the game go before the engine; the services outlive all three.
  pointer_.reset();
  game_.reset();
  engine_.Provide<game::SaveTransfer>(nullptr);
}

void GameSession::MakeGame(game::GameOptions options, uint64_t seed) {
  engine_.random().Seed(seed);
  game_ = std::make_unique<game::Game>(engine_, std::move(options));
  pointer_ = std::make_unique<PointerInput>(engine_, game_->ads(), game_->inputGuard(),
                                            static_cast<Sink&>(*this));
  SetDragStep();
}

void GameSession::Start() {
  game_->Start();
}

bool GameSession::Settle() {
  return game_ && game_->Settle();
}

void GameSession::SetAudio(std::unique_ptr<engine::AudioOutput> audio) {
  audio_.out = std::move(audio);
}

void GameSession::CountingAudio::PlayOneShot(const std::string& clip, float volume) {
  if (clip == "click") ++clicks;
  if (out) out->PlayOneShot(clip, volume);
}

bool GameSession::Resize(const Surface& surface) {
  surface_ = surface;
  mapping_ = MakeMapping(surface.window, surface.drawable);
  SetDragStep();
  return ApplyScreen(
      {std::max(mapping_.viewport.w, 1), std::max(mapping_.viewport.h, 1), surface.dpi});
}

void GameSession::SetScreen(const engine::Screen& screen) {
  const Size size{screen.width, screen.height};
  surface_ = {size, size, screen.dpi, 0};
  mapping_ = MakeMapping(size, size);
  mapping_.viewport = {0, 0, size.w, size.h};
  SetDragStep();
  ApplyScreen(screen);
}

void GameSession::SetDragStep() {
  if (!pointer_) return;
  pointer_->SetDragStep(surface_.pixelsPerPoint > 0 ? kDragStepPoints * surface_.pixelsPerPoint
                                                    : std::numeric_limits<float>::infinity());
}

bool GameSession::ApplyScreen(const engine::Screen& next) {
  dirty_ = true;
  engine::Screen& screen = engine_.screen();
  if (screen.width == next.width && screen.height == next.height && screen.dpi == next.dpi)
    return false;
  // The layout under a held press is gone: a drag ends unjudged, and the next press works on
  // the new layout.
  if (pointer_ && pointer_->pressed()) pointer_->Cancel();
  screen = next;
  // Keep a world unit at 100 pixels so new selection lines land on the cells.
  if (game_) game::FitCameraToScreen();
  engine_.Touch();
  if (observer_ != nullptr) observer_->ScreenChanged(screen);
  return true;
}

void GameSession::PointerDown(engine::Vec2 p) {
  if (pointer_) pointer_->Down(p);
}

void GameSession::PointerMove(engine::Vec2 p) {
  if (pointer_) pointer_->Move(p);
}

void GameSession::PointerUp(engine::Vec2 p) {
  if (!pointer_ || !pointer_->pressed()) return;
  pointer_->Up(p);
  // An ad the tap put up counts as up from now, not from the next frame.
  game_->inputGuard().Observe();
  // What the close or tap queued is due at once (AdsDueMicros), so the next frame runs now.
  dirty_ = true;
}

void GameSession::PointerCancel() {
  if (!pointer_ || !pointer_->pressed()) return;
  pointer_->Cancel();
  dirty_ = true;
}

PointerInput::Route GameSession::PressRoute(engine::Vec2 p, std::string* why) {
  return pointer_->RouteOf(p, why);
}

void GameSession::DropPress() {
  if (!pointer_ || !pointer_->pressed()) return;
  pointer_->Drop();
  dirty_ = true;
}

std::string GameSession::Key(engine::Key key, bool repeat) {
  if (!game_) return "the game has not started";
  if (repeat && !engine::KeyRepeats(key)) return {};
  std::string refusal;
  Deliver(key, &refusal);
  return refusal;
}

bool GameSession::Back(std::string* refusal) {
  if (!game_) return false;
  // Escape is the game's back: every screen and panel takes it as one.
  std::string why;
  const bool taken = Deliver(engine::Key::Escape, &why);
  if (refusal != nullptr) *refusal = why;
  return taken || !why.empty();
}

bool GameSession::Deliver(engine::Key key, std::string* refusal) {
  dirty_ = true;
  game::AdInputGuard& guard = game_->inputGuard();
  bool taken = true;
  if (std::string why = guard.Refusal(); !why.empty()) {
    // Escape closes the ad on screen, as its close button would.
    if (!guard.TakeRefusedKey(key)) {
      *refusal = std::move(why);
      return false;
    }
  } else {
    taken = engine_.KeyDown(key);
    guard.Observe();  // an ad the key put up counts as up from now
  }
  if (observer_ != nullptr) observer_->KeyDelivered(key);
  return taken;
}

void GameSession::Down(engine::Vec2 p) {
  if (observer_ != nullptr) observer_->PointerDown(p);
  if (game_) game_->PressSeen();
  engine_.PointerDown(p);
}

void GameSession::Move(engine::Vec2 p) {
  if (observer_ != nullptr) observer_->PointerMove(p);
  engine_.PointerMove(p);
}

void GameSession::Up(engine::Vec2 p) {
  Move(p);
  if (observer_ != nullptr) observer_->PointerUp(p);
  engine_.PointerUp(p);
}

void GameSession::Drop() {
  engine_.PointerDrop();
}

void GameSession::Cancel() {
  if (observer_ != nullptr) observer_->PointerCancelled();
  if (game::GameScene::Inst) game::GameScene::Inst->CancelDrag();
  engine_.PointerDrop();
}

void GameSession::AdClosed() {
  if (observer_ != nullptr) observer_->AdClosed();
}

void GameSession::BannerClicked() {
  if (observer_ != nullptr) observer_->BannerClicked();
}

void GameSession::AdvanceTo(int64_t micros) {
  if (micros > engine_.nowMicros()) engine_.Frame(micros - engine_.nowMicros());
}

void GameSession::Advance(int64_t dtMicros) {
  engine_.Frame(std::max<int64_t>(dtMicros, 0));
}

int64_t GameSession::NextFrameDue() const {
  if (!game_) return -1;
  PacingInput pacing;
  pacing.nextRoutineDue = engine_.nextRoutineDueMicros();
  pacing.adsDue = AdsDueMicros(game_->ads());
  // The frame after the ad guard lets presses through again shows (and tells the state file)
  // that the buttons are reachable.
  // So does the frame after a new full-screen ad starts taking presses.
  for (const int64_t resume :
       {game_->inputGuard().PressesResumeMicros(), game_->inputGuard().AdTakesPressesMicros()})
    if (resume > engine_.nowMicros() && (pacing.adsDue < 0 || resume < pacing.adsDue))
      pacing.adsDue = resume;
  return frontend::NextFrameDue(pacing);
}

bool GameSession::Changed() const {
  if (!game_) return false;
  return dirty_ || engine_.revision() != drawn_revision_ ||
         KeyOf(game_->ads().Screen()) != drawn_ads_ || PressesBlocked() != drawn_blocked_;
}

bool GameSession::PressesBlocked() const {
  const int64_t resume = game_->inputGuard().PressesResumeMicros();
  return game_->ads().Screen().fullscreen.has_value() ||
         (resume >= 0 && engine_.nowMicros() < resume);
}

Frame GameSession::TakeFrame() {
  const adsdk::ScreenState ads = game_ ? game_->ads().Screen() : adsdk::ScreenState{};
  Frame frame =
      BuildFrame(engine_, ads, [this](const std::string& name) { return sprites_.Aspect(name); });
  drawn_revision_ = engine_.revision();
  drawn_ads_ = KeyOf(ads);
  drawn_blocked_ = game_ && PressesBlocked();
  dirty_ = false;
  return frame;
}

}  // namespace frontend
