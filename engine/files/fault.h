// One kind of fault for every reader and writer of the game's files: which file, where in it,
// and what is wrong. Readers return a Result (the value or its Fault), writers a Status, and code
// that throws throws a FaultError, so every message about a file takes the same form.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

// The longest name or path a message shows whole; a longer one is cut, with its full size said.
inline constexpr std::size_t kMaxShownNameBytes = 200;

// A name or path as a message shows it, on one line whatever it holds: control characters as
// '?', and beyond `maxBytes` cut at a character with "... (N bytes)" after it.
std::string ShownName(std::string_view name, std::size_t maxBytes = kMaxShownNameBytes);

struct Fault {
  std::string file;  // the file's path, or what stands for it ("standard input"); may be empty
  int line = 0;      // from 1; 0 when the fault is not at one line
  int column = 0;    // from 1, counting bytes; 0 when not known
  std::string what;  // what is wrong, without the file: "is not a regular file (a pipe)"

  // "FILE: line L, column C: WHAT", leaving out what is not known; the file as ShownName shows it.
  std::string Message() const;
  bool operator==(const Fault&) const = default;
};

// The fault as an exception, for code that stops at the first one (configuration, scenes).
class FaultError : public std::runtime_error {
 public:
  explicit FaultError(Fault fault)
      : std::runtime_error(fault.Message()), fault_(std::move(fault)) {}
  const Fault& fault() const { return fault_; }

 private:
  Fault fault_;
};

// What a writer returns: done, or the fault that kept it from being done.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Fault fault) : fault_(std::move(fault)) {}  // NOLINT: a fault is a failed status
  bool ok() const { return !fault_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only when !ok().
  const Fault& fault() const { return *fault_; }

 private:
  std::optional<Fault> fault_;
};

// What a reader returns: the value, or the fault that kept it from being read.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::in_place_index<0>, std::move(value)) {}      // NOLINT
  Result(Fault fault) : value_(std::in_place_index<1>, std::move(fault)) {}  // NOLINT
  bool ok() const { return value_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  T& operator*() { return std::get<0>(value_); }
  const T& operator*() const { return std::get<0>(value_); }
  T* operator->() { return &std::get<0>(value_); }
  const T* operator->() const { return &std::get<0>(value_); }
  // Only when !ok().
  const Fault& fault() const { return std::get<1>(value_); }
  // The value, or a FaultError with the fault.
  T& OrThrow() {
    if (!ok()) throw FaultError(fault());
    return std::get<0>(value_);
  }

 private:
  std::variant<T, Fault> value_;
};

}  // namespace engine
