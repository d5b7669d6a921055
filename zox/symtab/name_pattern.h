// A compiled regular expression over symbol and file names, as the search and maintenance
// commands take them; no pattern at all matches every name.
//
// Most patterns are a plain piece of a name ("info functions count"). Such a pattern matches
// exactly the names that hold it, so it is matched by a substring search, which costs a small
// part of running the compiled expression over each of many thousand names.

#pragma once

#include <regex.h>

#include <cstring>
#include <optional>
#include <string>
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
    if (!active_) return true;
    if (literal_) return std::strstr(name, text_.c_str()) != nullptr;
    return regexec(&compiled_, name, 0, nullptr, 0) == 0;
  }

private:
  regex_t compiled_{};
  std::string text_;
  bool active_ = false;
  bool literal_ = false;  ///< The pattern matches itself alone, anywhere in a name.
};
