// AudioClip: one sound asset — its name, how long it plays, and the file a backend decodes.
// Clips are shared and never change once loaded; sources hold a SharedAudioClip.
//
//   SharedAudioClip swing = AudioClips::Load("Sounds/WebSwing");   // content/Sounds/WebSwing.wav
//   if (swing) source->clip = swing;                                // null: no such sound
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class AudioClip {
 public:
  /// `path` is the asset path ("Sounds/WebSwing"); `length` is in seconds.
  AudioClip(std::string path, std::filesystem::path file, float length, int frequency = 22050, int channels = 1);

  /// The asset path it was loaded from ("Sounds/WebSwing").
  const std::string& path() const { return path_; }
  /// The last segment of the path ("WebSwing"), what logs and dumps show.
  const std::string& name() const { return name_; }
  /// The WAV file on disk (for the platform backend to decode).
  const std::filesystem::path& file() const { return file_; }
  /// Seconds one play lasts.
  float length() const { return length_; }
  /// Frames per second and channels of the file.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

 private:
  std::string path_;
  std::string name_;
  std::filesystem::path file_;
  float length_;
  int frequency_;
  int channels_;
};

using SharedAudioClip = std::shared_ptr<const AudioClip>;

/// Loads sound assets, content/<path>.wav, and keeps one shared clip per path (and content root).
class AudioClips {
 public:
  /// The clip, or null when there is no such sound. A file that exists but cannot be read
  /// as a WAV is logged once (an error naming the file) and then treated as missing; so is
  /// an unsafe path.
  static SharedAudioClip Load(std::string_view path);
  /// The same, with the reason when there is no clip ("no sound \"Sounds/X\" (…/X.wav)"),
  /// for callers that report it themselves (scene files).
  static Result<SharedAudioClip> TryLoad(std::string_view path);
  /// Forgets every clip and every failure (content changed by tools or tests).
  static void ClearCache();
};

}  // namespace engine
