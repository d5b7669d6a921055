// The scanner of the linker's five small languages: scripts, MRI scripts, version scripts, dynamic
// lists and --defsym expressions.
//
// The same characters mean different things in different places ("*" is a wildcard among file
// names and an operator in an expression), so the grammar switches the scanner between states. In
// every state the longest match wins, which is why `a+b` is one name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class scanner_state {
  script,          ///< output section bodies and included files: file names and wildcards
  expression,      ///< addresses, assignment sources, program headers
  both,            ///< the top level of a script
  defsym,          ///< the text of --defsym
  mri,             ///< MRI scripts
  version_start,   ///< between VERSION and its brace
  version_script,  ///< between version nodes
  version_node,    ///< inside a version node
};

struct script_token {
  int code = 0;      ///< a token of the grammar; 0 at the end of the input
  std::string text;  ///< a name, or the digits of a number written with "0x" and no suffix
  std::uint64_t value = 0;
};

/// Where the scanner is. It outlives the script, for messages about the statements made from it.
struct script_position {
  std::string file_name;  ///< empty until a script file has been opened
  unsigned line = 1;
  const char *defsym = nullptr;  ///< the option's text while a --defsym is parsed
  bool assumed_script = false;   ///< an input file of no known format is being tried as a script
};
extern script_position jovlex_position;

/// Continues with the text of a script file. When it ends, scanning resumes with an END token.
void lex_push_file(std::string text, std::string_view file_name);
/// Continues with a text that comes from no file.
void lex_redirect(std::string text);

void jovlex_pushstate(scanner_state state);
void jovlex_popstate();

script_token jovlex_next();

/// Takes back the last token if it is a word, whose reading depends on the state. The parser calls
/// this when it changes state with a token of lookahead in hand.
bool jovlex_unread_word();
