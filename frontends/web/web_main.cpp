// The browser build's entry points: the functions the page's JavaScript calls (lt_*), and the
// browser services the game uses through the page (storage, sound, web addresses, the console).
// Everything else is in web_session.* and the core, shared with the other frontends.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/packed_files.h"
#include "engine/random.h"
#include "frontends/web/web_prefs.h"
#include "frontends/web/web_session.h"
#include "game/progress/progress.h"
#include "game/progress/save_code.h"
#include "game/progress/save_transfer.h"

namespace {

// --- the page's services (the `host` object app.js hands the module as Module.host) ---

// Each returns a string from malloc that the caller frees.
EM_JS(char*, HostStorageRead, (const char* key), {
  const answer = Module.host.storageRead(UTF8ToString(key));
  const size = lengthBytesUTF8(answer) + 1;
  const out = _malloc(size);
  stringToUTF8(answer, out, size);
  return out;
});
EM_JS(char*, HostStorageWrite, (const char* key, const char* text), {
  const answer = Module.host.storageWrite(UTF8ToString(key), UTF8ToString(text));
  const size = lengthBytesUTF8(answer) + 1;
  const out = _malloc(size);
  stringToUTF8(answer, out, size);
  return out;
});
EM_JS(void, HostPlay, (const char* clip, float volume),
      { Module.host.play(UTF8ToString(clip), volume); });
EM_JS(void, HostOpenUrl, (const char* url), { Module.host.openUrl(UTF8ToString(url)); });
EM_JS(void, HostShare, (const char* text), { Module.host.share(UTF8ToString(text)); });
EM_JS(void, HostLog, (int level, const char* line),
      { Module.host.log(level, UTF8ToString(line)); });

EM_JS(void, HostShowSaveCode, (const char* code),
      { Module.host.showSaveCode(UTF8ToString(code)); });
EM_JS(void, HostAskSaveCode, (), { Module.host.askSaveCode(); });

std::string Take(char* text) {
  std::string out = text != nullptr ? text : "";
  std::free(text);
  return out;
}

// localStorage through the page. The page answers a read with "v" + the text, "n" when there
// is none, or "e" + why it cannot read; a write with "" or why it failed. Why is a letter for the
// cause (b blocked, f full, o anything else) and the browser's own words.
web::StorageError StorageErrorOf(const std::string& why) {
  web::StorageError error;
  if (why.empty()) {
    error.detail = "no answer";
    return error;
  }
  error.cause = why[0] == 'b'   ? web::StorageCause::Blocked
                : why[0] == 'f' ? web::StorageCause::Full
                                : web::StorageCause::Other;
  error.detail = why.substr(1);
  return error;
}

class PageStorage final : public web::TextStorage {
 public:
  bool Read(const std::string& key, std::optional<std::string>* text,
            web::StorageError* error) override {
    const std::string answer = Take(HostStorageRead(key.c_str()));
    if (answer.empty() || answer[0] == 'e') {
      *error = StorageErrorOf(answer.empty() ? answer : answer.substr(1));
      return false;
    }
    if (answer[0] == 'v')
      *text = answer.substr(1);
    else
      text->reset();
    return true;
  }
  bool Write(const std::string& key, const std::string& text, web::StorageError* error) override {
    const std::string answer = Take(HostStorageWrite(key.c_str(), text.c_str()));
    if (answer.empty()) return true;
    *error = StorageErrorOf(answer);
    return false;
  }
};

// Sounds through Web Audio in the page.
class PageAudio final : public engine::AudioOutput {
 public:
  void PlayOneShot(const std::string& clip, float volume) override {
    HostPlay(clip.c_str(), volume);
  }
};

// Web addresses open in a new tab, with no handle back to this page.
class PageUrlOpener final : public engine::UrlOpener {
 public:
  // The page opens it in a new tab; it reports no failure back (a blocked pop-up goes unsaid).
  void Open(const std::string& url, engine::UrlFailed) override { HostOpenUrl(url.c_str()); }
};

// The save code through the page's dialog (save_transfer.js): EXPORT shows the code there to
// copy; IMPORT opens a box for one, and what the player gives comes back in lt_save_code_given.
class PageTransfer final : public game::SaveTransfer {
 public:
  std::string Give(const std::string& code) override {
    HostShowSaveCode(code.c_str());
    return "";
  }
  void Ask(std::function<void(const std::string& text)> got) override {
    asked_ = std::move(got);
    HostAskSaveCode();
  }
  // The text the player gave, to whoever asked last; nothing when nobody waits for one.
  void Given(const std::string& text) {
    auto got = std::move(asked_);
    asked_ = nullptr;
    if (got) got(text);
  }

