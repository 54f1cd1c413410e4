/*
 * Repeats the write from where the last one stopped, since a pipe may take only part of the bytes.
 */
#include "platform/terminal/write_all.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A result of 0 must also end the loop, or it could spin forever.
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace platform
