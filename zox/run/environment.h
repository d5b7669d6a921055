// The environment that a program is started with: a copy of the debugger's own, edited by the
// user's "set environment" and "unset environment".

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class inferior_environ {
public:
  /// A copy of the debugger's environment.
  static inferior_environ from_host();

  /// The value of `name`, or none.
  std::optional<std::string_view> get(std::string_view name) const;
  void set(std::string_view name, std::string_view value);
  void unset(std::string_view name);
  void clear() { entries_.clear(); }

  /// "NAME=VALUE" texts, in the order they were first set.
  const std::vector<std::string> &vector() const { return entries_; }

private:
  std::vector<std::string> entries_;
};
