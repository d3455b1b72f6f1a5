#include "frontends/desktop/sdl_services.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "engine/files/bounded_read.h"

namespace desktop {

namespace {

constexpr const char* kComposeVariable = "XCOMPOSEFILE";

// What XCOMPOSEFILE was before PrepareProcess() (nothing when it was unset), once it ran.
struct UserCompose {
  bool changed = false;
  std::optional<std::string> value;
};
UserCompose& UserComposeSetting() {
  static UserCompose setting;
  return setting;
}

}  // namespace

void PrepareProcess() {
#if defined(__linux__)
  UserCompose& user = UserComposeSetting();
  if (user.changed) return;
  if (const char* value = std::getenv(kComposeVariable)) user.value = value;
  user.changed = setenv(kComposeVariable, "/dev/null", 1) == 0;
#endif
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);  // glibc's first threshold, kept
#endif
}

void ReleaseStartupMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::vector<std::string> ChildEnvironment() {
  const UserCompose& user = UserComposeSetting();
  const std::string prefix = std::string(kComposeVariable) + "=";
  std::vector<std::string> out;
#if defined(__linux__)
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (user.changed && entry.rfind(prefix, 0) == 0) continue;
    out.push_back(entry);
  }
#endif
  if (user.changed && user.value) out.push_back(prefix + *user.value);
  return out;
}

namespace {

#if defined(__linux__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own complaints to standard error when there is no sound card; the game
// reports a missing device in one log line of its own instead.
void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&IgnoreAlsaMessage);
  // Stays loaded: SDL opens the same library and ALSA keeps the handler.
}
#else
void QuietenAlsa() {}
#endif

#if defined(_WIN32)
constexpr const char* kMixerLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

// Whether the default output device opens at all, tried with SDL alone.
bool DeviceOpens() {
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) return false;
  SDL_CloseAudioDevice(device);
  return true;
}

}  // namespace

// The few SDL_mixer calls the game makes. The library (with the codecs and synthesisers it
// pulls in) is loaded only once a sound device opens: nothing of it is loaded or held where
// the game plays silently, and never before the first frame.
struct SdlAudio::Mixer {
  void* library = nullptr;
  int (*OpenAudio)(int, Uint16, int, int) = nullptr;
  int (*AllocateChannels)(int) = nullptr;
  int (*HaltChannel)(int) = nullptr;
  void (*FreeChunk)(Mix_Chunk*) = nullptr;
  void (*CloseAudio)() = nullptr;
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
  int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
  int (*Volume)(int, int) = nullptr;

  ~Mixer() {
    if (library != nullptr) SDL_UnloadObject(library);
  }
  // Loads the library and its functions; the reason on failure.
  std::optional<std::string> Load() {
    library = SDL_LoadObject(kMixerLibrary);
    if (library == nullptr) return std::string(SDL_GetError());
    bool ok = true;
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(library, name));
      ok = ok && fn != nullptr;
    };
    get(OpenAudio, "Mix_OpenAudio");
    get(AllocateChannels, "Mix_AllocateChannels");
    get(HaltChannel, "Mix_HaltChannel");
    get(FreeChunk, "Mix_FreeChunk");
    get(CloseAudio, "Mix_CloseAudio");
    get(LoadWAV_RW, "Mix_LoadWAV_RW");
    get(PlayChannelTimed, "Mix_PlayChannelTimed");
    get(Volume, "Mix_Volume");
    if (!ok) return std::string(SDL_GetError());
    return std::nullopt;
  }
};

SdlAudio::SdlAudio(const engine::Resources& resources, engine::Log& log)
    : resources_(resources), log_(log) {
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  if (!DeviceOpens()) {
    log_.Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer_ = std::make_unique<Mixer>();
  if (auto why = mixer_->Load()) {
    log_.Warning("audio: cannot load " + std::string(kMixerLibrary) + " (" + *why +
                 "); playing silently");
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  if (mixer_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log_.Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // Enough channels for quick clicks to overlap.
  mixer_->AllocateChannels(16);
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  mixer_->HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk != nullptr) mixer_->FreeChunk(chunk);
  mixer_->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  const std::string path = resources_.PathOf("sounds/" + clip + ".wav");
  // Read through the bounded reader (a device named as a sound would never end); the mixer
  // decodes the bytes into a chunk of its own.
  const engine::Result<std::string> bytes =
      engine::ReadBoundedFile(path, engine::kMaxSoundFileBytes);
  Mix_Chunk* chunk =
      bytes ? mixer_->LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())),
                                 1)
            : nullptr;
  if (chunk == nullptr)
    log_.Warning("audio: cannot load " + (bytes ? engine::ShownName(path) + ": " + SDL_GetError()
                                                : bytes.fault().Message()));
  chunks_[clip] = chunk;
  return chunk;
}

