#include "frontends/desktop/app.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adsdk/config.h"
#include "base/background_task.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store_sqlite/sqlite_prefs.h"
#include "frontends/common/data_dir.h"
#include "frontends/common/exit_codes.h"
#include "frontends/common/frame_pacing.h"
#include "frontends/common/game_session.h"
#include "frontends/common/geometry.h"
#include "frontends/common/safe_write.h"
#include "frontends/desktop/clipboard_share.h"
#include "frontends/desktop/clipboard_transfer.h"
#include "frontends/desktop/data_dir.h"
#include "frontends/desktop/frame_presenter.h"
#include "frontends/desktop/frame_stats.h"
#include "frontends/desktop/image_library.h"
#include "frontends/desktop/recorder.h"
#include "frontends/desktop/save_folder.h"
#include "frontends/desktop/scene_drawer.h"
#include "frontends/desktop/sdl_services.h"
#include "frontends/desktop/sprite_cache.h"
#include "frontends/desktop/sprite_source.h"
#include "frontends/desktop/startup_messages.h"
#include "frontends/desktop/state_file.h"
#include "frontends/desktop/window_limits.h"
#include "game/config.h"
#include "game/game.h"
#include "game/state/state_json.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How far the pointer may jump between the positions the engine sees during a drag, in
// window coordinates: a quick swipe still passes through every cell it crosses.
constexpr float kDragStep = 4.0f;