 private:
  std::function<void(const std::string& text)> asked_;
};

// The page shares through the share sheet, the clipboard or a box (share.js), and says back
// (lt_shared) what the player is to be told.
class PageSharer final : public engine::TextSharer {
 public:
  void Share(const std::string& text, engine::ShareDone done) override {
    pending_ = std::move(done);
    HostShare(text.c_str());
  }
  void Shared(const std::string& note) {
    engine::ShareDone done = std::move(pending_);
    pending_ = nullptr;
    if (done) done(note);
  }

 private:
  engine::ShareDone pending_;
};

struct Page {
  PageStorage storage;
  web::WebPrefs* prefs = nullptr;    // owned by the session
  PageTransfer* transfer = nullptr;  // owned by the session
  PageSharer* sharer = nullptr;      // owned by the session
  std::unique_ptr<web::Session> session;
  std::string notice;  // what the page shows the player over the game, when not empty
  std::string out;     // the last string handed to the page
  const std::vector<uint8_t>* frame = nullptr;      // the last frame handed to the page
  web::SaveTrouble saves = web::SaveTrouble::None;  // why saves fail, as last looked at
  bool broken = false;
  std::vector<std::string> awaited;  // texts the page brings once the game is up (lt_await_text)
  std::vector<std::pair<std::string, std::string>> given;  // texts given before lt_start
};

Page& ThePage() {
  static Page page;
  return page;
}

const char* Hand(std::string text) {
  ThePage().out = std::move(text);
  return ThePage().out.c_str();
}

// A fault inside the game: said in the console and on screen, and the game stops there.
void Broken(const std::string& what) {
  Page& page = ThePage();
  page.broken = true;
  page.notice = "The game stopped after an internal error: " + what +
                ". Your progress up to the last change is saved; reload the page to go on.";
  HostLog(2, ("internal error: " + what).c_str());
}

// The game's unsaved-progress notice does not say again what the page has said its own way.
void TellGameTold() {
  Page& page = ThePage();
  if (auto* saves = page.session->engine().Provided<game::SaveStatus>())
    saves->Told(game::SaveProblemWords(page.prefs->SaveError()));
}

constexpr const char* kOtherTabNotice =
    "The game was saved from another tab since this one opened, so this tab stopped saving to "
    "keep that progress. Reload the page to play on from it.";

// A cause of failing saves is said once, in the console with the browser's own words. While
// saves fail for a cause of their own (the browser's storage full, say), the game's notice says
// so on the puzzle screen; another tab's save the page says itself.
void CheckSaves() {
  Page& page = ThePage();
  const web::SaveTrouble trouble = page.prefs->trouble();
  if (trouble == page.saves) return;
  page.saves = trouble;
  if (trouble == web::SaveTrouble::None) return;
  const std::string& detail = page.prefs->browser_detail();
  page.session->engine().log().Warning(
      "Progress could not be saved: " + web::TroubleWords(trouble) +
      (detail.empty() ? "" : " (the browser says: " + detail + ")"));
  if (trouble == web::SaveTrouble::OtherTab) {
    page.notice = kOtherTabNotice;
    TellGameTold();
  }
}

template <typename F>
void Guarded(F&& f) {
  Page& page = ThePage();
  if (page.broken || !page.session) return;
  try {
    f(*page.session);
    CheckSaves();
  } catch (const std::exception& e) {
    Broken(e.what());
  }
}

}  // namespace