void SdlAudio::PlayOneShot(const std::string& clip, float volume) {
  ++counts_[clip];
  if (!open_) return;
  Mix_Chunk* chunk = Chunk(clip);
  if (chunk == nullptr) return;
  const int channel = mixer_->PlayChannelTimed(-1, chunk, 0, -1);
  if (channel < 0) return;  // every channel busy: this click is dropped
  const float v = std::clamp(volume, 0.0f, 1.0f);
  mixer_->Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

int SdlAudio::Count(const std::string& clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

struct SdlUrlOpener::Shared {
  std::mutex mutex;
  bool alive = true;  // false once the opener is gone: a late failure is then dropped
  std::vector<std::pair<engine::UrlFailed, std::string>> failures;
};

SdlUrlOpener::SdlUrlOpener() : shared_(std::make_shared<Shared>()) {}

SdlUrlOpener::~SdlUrlOpener() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->alive = false;
  }
  // Closing the stop pipe's write end wakes every waiter still waiting for its xdg-open (which
  // may wait for the browser it started); each then ends and is joined here.
  if (stop_write_ >= 0) close(stop_write_);
  for (base::BackgroundTask& waiter : waiters_) waiter.Finish();
  if (stop_read_ >= 0) close(stop_read_);
}

void SdlUrlOpener::Deliver() {
  std::vector<std::pair<engine::UrlFailed, std::string>> failures;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    failures.swap(shared_->failures);
  }
  for (auto& [failed, why] : failures)
    if (failed) failed(why);
}

#if defined(__linux__)

namespace {

// The program's full path when an executable of that name is on PATH.
std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (true) {
    const size_t cut = rest.find(':');
    const std::string dir(rest.substr(0, cut));
    const std::string full = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(full.c_str(), X_OK) == 0) return full;
    if (cut == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(cut + 1);
  }
}

// Waits until the child `pid` ends, or until `stop` becomes readable (the opener is going
// away). Returns the child's wait status, or nothing when stopped first.
std::optional<int> AwaitChild(pid_t pid, int stop) {
  // A pidfd becomes readable when the child ends; without one (a kernel before 5.3) the child
  // is asked after each tenth of a second.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  pollfd fds[2] = {{stop, POLLIN, 0}, {pidfd, POLLIN, 0}};
  std::optional<int> result;
  while (true) {
    const int ready = poll(fds, pidfd >= 0 ? 2 : 1, pidfd >= 0 ? -1 : 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0 && fds[0].revents != 0) break;  // stopped
    int status = 0;
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) {
      result = status;
      break;
    }
    if (got < 0 && errno != EINTR) break;  // not our child any more: nothing to report
  }
  if (pidfd >= 0) close(pidfd);
  return result;
}

}  // namespace

void SdlUrlOpener::Open(const std::string& url, engine::UrlFailed failed) {
  const std::optional<std::string> opener = FindOnPath("xdg-open");
  if (!opener) {
    if (failed) failed("no program to open web pages (xdg-open) is installed");
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // xdg-open's own complaints would repeat what the game says in its log line.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = *opener, address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    if (failed) failed("cannot run " + program + ": " + std::strerror(err));
    return;
  }
  if (wake_event_ == 0) wake_event_ = SDL_RegisterEvents(1);
  if (stop_read_ < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) == 0) {
      stop_read_ = ends[0];
      stop_write_ = ends[1];
    }
  }
  // xdg-open may wait for the browser it starts, so its answer is awaited off the main thread,
  // by a waiter the opener joins when it goes.
  waiters_.emplace_back([shared = shared_, pid, failed = std::move(failed), wake = wake_event_,
                         stop = stop_read_] {
    const std::optional<int> waited = AwaitChild(pid, stop);
    if (!waited) return;
    const int status = *waited;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    const std::string why = WIFEXITED(status) && WEXITSTATUS(status) == 3
                                ? "no web browser is set up (xdg-open found none)"
                                : "xdg-open could not open it (exit status " +
                                      std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                      ")";
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (!shared->alive) return;
    shared->failures.emplace_back(failed, why);
    if (wake != static_cast<uint32_t>(-1)) {
      SDL_Event e{};
      e.type = wake;
      SDL_PushEvent(&e);
    }
  });
}

#else

void SdlUrlOpener::Open(const std::string& url, engine::UrlFailed failed) {
  if (SDL_OpenURL(url.c_str()) != 0 && failed) failed(SDL_GetError());
}

#endif

}  // namespace desktop
