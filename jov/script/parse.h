// Running the parser, and what its actions need besides the builders of the statement tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct lang_memory_region;

enum class script_language { script, mri_script, version_script, dynamic_list, defsym };

/// The state of one run of the parser.
struct parse_context {
  script_language language;
  bool started = false;  ///< the token that selects the language has been delivered
  std::optional<std::string> version_language;  ///< of the enclosing `extern "..."` block
  lang_memory_region *region = nullptr;         ///< the MEMORY entry being read
};

/// Parses what was last pushed on the scanner. The first syntax error ends the run.
void parse_script(script_language language);

void parse_defsym(const char *text);

/// Ends the run with a message about the construct being parsed.
[[noreturn]] void script_syntax_error(const char *message);

/// How deep parentheses and other constructs may nest, which bounds every recursion over them.
inline constexpr unsigned max_script_nesting = 10000;

/// Scans the file last pushed on the scanner: false if it has an OUTPUT_FORMAT other than `target`.
bool script_suits_target(std::string_view target);
