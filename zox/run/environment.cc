// The environment a program is started with.

#include "zox/run/environment.h"

// Holds the variables as "NAME=VALUE" strings, matching a name only when '=' follows it directly,
// so "PATH" does not match "PATHEXT=x".
extern char **environ;

inferior_environ inferior_environ::from_host() {
  inferior_environ copy;
  for (char **entry = environ; entry && *entry; ++entry) copy.entries_.emplace_back(*entry);
  return copy;
}

// The view points into the stored entry, so a later set, unset or clear can invalidate it. "NAME="
// yields an empty value, not nullopt.
std::optional<std::string_view> inferior_environ::get(std::string_view name) const {
  for (const std::string &entry : entries_) {
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return std::string_view(entry).substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

// The new entry is built before any old one changes, so `value` may be a view from get.
void inferior_environ::set(std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  for (std::string &existing : entries_) {
    if (existing.size() > name.size() && existing.starts_with(name) &&
        existing[name.size()] == '=') {
      existing = std::move(entry);
      return;
    }
  }
  entries_.push_back(std::move(entry));
}

void inferior_environ::unset(std::string_view name) {
  std::erase_if(entries_, [&](const std::string &entry) {
    return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
  });
}
