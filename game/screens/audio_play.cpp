/*
 * Plays short one-shot sounds through a component that claims the static Inst handle. Sounds and
 * the functions from Method both end in Play, which drops a request on an empty clip name, a
 * missing audio source or sound turned off. Start must find the source before anything can be
 * heard.
 */
#include "game/screens/audio_play.h"

#include "engine/engine.h"
#include "game/instance.h"
#include "game/progress/progress.h"

namespace game {

void AudioPlay::Bind(engine::FieldBinder& b) {
  b.Field("clickClip", clickClip);
  b.Field("cellTouchClip", cellTouchClip);
  b.Field("txtTouchClip", txtTouchClip);
  b.Field("rightClip", rightClip);
  b.Field("wrongClip", wrongClip);
}

void AudioPlay::Awake() {
  ClaimInstance(Inst, *this, Lifetime::Run);
}

void AudioPlay::Start() {
  auto* source = object().GetComponent<engine::AudioSource>();
  myAudio = source != nullptr ? source->Self<engine::AudioSource>()
                              : engine::Handle<engine::AudioSource>();
}

// An unknown name gives an empty function, which throws if called. The others capture this, so
// they must not outlive the player.
std::function<void()> AudioPlay::Method(std::string_view name) {
  if (name == "PlayClick") return [this] { PlayClick(); };
  if (name == "PlayCellTouchSound") return [this] { PlayCellTouchSound(); };
  if (name == "PlayTxtTouchSound") return [this] { PlayTxtTouchSound(); };
  if (name == "PlayRight") return [this] { PlayRight(); };
  if (name == "PlayWrong") return [this] { PlayWrong(); };
  return {};
}

void AudioPlay::Play(const std::string& clip) {
  // Off means silent, not quieter.
  if (clip.empty() || !myAudio || !Progress::SoundOn()) return;
  myAudio->PlayOneShot(clip, 1.0f);
}

void Sounds::ClickSound() {
  // With no sound player in the run the game plays silently.
  if (AudioPlay::Inst) AudioPlay::Inst->PlayClick();
}

void Sounds::RightSound() {
  if (AudioPlay::Inst) AudioPlay::Inst->PlayRight();
}

void Sounds::WrongSound() {
  if (AudioPlay::Inst) AudioPlay::Inst->PlayWrong();
}

}  // namespace game
