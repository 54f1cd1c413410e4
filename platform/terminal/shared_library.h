#pragma once
// A system library that only some roads need (the printing library, the
// sound library), opened when the first of them gets there rather than at
// every program's start, and its functions taken by name. The library's own
// headers give the functions' types (decltype of the declared function), so
// every call stays checked against its prototype.

#include <optional>
#include <string>

namespace platform {

class SharedLibrary {
 public:
  // Opens the library by its file name ("libcups.so.2"), found as the
  // system's loader finds any; nothing when it cannot be (not installed, or
  // unusable here). The library stays loaded until the program ends: one
  // like libcups leaves exit handlers and threads' state behind that must
  // not point into unmapped code.
  static std::optional<SharedLibrary> Open(const std::string& name);

  // Points the function at the library's symbol of that name; false when
  // the library has none.
  template <typename Function>
  bool Take(const char* symbol, Function*& function) const {
    void* address = Symbol(symbol);
    if (address == nullptr) return false;
    function = reinterpret_cast<Function*>(address);
    return true;
  }

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* Symbol(const char* symbol) const;

  void* handle_;
};

}  // namespace platform

// A table of a library's functions from one list of their names, F(name)
// each: CLARIVON_LIBRARY_MEMBER makes a member of each function's own type
// and name, CLARIVON_LIBRARY_TAKE the clause that takes it from `library`:
//
//   struct Cups {
//     LIST(CLARIVON_LIBRARY_MEMBER)
//     bool TakeFrom(const SharedLibrary& library) { return true LIST(CLARIVON_LIBRARY_TAKE); }
//   };
#define CLARIVON_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define CLARIVON_LIBRARY_TAKE(name) &&library.Take(#name, name)
