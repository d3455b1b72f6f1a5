#include "frontends/desktop/sdl_services.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace desktop {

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
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  Mix_Chunk* chunk = file != nullptr ? mixer_->LoadWAV_RW(file, 1) : nullptr;
  if (chunk == nullptr) log_.Warning("audio: cannot load " + path + ": " + SDL_GetError());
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

void SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) log_.Warning("cannot open " + url + ": " + SDL_GetError());
}

}  // namespace desktop
