// Sound libraries and WAV files written byte by byte, as a hostile or foreign file would be,
// and the sounds the tests play.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "quorvane/engine/audio/sound.h"

// Little-endian bytes appended field by field.
class SoundBytes {
 public:
  SoundBytes& Text(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
  }
  SoundBytes& U16(uint32_t value) { return Le(value, 2); }
  SoundBytes& U32(uint32_t value) { return Le(value, 4); }
  SoundBytes& Zeros(size_t count) {
    m_bytes.resize(m_bytes.size() + count, 0);
    return *this;
  }
  // A library header: "QSND", version, header size, count, reserved.
  SoundBytes& Header(int32_t count, uint32_t version = 1, uint32_t size = 16,
                     uint32_t reserved = 0) {
    return Text("QSND").U16(version).U16(size).U32(uint32_t(count)).U32(reserved);
  }
  // A sound's record, its name and dataBytes sample bytes of value 0x40 (fewer with short).
  SoundBytes& Sound(int32_t rate, uint32_t channels, uint32_t bits, int32_t dataBytes,
                    const std::string& name = "s", uint32_t reserved = 0, int32_t short_ = 0) {
    U32(uint32_t(rate)).U16(channels).U16(bits).U32(uint32_t(dataBytes));
    U16(uint32_t(name.size())).U16(reserved).Text(name);
    if (dataBytes > short_) m_bytes.resize(m_bytes.size() + size_t(dataBytes - short_), 0x40);
    return *this;
  }
  // A RIFF chunk of id holding body, with its pad byte when the body's size is odd.
  SoundBytes& Chunk(const std::string& id, const std::vector<uint8_t>& body, bool pad = true) {
    Text(id).U32(uint32_t(body.size()));
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) m_bytes.push_back(0);
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  SoundBytes& Le(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) m_bytes.push_back(uint8_t(value >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> m_bytes;
};

// A 16-byte "fmt " chunk's body.
inline std::vector<uint8_t> FormatBody(uint32_t tag, uint32_t channels, uint32_t rate,
                                       uint32_t bits, uint32_t blockAlign = 0) {
  if (blockAlign == 0) blockAlign = channels * bits / 8;
  return SoundBytes()
      .U16(tag)
      .U16(channels)
      .U32(rate)
      .U32(rate * blockAlign)
      .U16(blockAlign)
      .U16(bits)
      .Bytes();
}

// A sound of the given format whose bytes count up from first, frames of them.
inline quorvane::TSound CountingSound(const std::string& name, int32_t rate, int32_t channels,
                                      int32_t bits, int32_t frames, uint8_t first = 0) {
  quorvane::TSound sound{
      .Name = name, .SampleRate = rate, .Channels = channels, .BitsPerSample = bits};
  sound.Data.resize(size_t(frames) * size_t(channels) * size_t(bits / 8));
  for (size_t i = 0; i < sound.Data.size(); ++i) sound.Data[i] = uint8_t(first + i);
  return sound;
}

inline bool SameSound(const quorvane::TSound& a, const quorvane::TSound& b) {
  return a.Name == b.Name && a.SampleRate == b.SampleRate && a.Channels == b.Channels &&
         a.BitsPerSample == b.BitsPerSample && a.Data == b.Data;
}
