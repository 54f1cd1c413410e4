#include "platform/terminal/shared_library.h"

#include <dlfcn.h>

namespace platform {

std::optional<SharedLibrary> SharedLibrary::Open(const std::string& name) {
  // Every symbol bound now, so that a library that cannot work here fails
  // at the open and not halfway through a job; its symbols stay out of the
  // global scope.
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* symbol) const { return ::dlsym(handle_, symbol); }

}  // namespace platform
