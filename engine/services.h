// What a frontend provides to the engine: screen metrics, audio output and web addresses.
#pragma once

#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {

struct Screen {
  int width = 750;
  int height = 1334;
  float dpi = 320;  // 0 when the platform does not know it
  // The layout scale: the mean of the two axis factors against the 750 x 1334 reference.
  float scale() const {
    return (static_cast<float>(width) / 750.0f + static_cast<float>(height) / 1334.0f) * 0.5f;
  }
};

// The main camera: orthographic, centred on the world origin.
struct Camera {
  float orthographicSize = 5;  // half of the visible height, in world units
  // A screen point (pixels from the bottom-left) in world coordinates.
  Vec3 ScreenToWorldPoint(const Screen& screen, Vec3 p) const;
  Vec2 WorldToScreenPoint(const Screen& screen, Vec3 p) const;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays a clip once to its end at the given volume scale, overlapping other sounds.
  virtual void PlayOneShot(const std::string& clip, float volume) = 0;
};

// Records each play instead of sounding it: the headless frontend's audio.
class RecordingAudio final : public AudioOutput {
 public:
  struct Play {
    std::string clip;
    float volume;
  };
  void PlayOneShot(const std::string& clip, float volume) override {
    plays_.push_back({clip, volume});
  }
  const std::vector<Play>& plays() const { return plays_; }
  int Count(const std::string& clip) const {
    int n = 0;
    for (const auto& p : plays_) n += p.clip == clip ? 1 : 0;
    return n;
  }

 private:
  std::vector<Play> plays_;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Asks the platform to open a web address. Never through a shell.
  virtual void Open(const std::string& url) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
 public:
  void Open(const std::string& url) override { opened_.push_back(url); }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
