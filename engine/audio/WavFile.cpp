/*
 * Works out a WAV file's format and length by walking its chunk headers, without loading the
 * samples. The walk stops once both the fmt and the data chunk are found, in either order. The
 * format is validated as it is read, and the frame count is computed last, when both block size
 * and data size are known. Each problem found comes back as a failure that starts with the file's
 * name.
 */
#include "engine/audio/WavFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

// WAV numbers are little-endian; building them byte by byte works on any host and at any
// alignment. The bytes 22 56 00 00 (hex) give 0x5622, which is 22050.
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
// Says that the real encoding is in the sub-format field further on in the chunk.
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

}  // namespace

Result<WavInfo> ReadWavInfo(const std::filesystem::path& file) {
  using R = Result<WavInfo>;
  const std::string name = file.string();
  auto fail = [&](const std::string& why) { return R::Failure(name + ": " + why); };

  std::error_code ec;
  // The error_code overload reports a missing file as an error value instead of throwing.
  const uintmax_t fileSize = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot read (" + ec.message() + ")");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot open");

  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    return fail("not a WAV file (no RIFF/WAVE header)");

  WavInfo info;
  bool haveFormat = false;
  bool haveData = false;
  uint64_t dataBytes = 0;
  int blockAlign = 0;
  // 64-bit, so adding 32-bit chunk sizes cannot wrap around.
  uint64_t at = riff.size();
  // Chunks follow one another, each padded to an even size; unknown ones ("LIST", "fact") are skipped.
  while (at + 8 <= fileSize && !(haveFormat && haveData)) {
    std::array<unsigned char, 8> head{};
    // Seeks every time, because the previous chunk's body was read only in part or not at all.
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) break;
    const uint32_t size = U32(head.data() + 4);
    const uint64_t body = at + 8;
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      if (size < 16 || body + size > fileSize) return fail("the fmt chunk is cut short");
      std::array<unsigned char, 40> fmt{};
      // A short chunk leaves the rest of the buffer zero; bytes beyond 40 are not needed.
      const size_t want = std::min<size_t>(size, fmt.size());
      if (!in.read(reinterpret_cast<char*>(fmt.data()), static_cast<std::streamsize>(want)))
        return fail("the fmt chunk is cut short");
      uint16_t format = U16(fmt.data());
      if (format == FORMAT_EXTENSIBLE) {
        if (size < 40) return fail("the extensible fmt chunk is cut short");
        format = U16(fmt.data() + 24);  // the first two bytes of the sub-format GUID
      }
      info.channels = U16(fmt.data() + 2);
      // Capped before the cast so that a huge value cannot turn negative; 1 << 30 still fails the
      // range check below.
      info.sampleRate = static_cast<int>(std::min<uint32_t>(U32(fmt.data() + 4), 1u << 30));
      blockAlign = U16(fmt.data() + 12);
      info.bitsPerSample = U16(fmt.data() + 14);
      if (format == FORMAT_PCM) {
        info.format = WavInfo::Format::PCM;
        if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 && info.bitsPerSample != 32)
          return fail("unsupported PCM sample size of " + std::to_string(info.bitsPerSample) + " bits");
      } else if (format == FORMAT_FLOAT) {
        info.format = WavInfo::Format::FLOAT;
        if (info.bitsPerSample != 32 && info.bitsPerSample != 64)
          return fail("unsupported float sample size of " + std::to_string(info.bitsPerSample) + " bits");
      } else {
        return fail("unsupported encoding " + std::to_string(format) + " (PCM or float only)");
      }
      if (info.channels < 1 || info.channels > 8)
        return fail("unsupported channel count " + std::to_string(info.channels));
      if (info.sampleRate < 1000 || info.sampleRate > 384000)
        return fail("unsupported sample rate " + std::to_string(info.sampleRate) + " Hz");
      // Stereo at 16 bits must give 2 * 16 / 8 = 4 bytes. With the checks above, this also
      // guarantees a non-zero divisor for the frame count.
      if (blockAlign != info.channels * info.bitsPerSample / 8)
        return fail("inconsistent block size " + std::to_string(blockAlign));
      haveFormat = true;
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      // A shortened file is refused here, as its header would promise more sound than it holds.
      if (body + size > fileSize)
        return fail("the sound data is cut short (" + std::to_string(fileSize - body) + " of " +
                    std::to_string(size) + " bytes)");
      dataBytes = size;
      haveData = true;
    }
    // A 5-byte body is followed by one pad byte, so the next header is 8 + 5 + 1 = 14 bytes after
    // this one.
    at = body + size + (size & 1u);
  }
  if (!haveFormat) return fail("no fmt chunk");
  if (!haveData) return fail("no data chunk");
  // 44100 bytes in 2-byte blocks are 22050 frames, one second at 22050 Hz. An incomplete last
  // block is dropped.
  info.frames = dataBytes / static_cast<uint64_t>(blockAlign);
  return info;
}

}  // namespace engine