extern "C" {

// One file of the game's data (lexitrail.data, cut up by its table of contents), `size` bytes at
// `bytes`, kept as the file at `path` ("/data/assets/config.json"); called before lt_start.
EMSCRIPTEN_KEEPALIVE void lt_packed_file(const char* path, const char* bytes, int size) {
  engine::AddPackedFile(path, std::string(bytes, static_cast<size_t>(size)));
}

// Starts the game on a canvas of w x h pixels. `seed` is the address's ?seed= text ("" when
// absent). Returns 0, or 1 when the game cannot start (lt_notice says why).
EMSCRIPTEN_KEEPALIVE int lt_start(const char* seed, int w, int h, float ratio) {
  Page& page = ThePage();
  if (page.session) return 0;
  auto prefs = std::make_unique<web::WebPrefs>(page.storage);
  page.prefs = prefs.get();
  frontend::SessionServices services;
  services.prefs = std::move(prefs);
  services.audio = std::make_unique<PageAudio>();
  services.urls = std::make_unique<PageUrlOpener>();
  auto transfer = std::make_unique<PageTransfer>();
  page.transfer = transfer.get();
  services.transfer = std::move(transfer);
  auto sharer = std::make_unique<PageSharer>();
  page.sharer = sharer.get();
  services.sharer = std::move(sharer);
  page.session = std::make_unique<web::Session>(std::move(services));
  engine::Engine& engine = page.session->engine();
  for (const std::string& name : page.awaited) engine.resources().Await(name);
  for (auto& [name, text] : page.given) engine.resources().SetText(name, std::move(text));
  page.given.clear();
  engine.log().AddSink([](engine::LogLevel level, const std::string& line) {
    HostLog(static_cast<int>(level), line.c_str());
  });
  if (!page.prefs->notice().empty()) {
    const std::string& detail = page.prefs->browser_detail();
    engine.log().Warning(page.prefs->notice() +
                         (detail.empty() ? "" : " (the browser says: " + detail + ")"));
  }
  page.notice = page.prefs->notice();
  page.saves = page.prefs->trouble();

  web::SessionOptions options;
  const std::string seed_text = seed != nullptr ? seed : "";
  if (auto fixed = web::ParseSeed(seed_text)) {
    options.seed = *fixed;
  } else {
    options.seed = engine::SeedFromOs();
    if (!seed_text.empty()) {
      const std::string why = "?seed=" + seed_text +
                              " is not a whole number from 0 to 18446744073709551615; this game "
                              "has a random seed";
      engine.log().Warning(why);
      page.notice = page.notice.empty() ? why : page.notice + " " + why;
    }
  }
  try {
    if (auto error = page.session->Start(options, {w, h}, ratio)) {
      page.broken = true;
      page.notice = "The game cannot start: " + *error;
      HostLog(2, page.notice.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    Broken(e.what());
    return 1;
  }
  // The page has said why nothing will be saved: the game does not say it again.
  if (page.prefs->locked()) TellGameTold();
  return 0;
}

// Another tab takes the game over: what this one holds is saved now, then it saves no more.
EMSCRIPTEN_KEEPALIVE void lt_stop_saving() {
  Guarded([](web::Session& s) {
    s.Settle();
    Page& page = ThePage();
    page.prefs->StopSaving();
    page.saves = page.prefs->trouble();  // the page says so its own way
    TellGameTold();
  });
}

EMSCRIPTEN_KEEPALIVE void lt_resize(int w, int h, float ratio) {
  Guarded([&](web::Session& s) { s.Resize({w, h}, ratio); });
}

// kind: 0 down, 1 move, 2 up, 3 cancel; x, y in canvas pixels from its top-left.
EMSCRIPTEN_KEEPALIVE void lt_pointer(int kind, float x, float y) {
  Guarded([&](web::Session& s) {
    switch (kind) {
      case 0:
        s.PointerDown(x, y);
        break;
      case 1:
        s.PointerMove(x, y);
        break;
      case 2:
        s.PointerUp(x, y);
        break;
      default:
        s.PointerCancel();
        break;
    }
  });
}

// A key by its game name ("up", "down", "left", "right", "space", "enter", "escape",
// "backspace"); `repeat` is 1 for the browser's repeat of a held key. Returns 1 when the game
// knows the key.
EMSCRIPTEN_KEEPALIVE int lt_key(const char* name, int repeat) {
  int known = 0;
  Guarded(
      [&](web::Session& s) { known = s.Key(name != nullptr ? name : "", repeat != 0) ? 1 : 0; });
  return known;
}

// The browser's Back button. Returns 1 when the game went a step back (or an ad kept it), 0 on
// the title screen, where the page leaves.
EMSCRIPTEN_KEEPALIVE int lt_back() {
  int taken = 1;
  Guarded([&](web::Session& s) { taken = s.Back() ? 1 : 0; });
  return taken;
}

// The page is hiding or unloading: what the game would save later is saved now, and so is
// what a failed save left waiting (the page may never be shown again).
EMSCRIPTEN_KEEPALIVE void lt_settle() {
  Guarded([](web::Session& s) {
    s.Settle();
    Page& page = ThePage();
    if (!page.prefs->pending() || page.prefs->locked() || !page.prefs->Save()) return;
    s.engine().log().Info("The progress that could not be saved before is saved now.");
    if (auto* saves = s.engine().Provided<game::SaveStatus>()) saves->Saved(true, {});
  });
}

// Runs a frame `ms` milliseconds of game time after the last.
EMSCRIPTEN_KEEPALIVE void lt_advance(double ms) {
  Guarded([&](web::Session& s) { s.Advance(static_cast<int64_t>(ms * 1000.0)); });
}

// Milliseconds of game time until the next frame must run, or -1 when only input matters.
EMSCRIPTEN_KEEPALIVE double lt_next_due_ms() {
  Page& page = ThePage();
  if (page.broken || !page.session) return -1;
  const int64_t due = page.session->NextFrameDue();
  if (due < 0) return -1;
  const int64_t now = page.session->engine().nowMicros();
  return due <= now ? 0.0 : static_cast<double>(due - now) / 1000.0;
}

EMSCRIPTEN_KEEPALIVE int lt_changed() {
  Page& page = ThePage();
  return !page.broken && page.session && page.session->Changed() ? 1 : 0;
}

// The frame to paint (frame_buffer.h), at lt_frame() for lt_frame_bytes() bytes; no bytes when
// there is none. Valid until the next call into the game.
EMSCRIPTEN_KEEPALIVE const uint8_t* lt_frame() {
  Page& page = ThePage();
  page.frame = nullptr;
  Guarded([&](web::Session& s) { page.frame = &s.Frame(); });
  return page.frame != nullptr ? page.frame->data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int lt_frame_bytes() {
  const Page& page = ThePage();
  return page.frame != nullptr ? static_cast<int>(page.frame->size()) : 0;
}

// The page could not paint the last frame it took (its sprites were not ready before a newer
// one came): the next frame is painted whole.
EMSCRIPTEN_KEEPALIVE void lt_repaint_all() {
  Guarded([](web::Session& s) { s.RepaintAll(); });
}

// The test hook's state: the headless driver's `dump`.
EMSCRIPTEN_KEEPALIVE const char* lt_state() {
  std::string state = "{}";
  Guarded([&](web::Session& s) { state = s.State(); });
  return Hand(std::move(state));
}

// What the page's document for screen readers shows: the state with the buttons' words, the
// shown texts and the keyboard focus (access_json.h).
EMSCRIPTEN_KEEPALIVE const char* lt_access() {
  std::string state = "{}";
  Guarded([&](web::Session& s) { state = s.Access(); });
  return Hand(std::move(state));
}

// The picked cells as "[[row,col],...]", or "null" off the puzzle (web_session.h).
EMSCRIPTEN_KEEPALIVE const char* lt_selection() {
  std::string out = "null";
  Guarded([&](web::Session& s) { out = s.Selection(); });
  return Hand(std::move(out));
}

// The centre of the named object in canvas pixels as "[x,y]", or "null" (the test hook).
// "ad close" names the full-screen ad's close button.
EMSCRIPTEN_KEEPALIVE const char* lt_centre(const char* path) {
  std::string out = "null";
  Guarded([&](web::Session& s) {
    const std::string name = path != nullptr ? path : "";
    if (auto c = name == "ad close" ? s.AdCloseCentre() : s.CentreOf(name))
      out = "[" + std::to_string(c->x) + "," + std::to_string(c->y) + "]";
  });
  return Hand(std::move(out));
}

// The sound clips the game plays, as a JSON array of names, for the page to load ahead.
EMSCRIPTEN_KEEPALIVE const char* lt_sound_clips() {
  std::string out = "[]";
  Guarded([&](web::Session& s) {
    nlohmann::json clips = nlohmann::json::array();
    for (const std::string& clip : s.SoundClips()) clips.push_back(clip);
    out = clips.dump();
  });
  return Hand(std::move(out));
}

// What the player should be told over the game (saved progress, a stopped game), or "".
EMSCRIPTEN_KEEPALIVE const char* lt_notice() {
  return ThePage().notice.c_str();
}

// The text the player gave in the save code's box (at most the longest code, more is cut).
EMSCRIPTEN_KEEPALIVE void lt_save_code_given(const char* text) {
  Guarded([&](web::Session&) {
    std::string given = text != nullptr ? text : "";
    if (given.size() > game::kMaxSaveCodeChars + 1) given.resize(game::kMaxSaveCodeChars + 1);
    ThePage().transfer->Given(given);
  });
}

// Fixes today's date for the daily puzzle (the address's ?date=YYYY-MM-DD, for tests and
// replays); returns why the text is no date, or "" once it is set.
EMSCRIPTEN_KEEPALIVE const char* lt_date(const char* text) {
  std::string why;
  Guarded([&](web::Session& s) {
    if (const auto date = game::ParseDate(text != nullptr ? text : "", &why))
      s.game().daily().calendar.SetToday(*date);
  });
  return Hand(why);
}

// The page has shared a text: what the player is to be told ("" when the page said it itself).
EMSCRIPTEN_KEEPALIVE void lt_shared(const char* note) {
  Guarded([&](web::Session&) {
    if (ThePage().sharer != nullptr) ThePage().sharer->Shared(note != nullptr ? note : "");
  });
}

// A text resource ("words/antonyms.meanings.txt") the page fetches after the title instead of
// packing it with the game's data; called before lt_start.
EMSCRIPTEN_KEEPALIVE void lt_await_text(const char* name) {
  Page& page = ThePage();
  if (page.session)
    page.session->engine().resources().Await(name);
  else
    page.awaited.emplace_back(name);
}

// A text resource the page holds (`text` UTF-8: an awaited one that has come, or, before
// lt_start, one the game's data leaves out, as the sprites' SVG), or, with `text` null, an
// awaited one that will not come: the game reads its file as any other, which says what is
// missing.
EMSCRIPTEN_KEEPALIVE void lt_text(const char* name, const char* text) {
  Page& page = ThePage();
  if (!page.session) {
    if (text != nullptr) page.given.emplace_back(name, text);
    return;
  }
  Guarded([&](web::Session& s) {
    if (text != nullptr)
      s.engine().resources().SetText(name, text);
    else
      s.engine().resources().StopAwaiting(name);
  });
}

EMSCRIPTEN_KEEPALIVE void lt_dismiss_notice() {
  if (!ThePage().broken) ThePage().notice.clear();
}

// Turns the game's reduce-motion switch on (1) or off (0) and saves it, as the settings panel's
// switch does; the page calls it when the browser asks for reduced motion.
EMSCRIPTEN_KEEPALIVE void lt_set_reduce_motion(int on) {
  Guarded([&](web::Session& s) { s.SetReduceMotion(on != 0); });
}

}  // extern "C"
