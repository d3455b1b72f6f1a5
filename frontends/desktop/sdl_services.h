// The platform services the engine asks of the desktop: sound through SDL_mixer and web
// addresses through SDL_OpenURL.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"

struct Mix_Chunk;

namespace desktop {

// Plays assets/sounds/<clip>.wav. Without a sound device the game plays silently and says so
// in one log line.
class SdlAudio final : public engine::AudioOutput {
 public:
  SdlAudio(const engine::Resources& resources, engine::Log& log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayOneShot(const std::string& clip, float volume) override;
  // How many times the clip was asked for, heard or not.
  int Count(const std::string& clip) const;
  bool open() const { return open_; }

 private:
  Mix_Chunk* Chunk(const std::string& clip);

  struct Mixer;
  std::unique_ptr<Mixer> mixer_;  // loaded once a sound device opens
  const engine::Resources& resources_;
  engine::Log& log_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // null for a clip that failed to load
  std::map<std::string, int> counts_;
};

// Opens web addresses in the user's browser through SDL, never through a shell.
class SdlUrlOpener final : public engine::UrlOpener {
 public:
  explicit SdlUrlOpener(engine::Log& log) : log_(log) {}
  void Open(const std::string& url) override;

 private:
  engine::Log& log_;
};

}  // namespace desktop
