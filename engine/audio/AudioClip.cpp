/*
 * Turns sound paths into shared clips and remembers failures as well as successes. Load and
 * TryLoad both go through Lookup, which examines the file on the first request only; Load returns
 * null on failure, while TryLoad passes on the stored error text.
 */
#include "engine/audio/AudioClip.h"

#include <system_error>
#include <unordered_map>

#include "engine/audio/WavFile.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Entry {
  SharedAudioClip clip;  // null: missing or damaged
  std::string error;     // why there is no clip
};

std::unordered_map<std::string, Entry>& Cache() {
  static std::unordered_map<std::string, Entry> cache;
  return cache;
}

// The content root is part of the key, so the same path under another root gets its own entry.
std::string CacheKey(std::string_view path) { return Resources::ContentRoot().string() + '\n' + std::string(path); }

// Looks the path up once per content root; damage is logged when it is first found.
const Entry& Lookup(std::string_view path) {
  auto& cache = Cache();
  const std::string key = CacheKey(path);
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  Entry entry;
  auto file = Resources::FileOf(path, ".wav");
  std::error_code ec;
  if (!file) {
    entry.error = file.error();
    Log::Error("sound " + entry.error);
  } else if (!std::filesystem::is_regular_file(*file, ec)) {
    // A missing file is recorded without being logged, unlike the bad path above and the damaged
    // file below.
    entry.error = "no sound \"" + std::string(path) + "\" (" + file->string() + ")";
  } else if (auto info = ReadWavInfo(*file); !info) {
    entry.error = info.error();
    Log::Error("damaged sound, played as missing: " + entry.error);
  } else {
    entry.clip = std::make_shared<AudioClip>(std::string(path), *file, static_cast<float>(info->Seconds()),
                                             info->sampleRate, info->channels);
  }
  // References to unordered_map elements survive rehashing, so the returned entry stays valid
  // until ClearCache.
  return cache.emplace(key, std::move(entry)).first->second;
}

}  // namespace

AudioClip::AudioClip(std::string path, std::filesystem::path file, float length, int frequency, int channels)
    : path_(std::move(path)), file_(std::move(file)), length_(length), frequency_(frequency), channels_(channels) {
  const size_t slash = path_.rfind('/');
  // "Sounds/Electric" gives the name "Electric"; a path without a slash is used whole.
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

SharedAudioClip AudioClips::Load(std::string_view path) { return Lookup(path).clip; }

Result<SharedAudioClip> AudioClips::TryLoad(std::string_view path) {
  const Entry& entry = Lookup(path);
  if (!entry.clip) return Result<SharedAudioClip>::Failure(entry.error);
  return entry.clip;
}

// Clips still held elsewhere live on through their shared pointers. The next lookup reads the file
// again, so a sound that was missing can now be found.
void AudioClips::ClearCache() { Cache().clear(); }

}  // namespace engine
