// A compiled regular expression over symbol and file names, as the search and maintenance
// commands take them; no pattern at all matches every name.

#pragma once

#include <regex.h>

#include <optional>
#include <string_view>

class name_pattern {
public:
  /// How a pattern that does not compile is reported: the library's message alone, or with the
  /// pattern ("Invalid regexp (MESSAGE): PATTERN").
  enum class report { message, message_and_pattern };

  explicit name_pattern(std::optional<std::string_view> text, report how = report::message);
  name_pattern(const name_pattern &) = delete;
  ~name_pattern() {
    if (active_) regfree(&compiled_);
  }
  bool matches(const char *name) const {
    return !active_ || regexec(&compiled_, name, 0, nullptr, 0) == 0;
  }

private:
  regex_t compiled_{};
  bool active_ = false;
};
