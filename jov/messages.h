// The linker's messages. Besides %s, %d, %u, %ld and %lu, a text may hold these codes:
//
//   %A  a section                   %P  the program's name
//   %B  a file                      %R  a relocation
//   %C  file, section and offset, as a source position under an "In function" header
//   %D  the same without the header %S  the position in the script
//   %G  the same, by function name  %T  a symbol's name, demangled
//   %E  the library's last error    %V  an address in 16 digits
//   %F  end the run afterwards      %v  hexadecimal
//   %I  an input statement          %W  "0x" and hexadecimal, right-justified
//   %X  let the link go on, but fail in the end
#pragma once

#include <concepts>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "pallum/code_position.h"
#include "pallum/intl.h"
#include "quv/core/types.h"

struct lang_input_statement;

inline const char *program_name = "jov";

struct message_argument {
  message_argument(std::string_view text) : value(text) {}
  message_argument(const std::string &text) : value(std::string_view(text)) {}
  message_argument(const char *text) : value(std::string_view(text != nullptr ? text : "")) {}
  message_argument(std::integral auto number) : value(static_cast<std::uint64_t>(number)) {}
  message_argument(quv *file) : value(file) {}
  message_argument(quv_section *section) : value(section) {}
  message_argument(const arelent *reloc) : value(reloc) {}
  message_argument(const lang_input_statement *input) : value(input) {}

  std::variant<std::string_view, std::uint64_t, quv *, quv_section *, const arelent *,
               const lang_input_statement *>
      value;
};

/// Has `hook` run once, before the next message is printed: work whose outcome the link must
/// say before anything else. The hook is taken away before it runs, so a message it prints
/// itself is printed plainly.
void run_before_next_message(void (*hook)());

/// Prints to `stream`. A diagnostic fails the link under --fatal-warnings.
void vfinfo(std::FILE *stream, const char *format, std::span<const message_argument> arguments,
            bool is_diagnostic);

/// An error or a warning.
void einfo(const char *format, const auto &...arguments) {
  vfinfo(stderr, format, std::initializer_list<message_argument>{arguments...}, true);
}

void lfinfo(std::FILE *stream, const char *format, const auto &...arguments) {
  vfinfo(stream, format, std::initializer_list<message_argument>{arguments...}, false);
}

void info_msg(const char *format, const auto &...arguments) {
  lfinfo(stdout, format, arguments...);
}

/// The stream of the link map; null when none is being written.
std::FILE *map_stream();

void minfo(const char *format, const auto &...arguments) {
  if (std::FILE *map = map_stream()) lfinfo(map, format, arguments...);
}

/// For a broken invariant.
[[noreturn]] void jov_abort(code_position where = code_position::current());
void info_assert(bool holds, code_position where = code_position::current());

/// `einfo` for a text that holds %F.
[[noreturn]] void fatal_error(const char *format, const auto &...arguments) {
  einfo(format, arguments...);
  jov_abort();
}

// The forms that the library calls.
void einfo_callback(const char *format, ...);
void info_callback(const char *format, ...);
void minfo_callback(const char *format, ...);

/// A name as %T shows it when demangling is on.
std::string demangled_or_plain(const char *name);

/// The text with blanks up to `column`, which are on a new line unless the text is at most `limit`
/// characters long.
std::string fill_to_column(std::string_view text, std::size_t column, std::size_t limit);

/// A file's symbols; failure to read them ends the run.
quv_symbol_table symbols_of(quv *file);
/// The same for the relocations of one of its sections.
quv_reloc_list relocations_of(quv_section *section);
