// An argument that a caller may leave out: its value and whether it was given.
#pragma once

namespace lumivex {

template <class T>
struct Arg {
  T value{};
  bool given = false;

  static Arg Given(T v) { return Arg{v, true}; }
  static Arg LeftOut() { return Arg{}; }
};

}  // namespace lumivex
