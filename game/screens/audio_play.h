// AudioPlay: the one run-wide sound player with the click, cell-touch and text-touch clips.
#pragma once

#include <string>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/widgets.h"

namespace game {

class AudioPlay : public engine::ComponentOf<AudioPlay> {
 public:
  static constexpr const char* kTypeName = "AudioPlay";
  static inline engine::Handle<AudioPlay> Inst;

  std::string clickClip;  // may be empty: then that sound stays silent
  std::string cellTouchClip;
  std::string txtTouchClip;
  engine::Handle<engine::AudioSource> myAudio;

  void Bind(engine::FieldBinder& b) override;
  void Awake() override;
  void Start() override;
  std::function<void()> Method(std::string_view name) override;

  void PlayClick() { Play(clickClip); }
  void PlayCellTouchSound() { Play(cellTouchClip); }
  void PlayTxtTouchSound() { Play(txtTouchClip); }

 private:
  void Play(const std::string& clip);
};

}  // namespace game
