#include "frontends/desktop/recorder.h"

#include <cmath>
#include <vector>

#include "engine/widgets.h"

namespace desktop {

namespace {

std::string Seconds(int64_t micros) {
  std::string s =
      std::to_string(micros / 1000000) + "." + std::to_string(1000000 + micros % 1000000).substr(1);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// Bytes outside printable ASCII as \xNN, so a comment stays one harmless line.
std::string Escaped(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7f && b != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

}  // namespace

std::string UniqueName(const engine::Engine& engine, const engine::Object& object) {
  std::vector<const engine::Object*> chain;
  for (const engine::Object* o = &object; o != nullptr; o = o->parent()) chain.push_back(o);
  std::string suffix;
  for (const engine::Object* o : chain) {
    suffix = suffix.empty() ? o->name() : o->name() + "/" + suffix;
    const auto found = engine.Find(suffix, true);
    if (found.size() == 1 && found.front() == &object) return suffix;
  }
  return suffix;
}

void SessionRecorder::Line(const std::string& text) {
  out_ << text << '\n';
  // Flushed line by line, so the script survives a crash of the game it records.
  out_.flush();
}

void SessionRecorder::Comment(const std::string& text) {
  Line("# " + text);
}

void SessionRecorder::WriteHeader(const RecordHeader& h) {
  std::string replay = "lexitrail-cli --seed " + std::to_string(h.seed) + " --screen " +
                       std::to_string(h.screenWidth) + "x" + std::to_string(h.screenHeight) +
                       " --dpi " + std::to_string(static_cast<int>(std::lround(h.dpi)));
  if (h.wordsDir) replay += " --words " + *h.wordsDir;
  if (h.adsFile) replay += " --ads " + *h.adsFile;
  Comment("A Lexitrail session recorded by the desktop game. Replay it with:");
  Comment("  " + replay + " THIS_FILE");
  Comment("Waits are engine time between events; the window stamps each event with the frame it");
  Comment("was handled in, so a replay sees the same events at the same engine times.");
  if (!h.prefs.empty()) Comment("The saved progress the session started from:");
  for (const auto& [key, value] : h.prefs) {
    // A key with spaces, line breaks or other bytes would break the script line, or add lines of
    // its own that the replay would run: the driver cannot set such a key, so leave it out.
    if (engine::IsPlainKey(key))
      Line("set " + key + " " + std::to_string(value));
    else
      Comment("left out a saved key that is not a plain name: " + Escaped(key));
  }
  written_us_ = engine_.nowMicros();
}

void SessionRecorder::WaitUntilNow() {
  const int64_t now = engine_.nowMicros();
  if (now > written_us_) {
    Line("wait " + Seconds(now - written_us_));
    written_us_ = now;
  }
}

void SessionRecorder::CheckCentre(const engine::Object& o) {
  // The driver aims at an object's centre; say so when the centre is covered by another one.
  engine::Object* at_centre = engine_.PointerTargetAt(o.ScreenPosition());
  if (at_centre != &o)
    Comment("the centre of " + Name(o) + " reaches " +
            (at_centre != nullptr ? Name(*at_centre) : std::string("no object")) +
            "; the replay may differ here");
}

void SessionRecorder::FlushPress() {
  if (!press_) return;
  if (press_->at > written_us_) {
    Line("wait " + Seconds(press_->at - written_us_));
    written_us_ = press_->at;
  }
  Line("press " + press_->name);
  press_.reset();
  wrote_since_down_ = true;
}

void SessionRecorder::RecordEnter(engine::Object* target) {
  FlushPress();
  WaitUntilNow();
  wrote_since_down_ = true;
  if (target != nullptr) {
    Line("enter " + Name(*target));
    CheckCentre(*target);
    return;
  }
  // Into empty space: aim the replay at an object whose centre reaches nothing, so that a
  // release there clicks nothing either.
  engine::Object* neutral = nullptr;
  engine_.ForEachObject([&](engine::Object& o) {
    if (neutral != nullptr || !o.activeInHierarchy() || o.pendingDestroy()) return;
    const engine::Rect r = o.ScreenRect();
    if (r.w <= 0 || r.h <= 0) return;
    if (engine_.PointerTargetAt(r.center()) != nullptr) return;
    if (engine_.Find(Name(o), true).size() != 1) return;
    neutral = &o;
  });
  if (neutral != nullptr)
    Line("enter " + Name(*neutral));
  else
    Comment("the pointer left every object; the replay keeps it on the last one");
}

void SessionRecorder::PointerDown(engine::Vec2 p) {
  engine::Object* target = engine_.PointerTargetAt(p);
  down_ = true;
  wrote_since_down_ = false;
  hover_ = target != nullptr ? target->handle() : engine::Handle<engine::Object>();
  if (target != nullptr) {
    press_ =
        Press{Name(*target), target->handle(), engine_.nowMicros(), engine_.nextRoutineDueMicros()};
    CheckCentre(*target);
  }
}

void SessionRecorder::PointerMove(engine::Vec2 p) {
  engine::Object* target = engine_.PointerTargetAt(p);
  if (target == hover_.get()) return;
  hover_ = target != nullptr ? target->handle() : engine::Handle<engine::Object>();
  if (down_) RecordEnter(target);
}

void SessionRecorder::PointerUp(engine::Vec2 p) {
  if (!down_) return;
  down_ = false;
  engine::Object* under = engine_.PointerTargetAt(p);
  const int64_t now = engine_.nowMicros();
  // A press and release on one button with nothing between them, and no timed step due
  // in between, replays as a tap at the release time.
  const bool tap = press_ && under != nullptr && press_->target.get() == under &&
                   under->GetComponent<engine::Button>() != nullptr &&
                   (press_->routineDue < 0 || now < press_->routineDue);
  if (tap) {
    WaitUntilNow();
    Line("tap " + press_->name);
    press_.reset();
  } else if (press_ || wrote_since_down_) {
    FlushPress();
    WaitUntilNow();
    Line("release");
  }
}

void SessionRecorder::PointerCancelled() {
  if (!down_) return;
  down_ = false;
  FlushPress();
  WaitUntilNow();
  Line("cancel");
}

void SessionRecorder::BannerClicked() {
  Comment("the player tapped the banner here (the driver has no command for it)");
}

void SessionRecorder::KeyDelivered(engine::Key key) {
  FlushPress();
  WaitUntilNow();
  Line(std::string("key ") + engine::KeyName(key));
}

void SessionRecorder::AdClosed() {
  WaitUntilNow();
  Line("ad close");
}

void SessionRecorder::ScreenChanged(const engine::Screen& screen) {
  Comment("the window changed to " + std::to_string(screen.width) + "x" +
          std::to_string(screen.height) + " pixels; the replay keeps the first size");
}

}  // namespace desktop
