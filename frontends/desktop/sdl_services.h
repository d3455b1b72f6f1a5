// The platform services the engine asks of the desktop: sound through SDL_mixer, web addresses
// in the browser, and the environment SDL starts in.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/background_task.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"

struct Mix_Chunk;

namespace desktop {

// What the desktop game sets for its own process first thing in main, before SDL starts and
// while no other thread runs:
// - The game takes keys but never text, so the X input method SDL opens in SDL_Init needs no
//   Compose table; libX11 reading the locale's (thousands of lines) is most of SDL_Init's
//   time. XCOMPOSEFILE points at an empty file for this process only: the programs it starts
//   (the web browser) get the user's own setting back through ChildEnvironment().
// - Pictures of a megabyte and more (rasterised sprites, the backdrop's texture) are given
//   back to the system when freed: malloc would otherwise raise its threshold for that after
//   the first such free and keep later ones in the heap, where a large window's pictures
//   leave 20 MB behind them.
void PrepareProcess();

// Gives back to the system the memory the start-up freed (the first frame's pictures, the
// workers' heaps, the word lists' parse), once the start is over.
void ReleaseStartupMemory();

// The environment for a program the game starts: this process's, with what PrepareProcess()
// changed put back as the user had it.
std::vector<std::string> ChildEnvironment();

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

// Opens web addresses in the user's browser, never through a shell: on Linux by running
// xdg-open, whose exit status says whether a browser took the address; elsewhere through SDL.
// A failure that shows only later is handed back on the main thread by Deliver().
class SdlUrlOpener final : public engine::UrlOpener {
 public:
  SdlUrlOpener();
  ~SdlUrlOpener() override;
  SdlUrlOpener(const SdlUrlOpener&) = delete;
  SdlUrlOpener& operator=(const SdlUrlOpener&) = delete;

  void Open(const std::string& url, engine::UrlFailed failed) override;
  // The SDL event that wakes the frame loop when a late failure is waiting (0 before the
  // first Open).
  uint32_t wakeEvent() const { return wake_event_; }
  // Runs the failure callbacks that came in since the last call. Main thread only.
  void Deliver();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  uint32_t wake_event_ = 0;
  std::vector<base::BackgroundTask> waiters_;  // one per xdg-open run, joined by the destructor
  int stop_read_ = -1, stop_write_ = -1;       // closing the write end stops the waiters
};

}  // namespace desktop
