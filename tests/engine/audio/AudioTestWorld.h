// A small world for sound tests: a runtime, a temporary content folder with WAV files made
// on the spot, and the warnings and errors logged meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace audio_test {

struct WavLayout {
  int sampleRate = 22050;
  int channels = 1;
  int bits = 16;
  uint32_t frames = 11025;
  uint16_t format = 1;          // 1 PCM, 3 float, 0xFFFE extensible (PCM inside)
  bool listChunkFirst = false;  // an odd-sized "LIST" chunk before "fmt " (padding must be skipped)
};

inline void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

/// The bytes of a WAV file as `layout` describes it (silence).
inline std::string WavBytes(const WavLayout& layout) {
  const uint32_t block = static_cast<uint32_t>(layout.channels * layout.bits / 8);
  const uint32_t dataBytes = layout.frames * block;
  std::string chunks;
  if (layout.listChunkFirst) {
    chunks += "LIST";
    PutU32(chunks, 5);
    chunks += std::string("INFOx") + '\0';  // 5 bytes and a pad byte
  }
  const bool extensible = layout.format == 0xFFFE;
  chunks += "fmt ";
  PutU32(chunks, extensible ? 40 : 16);
  PutU16(chunks, layout.format);
  PutU16(chunks, static_cast<uint32_t>(layout.channels));
  PutU32(chunks, static_cast<uint32_t>(layout.sampleRate));
  PutU32(chunks, static_cast<uint32_t>(layout.sampleRate) * block);
  PutU16(chunks, block);
  PutU16(chunks, static_cast<uint32_t>(layout.bits));
  if (extensible) {
    PutU16(chunks, 22);
    PutU16(chunks, static_cast<uint32_t>(layout.bits));
    PutU32(chunks, 0);
    PutU16(chunks, 1);  // sub-format: PCM, then the rest of the GUID
    chunks += std::string(14, '\0');
  }
  chunks += "data";
  PutU32(chunks, dataBytes);
  chunks += std::string(dataBytes, '\0');
  std::string out = "RIFF";
  PutU32(out, static_cast<uint32_t>(4 + chunks.size()));
  out += "WAVE";
  return out + chunks;
}

class AudioWorld : public ::testing::Test {
 protected:
  AudioWorld() {
    static int worlds = 0;
    root = std::filesystem::temp_directory_path() /
           ("lumora_audio_" + std::to_string(::getpid()) + "_" + std::to_string(++worlds));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Sounds");
    engine::Resources::SetContentRoot(root);
    engine::AudioClips::ClearCache();
    listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::WARNING) problems.emplace_back(line);
    });
  }
  ~AudioWorld() override {
    engine::Log::RemoveListener(listener);
    engine::AudioClips::ClearCache();
    std::filesystem::remove_all(root);
  }

  void WriteFile(std::string_view asset, const std::string& bytes) {
    std::ofstream(root / (std::string(asset) + ".wav"), std::ios::binary) << bytes;
  }
  /// A mono 16-bit sound of `seconds` at 22050 Hz, loaded.
  engine::SharedAudioClip Clip(std::string_view asset, double seconds) {
    WavLayout layout;
    layout.frames = static_cast<uint32_t>(seconds * layout.sampleRate + 0.5);
    WriteFile(asset, WavBytes(layout));
    return engine::AudioClips::Load(asset);
  }
  engine::AudioSource* Source(std::string name, engine::SharedAudioClip clip, bool loop = false) {
    auto* source = engine::GameObject::Create(std::move(name))->AddComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->loop = loop;
    return source;
  }
  engine::AudioSystem& Audio() { return runtime.Get<engine::AudioSystem>(); }
  void Seconds(double s) { runtime.RunFor(s); }

  engine::Runtime runtime;
  std::filesystem::path root;
  std::vector<std::string> problems;
  int listener = 0;
};

}  // namespace audio_test
