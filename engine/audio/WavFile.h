// WavFile: what a WAV file's header says about its sound — enough to know how long it plays
// without reading the samples (the platform backend decodes the file itself).
//
//   auto info = ReadWavInfo("content/Sounds/WebSwing.wav");
//   if (info) length = info->Seconds(); else Log::Error(info.error());   // names the file
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

struct WavInfo {
  enum class Format { PCM, FLOAT };
  Format format = Format::PCM;
  int channels = 1;
  int sampleRate = 22050;    // frames per second
  int bitsPerSample = 16;
  uint64_t frames = 0;       // samples per channel

  /// How long the sound plays once, in seconds.
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

/// Reads the RIFF/WAVE header: the "fmt " chunk (integer PCM of 8, 16, 24 or 32 bits, or
/// 32/64-bit float, also in the extensible layout) and the size of the "data" chunk. A file
/// that is missing, not a WAV, of another encoding, or cut short is an error naming the file.
Result<WavInfo> ReadWavInfo(const std::filesystem::path& file);

}  // namespace engine
