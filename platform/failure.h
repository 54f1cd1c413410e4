#pragma once
// A failed file, disk or printer operation. It ends the running program:
// each program's main() catches it and shows the failure end.

#include <stdexcept>
#include <string>

namespace platform {

class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
