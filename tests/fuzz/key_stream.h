#pragma once
// The fuzzer's input: a key stream in a few bytes.
//
//   byte 0       the seed folder to start from (its low seven bits, modulo
//                the number of seed folders); bit 7 set: no printer
//   0x00 s       the extended key of scan code s (F1 is 0x00 0x3B, Up
//                0x00 0x48, Del 0x00 0x53, ...); 0x00 0x00 makes the next
//                key come one second after the one before it
//   any other    the plain key of that character (Enter 0x0D, Backspace
//                0x08, Escape 0x1B, 'M', '1', ...)
//
// A 0x00 at the very end stands for nothing: every byte string is a valid
// stream.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/key.h"

namespace fuzzing {

struct TimedKey {
  platform::Key key;
  double after_seconds = 0;  // after the key before it was taken
};

struct KeyStream {
  int seed_folder = 0;
  bool printer_missing = false;
  std::vector<TimedKey> keys;
};

// seed_folders: how many there are to pick from.
KeyStream DecodeKeyStream(std::span<const std::uint8_t> bytes, int seed_folders);
// The bytes of the stream; its delays in whole seconds.
std::string EncodeKeyStream(const KeyStream& stream);

}  // namespace fuzzing