// The game's key for an SDL key press: the arrows, Space, Enter, Escape and Backspace without
// Ctrl, Alt or the system key.
std::optional<engine::Key> GameKeyOf(const SDL_KeyboardEvent& e) {
  if ((e.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return std::nullopt;
  std::optional<engine::Key> key;
  switch (e.keysym.sym) {
    case SDLK_UP:
      key = engine::Key::Up;
      break;
    case SDLK_DOWN:
      key = engine::Key::Down;
      break;
    case SDLK_LEFT:
      key = engine::Key::Left;
      break;
    case SDLK_RIGHT:
      key = engine::Key::Right;
      break;
    case SDLK_SPACE:
      key = engine::Key::Space;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = engine::Key::Enter;
      break;
    case SDLK_ESCAPE:
      key = engine::Key::Escape;
      break;
    case SDLK_BACKSPACE:
      key = engine::Key::Backspace;
      break;
    default:
      return std::nullopt;
  }
  return key;
}

// Says why the game stops: on standard error, and in a message box for a player who started it
// from the desktop menu (the plain-words text when one is given).
int Fail(frontend::Stop stop, const std::string& message, const std::string& forPlayer = {}) {
  std::fprintf(stderr, "%s\n", frontend::StopLine("lexitrail", "", message).c_str());
  ShowStartupMessage(forPlayer.empty() ? OtherStartupMessage(message) : forPlayer);
  return frontend::ExitCode(stop);
}

class App {
 public:
  App(const DesktopOptions& options, const InstallPaths& paths)
      : options_(options), paths_(paths), started_(Clock::now()) {}
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  int Run();

 private:
  int Setup();
  int StartSdl();
  int OpenStore(std::unique_ptr<engine::SqlitePrefs>& store);
  // Waits for the store's last opening step; a refusal then is said as one at opening.
  int FinishStore();
  int RefuseStore(const std::string& path, const std::string& error);
  // The window and its renderer, mapped before the store opens; then what draws in it.
  int OpenWindow();
  int PrepareDrawing();
  // The window's icon, set after the first frame: its pixels come from the sprite cache, or from
  // the PNG through SDL_image, which a start served from the cache does without.
  void SetIcon();
  // Takes the window down (when one is up) and says why the game stops.
  int Refuse(frontend::Stop stop, const std::string& message, const std::string& forPlayer = {});
  void StartLog(const std::vector<std::string>& storeFiles);
  int Loop();
  void Handle(const SDL_Event& e);
  // Fits the game's screen to the window's pixels.
  void UpdateScreen();
  // Grows the window back to the smallest size the game draws in, when it was made smaller.
  void KeepMinimumSize();
  void Redraw();
  void WriteState();
  WindowInfo Info();
  int64_t RealMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count();
  }
  frontend::Size WindowSize() const;
  engine::Engine& engine() { return session_->engine(); }
  const frontend::ScreenMapping& mapping() const { return session_->mapping(); }

  DesktopOptions options_;
  InstallPaths paths_;
  Clock::time_point started_;
  // The log's file beside the store; made before the session so that it outlives the log.
  std::unique_ptr<frontend::SafeOutputFile> log_file_;
  std::unique_ptr<frontend::GameSession> session_;
  // Owned by the session.
  engine::SqlitePrefs* prefs_ = nullptr;
  SdlUrlOpener* urls_ = nullptr;
  std::unique_ptr<frontend::SafeOutputFile> record_file_;
  bool record_said_ = false;
  std::unique_ptr<SessionRecorder> recorder_;
  uint64_t seed_ = 0;

  bool sdl_ = false, ttf_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<FramePresenter> presenter_;
  std::string renderer_warning_;  // said once the log is there
  std::unique_ptr<SpriteSource> sprites_;
  // SDL_image loading beside the window, the store and the scene, on a start that will
  // rasterise its sprites (an empty sprite cache).
  base::BackgroundTask image_library_;
  std::unique_ptr<SceneDrawer> drawer_;

  bool running_ = true;
  bool repaint_all_ = true;  // the window's pixels were lost, or its size changed
  uint64_t frames_ = 0;

  bool finger_down_ = false;
  SDL_FingerID finger_ = 0;
  std::string state_error_;
  FrameStats stats_;
};

App::~App() {
  image_library_.Finish();
  drawer_.reset();
  sprites_.reset();
  if (session_) session_->SetObserver(nullptr);
  // The game, the engine and then the services they use (the sound device among them) go
  // before SDL does.
  session_.reset();
  presenter_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (ttf_) TTF_Quit();
  if (sdl_) {
    images::Quit();
    SDL_Quit();
  }
}

int App::OpenStore(std::unique_ptr<engine::SqlitePrefs>& store) {
  const SaveFolder found = FindSaveFolder(options_.dataDir);
  if (found.folder.empty())
    return Refuse(frontend::Stop::SaveRefused, found.error,
                  found.fromOption ? DataFolderMessage(*options_.dataDir, found.why) : "");
  const std::string& folder = found.folder;
  const std::string path = (fs::path(folder) / kStoreFile).string();
  std::string error;
  // The values are read now; the file's journal and, on a first launch, its tables (the syncs
  // to disk) are made while the title is drawn, and FinishStore() waits for them before input.
  engine::SqlitePrefsOptions store_options;
  store_options.prepare_in_background = true;
  store = engine::SqlitePrefs::Open(path, &error, store_options);
  if (!store) return RefuseStore(path, error);
  return 0;
}

// Every line of the log goes to lexitrail.log beside the store (the last run's kept as
// lexitrail.log.1); the terminal shows warnings and errors, and the rest with --verbose.
void App::StartLog(const std::vector<std::string>& storeFiles) {
  engine::Log& log = engine().log();
  log.AddSink(
      engine::StderrSink(options_.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning));
  const fs::path path = fs::path(prefs_->path()).parent_path() / kLogFile;
  std::error_code ec;
  // A link or anything else found there is moved aside by its own name, never followed.
  if (fs::exists(fs::symlink_status(path, ec))) fs::rename(path, fs::path(path).concat(".1"), ec);
  auto made = frontend::SafeOutputFile::Create(path.string(), storeFiles);
  if (!made) {
    log.Warning("the log is not kept in a file: " + made.fault().Message());
    return;
  }
  log_file_ = std::move(*made);
  log.AddSink([file = log_file_.get()](engine::LogLevel level, const std::string& line) {
    file->stream() << engine::FormatLogLine(level, line) << '\n' << std::flush;
  });
}

int App::RefuseStore(const std::string& path, const std::string& error) {
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  return Refuse(frontend::Stop::SaveRefused,
                "cannot open the saved progress at " + engine::ShownName(path) + ": " + error +
                    " (the file is left as it was)",
                SaveRefusedMessage(path, error, exists, access(path.c_str(), W_OK) == 0));
}

int App::FinishStore() {
  const size_t said = prefs_->warnings().size();
  const std::string error = prefs_->FinishOpening();
  if (!error.empty()) return RefuseStore(prefs_->path(), error);
  for (size_t i = said; i < prefs_->warnings().size(); ++i)
    engine().log().Warning(prefs_->warnings()[i]);
  return 0;
}

int App::OpenWindow() {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow("Lexitrail", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.windowWidth, options_.windowHeight, flags);
  if (window_ == nullptr)
    return Fail(frontend::Stop::CannotRun, std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, kMinimumWindow.w, kMinimumWindow.h);
  KeepMinimumSize();
  std::string error;
  presenter_ = FramePresenter::Open(window_, options_.renderer, &renderer_warning_, &error);
  if (!presenter_) return Fail(frontend::Stop::CannotRun, error);
  return 0;
}

int App::PrepareDrawing() {
  if (!renderer_warning_.empty()) engine().log().Warning(renderer_warning_);
  if (TTF_Init() != 0)
    return Refuse(frontend::Stop::CannotRun,
                  std::string("cannot start SDL_ttf: ") + TTF_GetError());
  ttf_ = true;
  engine().log().Info("drawing: " + presenter_->name());
  drawer_ = std::make_unique<SceneDrawer>(presenter_->renderer(), presenter_->target(), *sprites_,
                                          engine().log(), paths_.fontPath);
  if (auto why = drawer_->Check())
    return Refuse(frontend::Stop::CannotRun, *why + " (install fonts-dejavu-core)");
  return 0;
}

void App::SetIcon() {
  if (SDL_Surface* surface = sprites_->Picture("app_icon")) {
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }
}

int App::Refuse(frontend::Stop stop, const std::string& message, const std::string& forPlayer) {
  // The message box comes up alone, as when the game stops before its window.
  drawer_.reset();
  presenter_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  return Fail(stop, message, forPlayer);
}

int App::StartSdl() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch arrives once, as a touch
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (options_.renderer == RendererKind::Software) {
    // Small and quick to start: no GL context, no driver loaded.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return Fail(frontend::Stop::CannotRun, std::string("cannot start SDL: ") + SDL_GetError());
  sdl_ = true;
  return 0;
}

int App::Setup() {
  // A LEXITRAIL_DATA_DIR without the data is passed over for the other places.
  frontend::DataDirPlaces places = frontend::BuiltPlaces();
  places.chosen = paths_.envDataDir;
  places.exeDir = paths_.exeDir;
  const auto data = frontend::FindDataDir(frontend::DataDirCandidates(places));
  if (!data) {
    std::vector<std::string> looked;
    if (!paths_.envDataDir.empty()) looked.push_back(paths_.envDataDir + " (LEXITRAIL_DATA_DIR)");
    looked.push_back(paths_.exeDir.empty() ? "beside the program" : paths_.exeDir);
    looked.push_back(places.installDir);
    looked.push_back(places.sourceDir);
    return Fail(
        frontend::Stop::CannotRun,
        "cannot find the game's data (assets/ and scenes/); looked in " +
            (paths_.envDataDir.empty() ? "" : paths_.envDataDir + " (LEXITRAIL_DATA_DIR), ") +
            "beside the program, in " + places.installDir + " and in " + places.sourceDir,
        MissingGameFilesMessage(looked));
  }

  if (options_.wordsDir)
    if (const engine::Status checked = frontend::CheckWordsDir(*options_.wordsDir); !checked)
      return Fail(frontend::Stop::BadInput, "--words: " + checked.fault().Message());

  game::GameOptions game_options;
  game_options.keyboard = true;  // HOW TO PLAY lists the keys
  game_options.assetsDir = (fs::path(*data) / "assets").string();
  game_options.scenesDir = (fs::path(*data) / "scenes").string();
  game_options.wordsDir = options_.wordsDir;
  game_options.date = options_.date;
  if (options_.adsFile) {
    try {
      game_options.ads = adsdk::LoadBehaviourFile(*options_.adsFile);
    } catch (const adsdk::ConfigError& e) {
      return Fail(frontend::Stop::BadInput, std::string("--ads: ") + e.what());
    }
  }

  // SDL and the window come first, with no thread of the game's running yet; then the store,
  // whose creation (syncs to disk) and checks are the slowest part of a start. Nothing reaches
  // the game before the store is open: input waits in SDL's queue until the frame loop. A
  // refusal from here on takes the window down first, so its message box comes up alone, and
  // with no display the store's, the options' and the configuration's refusals are still the
  // ones said.
  if (int code = StartSdl()) return code;
  if (const auto folder = SpriteCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
      !folder || SpriteCacheIsEmpty(*folder))
    image_library_ = base::BackgroundTask([] { images::Preload(); });
  // With no display SDL falls back to drawing nowhere; a game nobody can see is no use unless
  // that was asked for (SDL_VIDEODRIVER=offscreen).
  const std::string driver =
      SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool no_display =
      (driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked);
  if (!no_display)
    if (int code = OpenWindow()) return code;
  std::unique_ptr<engine::SqlitePrefs> store;
  if (int code = OpenStore(store)) return code;
  prefs_ = store.get();

  // The files written besides the store, once the store is open: neither may ever be the save.
  const std::vector<std::string> store_files = frontend::StoreFiles(prefs_->path());
  if (options_.stateFile)
    if (const engine::Status checked = frontend::CheckWriteTarget(*options_.stateFile, store_files);
        !checked)
      return Refuse(frontend::Stop::BadInput, "--state-file: " + checked.fault().Message());
  if (options_.recordFile) {
    auto made = frontend::SafeOutputFile::Create(*options_.recordFile, store_files);
    if (!made) return Refuse(frontend::Stop::BadInput, "--record: " + made.fault().Message());
    record_file_ = std::move(*made);
  }
  auto urls = std::make_unique<SdlUrlOpener>();
  urls_ = urls.get();

  seed_ = options_.seed ? *options_.seed : engine::SeedFromOs();
  frontend::SessionServices services;
  services.prefs = std::move(store);
  services.urls = std::move(urls);
  services.transfer = std::make_unique<ClipboardTransfer>();
  services.sharer = std::make_unique<ClipboardSharer>();
  // Sound comes up after the first frame (Loop): opening the device can take a while.
  session_ = std::make_unique<frontend::GameSession>(std::move(services));
  StartLog(store_files);
  for (const std::string& warning : prefs_->warnings()) engine().log().Warning(warning);
  try {
    session_->MakeGame(std::move(game_options), seed_);
  } catch (const engine::FaultError& e) {
    // A faulty list from --words is what the command line gave; anything else is the game's own.
    const bool given = options_.wordsDir && e.fault().file.rfind(*options_.wordsDir, 0) == 0;
    return Refuse(given ? frontend::Stop::BadInput : frontend::Stop::CannotRun, e.what());
  }

  if (no_display) {
    if (int code = FinishStore()) return code;
    return Fail(frontend::Stop::CannotRun,
                "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)");
  }

  // The title screen loads for the window's size, and its sprites are rasterised (or read from
  // the sprite cache) on a worker while the text and the font are made ready.
  UpdateScreen();
  try {
    session_->Start();
  } catch (const engine::SceneError& e) {
    return Refuse(frontend::Stop::CannotRun, e.what());
  }
  sprites_ =
      std::make_unique<SpriteSource>(engine().resources(), session_->sprites(), &engine().log());
  sprites_->Prefetch(engine());

  if (int code = PrepareDrawing()) return code;

  if (record_file_) {
    recorder_ = std::make_unique<SessionRecorder>(engine(), record_file_->stream());
    RecordHeader header;
    header.seed = seed_;
    header.screenWidth = engine().screen().width;
    header.screenHeight = engine().screen().height;
    header.dpi = engine().screen().dpi;
    header.wordsDir = options_.wordsDir;
    header.adsFile = options_.adsFile;
    header.prefs = prefs_->All();
    recorder_->WriteHeader(header);
    session_->SetObserver(recorder_.get());
  }
  return 0;
}

frontend::Size App::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

WindowInfo App::Info() {
  WindowInfo info;
  SDL_GetWindowPosition(window_, &info.x, &info.y);
  info.mapping = mapping();
  return info;
}

void App::KeepMinimumSize() {
  // Without a window manager to honour the minimum, the window can still be made smaller.
  const frontend::Size size = WindowSize();
  if (size.w < kMinimumWindow.w || size.h < kMinimumWindow.h)
    SDL_SetWindowSize(window_, std::max(size.w, kMinimumWindow.w),
                      std::max(size.h, kMinimumWindow.h));
}

void App::UpdateScreen() {
  if (presenter_->Resize() && drawer_)
    drawer_->SetRenderer(presenter_->renderer(), presenter_->target());
  else if (drawer_)
    drawer_->SetTarget(presenter_->target());
  const frontend::Size pixels = presenter_->OutputSize();
  const int pw = pixels.w, ph = pixels.h;
  const frontend::Size window = WindowSize();
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Whole dots per inch, so that a recorded session replays with the very same density.
  const float dpi =
      display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0
          ? std::round(ddpi)
          : 0.0f;
  session_->Resize({window, {pw, ph}, dpi, static_cast<float>(pw) / std::max(window.w, 1)});
  repaint_all_ = true;
}

void App::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL) != 0) {
        running_ = false;
      } else if (const std::optional<engine::Key> key = GameKeyOf(e.key)) {
        session_->Key(*key, e.key.repeat != 0);
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        KeepMinimumSize();
        UpdateScreen();
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_MOVED) {
        session_->Invalidate();
        repaint_all_ = true;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      drawer_->DropTextures();
      session_->Invalidate();
      repaint_all_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
          !finger_down_)
        session_->PointerDown(
            mapping().WindowToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && !finger_down_)
        session_->PointerMove(
            mapping().WindowToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
          !finger_down_)
        session_->PointerUp(
            mapping().WindowToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN:
      // The first finger drives the pointer; others are ignored until it lifts.
      if (!finger_down_ && !session_->pointerPressed()) {
        finger_down_ = true;
        finger_ = e.tfinger.fingerId;
        session_->PointerDown(mapping().TouchToGame(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (finger_down_ && e.tfinger.fingerId == finger_)
        session_->PointerMove(mapping().TouchToGame(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (finger_down_ && e.tfinger.fingerId == finger_) {
        finger_down_ = false;
        session_->PointerUp(mapping().TouchToGame(e.tfinger.x, e.tfinger.y));
      }
      break;
    default:
      if (urls_->wakeEvent() != 0 && e.type == urls_->wakeEvent()) {
        urls_->Deliver();
        engine().Touch();
      }
      break;
  }
}

void App::WriteState() {
  if (!options_.stateFile) return;
  const nlohmann::json state =
      DesktopState(engine(), session_->ads(), session_->game().inputGuard(), session_->clicks(),
                   Info(), frames_);
  if (const engine::Status wrote = frontend::WriteFileSafely(
          *options_.stateFile, game::StateText(state) + "\n", frontend::StoreFiles(prefs_->path()));
      !wrote) {
    // Say it once, not on every frame.
    const std::string why = wrote.fault().Message();
    if (why != state_error_) engine().log().Warning("--state-file: " + why);
    state_error_ = why;
  } else {
    state_error_.clear();
  }
  if (record_file_ && !record_file_->status() && !record_said_) {
    record_said_ = true;
    engine().log().Warning("--record: " + record_file_->status().fault().Message() +
                           "; the recording stops here");
  }
}

void App::Redraw() {
  const Clock::time_point begin = Clock::now();
  const frontend::Frame frame = session_->TakeFrame();
  presenter_->Show(*drawer_, frame, mapping().viewport, !repaint_all_);
  repaint_all_ = false;
  if (options_.stats)
    stats_.Add(engine().activeSceneName(),
               std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin).count());
  ++frames_;
  if (frames_ == 1) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
    engine().log().Info("first frame after " + std::to_string(ms) + " ms");
  }
  WriteState();
}

int App::Loop() {
  Redraw();
  // Input waits in SDL's queue until the store is ready for saves.
  if (int code = FinishStore()) return code;
  sprites_->ForgetPrefetched();
  image_library_.Finish();
  // The sprites rasterised for the first frame go to the cache now, beside what follows.
  sprites_->SaveRasterized();
  SetIcon();
  // Sound comes up after the first frame: opening the device can take a while.
  session_->SetAudio(std::make_unique<SdlAudio>(engine().resources(), engine().log()));
  ReleaseStartupMemory();
  while (running_) {
    // Sleeps until a routine or the ads need a frame, or until input.
    const int wait = frontend::WaitMillis(session_->NextFrameDue(), RealMicros());
    SDL_Event e;
    const int got = wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait);
    // The engine clock follows real time since the start.
    session_->AdvanceTo(RealMicros());
    if (got != 0) Handle(e);
    while (running_ && SDL_PollEvent(&e) != 0) Handle(e);
    if (!running_) break;
    if (session_->Changed()) Redraw();
  }
  return 0;
}

int App::Run() {
  try {
    if (int code = Setup()) return code;
    if (int code = Loop()) return code;
    // Quit or the window closed: what the game would save later is saved now.
    session_->Settle();
    if (options_.stats)
      for (const std::string& line : stats_.Report()) std::printf("%s\n", line.c_str());
    // A save that failed during play is still pending: one last try, and say so if it fails.
    if (prefs_->pending_count() > 0 && !prefs_->Save())
      return Fail(frontend::Stop::NotSaved,
                  "the last changes to the progress could not be saved to " +
                      engine::ShownName(prefs_->path()) + ": " + prefs_->last_error());
    // What was asked to be written besides the store, and was not.
    if (record_file_)
      if (const engine::Status& closed = record_file_->Close(); !closed)
        return Fail(frontend::Stop::OutputLost,
                    "--record: " + closed.fault().Message() + "; the recording is incomplete");
    if (!state_error_.empty())
      return Fail(frontend::Stop::OutputLost, "--state-file: " + state_error_);
  } catch (const std::exception& e) {
    // The progress is saved with every change; say what broke and stop.
    return Fail(frontend::Stop::CannotRun, std::string("internal error: ") + e.what());
  }
  return 0;
}

}  // namespace

int RunDesktop(const DesktopOptions& options, const InstallPaths& paths) {
  App app(options, paths);
  return app.Run();
}

}  // namespace desktop
