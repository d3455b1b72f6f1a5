// AudioPlay: the one run-wide sound player with the click, cell-touch and text-touch clips and
// the two answer sounds. Every clip stays silent while the player has the sound off.
#pragma once

#include <string>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/widgets.h"

namespace game {

// The sounds the other screens and the puzzle ask for, played on the run-wide sound player;
// silent when the run has none.
class Sounds {
 public:
  // The button click.
  static void ClickSound();
  // The rising chime of a right word and the soft low sound of a wrong one.
  static void RightSound();
  static void WrongSound();
};

class AudioPlay : public engine::ComponentOf<AudioPlay> {
 public:
  static constexpr const char* kTypeName = "AudioPlay";
  static inline engine::Handle<AudioPlay> Inst;

  std::string clickClip;  // may be empty: then that sound stays silent
  std::string cellTouchClip;
  std::string txtTouchClip;
  std::string rightClip;
  std::string wrongClip;
  engine::Handle<engine::AudioSource> myAudio;

  void Bind(engine::FieldBinder& b) override;
  void Awake() override;
  void Start() override;
  std::function<void()> Method(std::string_view name) override;

  void PlayClick() { Play(clickClip); }
  void PlayCellTouchSound() { Play(cellTouchClip); }
  void PlayTxtTouchSound() { Play(txtTouchClip); }
  void PlayRight() { Play(rightClip); }
  void PlayWrong() { Play(wrongClip); }

 private:
  void Play(const std::string& clip);
};

}  // namespace game
