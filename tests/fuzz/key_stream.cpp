/*
 * Turns input bytes into timed keys and back, so that a script written to the corpus is replayed
 * as the same keys.
 */
#include "fuzz/key_stream.h"

#include <cmath>

namespace fuzzing {

KeyStream DecodeKeyStream(std::span<const std::uint8_t> bytes, int seed_folders) {
  KeyStream stream;
  if (bytes.empty()) return stream;
  // seed_folders must be above zero for the modulo. With 5 folders, byte 0x87 gives folder 2 and
  // no printer.
  stream.seed_folder = (bytes[0] & 0x7F) % seed_folders;
  stream.printer_missing = (bytes[0] & 0x80) != 0;
  double delay = 0;
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    platform::Key key = platform::Key::Char(bytes[i]);
    if (bytes[i] == 0) {
      if (++i == bytes.size()) break;
      if (bytes[i] == 0) {
        delay += 1;
        continue;
      }
      key = platform::Key::Extended(bytes[i]);
    }
    stream.keys.push_back({key, delay});
    delay = 0;
  }
  return stream;
}

std::string EncodeKeyStream(const KeyStream& stream) {
  std::string bytes(1, static_cast<char>(stream.seed_folder | (stream.printer_missing ? 0x80 : 0)));
  for (const TimedKey& timed : stream.keys) {
    // Delays are rounded: 2.4 seconds becomes two 0x00 0x00 pairs.
    for (long second = std::lround(timed.after_seconds); second > 0; --second) bytes.append(2, '\0');
    bytes += timed.key.Bytes();
  }
  return bytes;
}

}  // namespace fuzzing
