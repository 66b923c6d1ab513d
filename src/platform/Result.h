// A value, or the faults that kept it from being made: the one way the engine answers anything
// that can fail on outside input (a scene file, a path or a value the console is given). Each fault
// is one line for the player or the log; a failure carries at least one.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// What Fail() makes: it becomes a failed Result of whatever type the function returns. An empty
// list still fails: "failed" stands for the faults nobody wrote.
struct Failure {
  explicit Failure(std::vector<std::string> faults);
  std::vector<std::string> errors;
};

inline Failure Fail(std::string error) { return Failure({std::move(error)}); }
inline Failure Fail(std::vector<std::string> errors) { return Failure(std::move(errors)); }

// The lines with a line break between each two.
std::string JoinLines(const std::vector<std::string>& lines);

template <class T = void>
class [[nodiscard]] Result {
 public:
  // The value, or anything a T is made of (a pointer to a derived class, say).
  template <class U = T, std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                              !std::is_same_v<std::decay_t<U>, Failure> &&
                                              !std::is_same_v<std::decay_t<U>, Result>,
                                          int> = 0>
  Result(U&& value) : value_(std::forward<U>(value)) {}
  Result(Failure failure) : errors_(std::move(failure.errors)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  T& value() {
    assert(ok());
    return *value_;
  }
  const T& value() const {
    assert(ok());
    return *value_;
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Empty when it succeeded.
  const std::vector<std::string>& errors() const { return errors_; }
  // The first fault ("" when it succeeded): where one line is all there is room for.
  std::string error() const { return errors_.empty() ? "" : errors_.front(); }
  // Every fault, one a line.
  std::string allErrors() const { return JoinLines(errors_); }
  // The faults as they are, for a caller that fails in turn.
  Failure failure() const { return Failure(errors_); }

 private:
  std::optional<T> value_;
  std::vector<std::string> errors_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : errors_(std::move(failure.errors)) {}

  bool ok() const { return errors_.empty(); }
  explicit operator bool() const { return ok(); }
  const std::vector<std::string>& errors() const { return errors_; }
  std::string error() const { return errors_.empty() ? "" : errors_.front(); }
  std::string allErrors() const { return JoinLines(errors_); }
  Failure failure() const { return Failure(errors_); }

 private:
  std::vector<std::string> errors_;
};

}  // namespace platform
