// What a frontend provides to the engine: screen metrics, audio output and web addresses.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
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

// Records each play instead of sounding it: the headless frontend's audio. It keeps a count per
// clip and only the most recent plays, so a session of any length stays the same size.
class RecordingAudio final : public AudioOutput {
 public:
  struct Play {
    std::string clip;
    float volume;
  };
  static constexpr size_t kRecentPlays = 32;
  void PlayOneShot(const std::string& clip, float volume) override {
    ++total_;
    ++counts_[clip];
    if (recent_.size() == kRecentPlays) recent_.pop_front();
    recent_.push_back({clip, volume});
  }
  // The last plays, oldest first: at most kRecentPlays of them.
  const std::deque<Play>& recent() const { return recent_; }
  // Every play since the start.
  int64_t total() const { return total_; }
  // Plays of one clip since the start.
  int Count(const std::string& clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
  }

 private:
  std::deque<Play> recent_;
  std::map<std::string, int> counts_;
  int64_t total_ = 0;
};

// Runs on the main thread when a web address could not be opened; says why in plain words.
using UrlFailed = std::function<void(const std::string& why)>;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Asks the platform to open a web address. Never through a shell. When the platform has no
  // way to open it (no web browser), `failed` runs on the main thread, at once or later.
  virtual void Open(const std::string& url, UrlFailed failed) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
 public:
  void Open(const std::string& url, UrlFailed failed) override {
    opened_.push_back(url);
    if (refusal && failed) failed(*refusal);
  }
  const std::vector<std::string>& opened() const { return opened_; }
  // Set: every address fails to open, for this reason (a machine without a browser).
  std::optional<std::string> refusal;

 private:
  std::vector<std::string> opened_;
};

// Runs on the main thread once the platform has taken a text to share: what to tell the player
// ("COPIED TO THE CLIPBOARD"), or empty when the platform showed the player itself.
using ShareDone = std::function<void(const std::string& note)>;

class TextSharer {
 public:
  virtual ~TextSharer() = default;
  // Hands the text to the platform's way of sharing (a share sheet, the clipboard).
  virtual void Share(const std::string& text, ShareDone done) = 0;
};

// Keeps what was shared instead of handing it on: the headless frontend's.
class RecordingSharer final : public TextSharer {
 public:
  void Share(const std::string& text, ShareDone done) override {
    shared_.push_back(text);
    if (done) done(note);
  }
  const std::vector<std::string>& shared() const { return shared_; }
  std::string note = "THE RESULT IS READY TO PASTE";

 private:
  std::vector<std::string> shared_;
};

}  // namespace engine
