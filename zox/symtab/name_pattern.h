// A compiled regular expression over symbol and file names, as the search and maintenance
// commands take them; no pattern at all matches every name.
//
// Most patterns are a plain piece of a name ("info functions count"), perhaps anchored at the start
// or the end of the name or both ("^count$"). Such a pattern matches exactly the names that hold
// it there, so it is matched by a comparison of the text, which costs a small part of running the
// compiled expression over each of many thousand names.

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
    if (literal_ == literal::anywhere) return std::strstr(name, literal_text_.c_str()) != nullptr;
    return matches_otherwise(name);
  }

private:
  /// Where a pattern that stands for its own characters must find them in a name.
  enum class literal { no, anywhere, at_start, at_end, whole };

  bool matches_otherwise(const char *name) const;

  regex_t compiled_{};
  std::string text_;
  bool active_ = false;
  literal literal_ = literal::no;
  std::string literal_text_;  ///< The pattern without its anchors.
};
