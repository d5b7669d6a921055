// What the dumper, the archiver and the symbol lister share: start-up, output and messages.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "pallum/arguments.h"
#include "pallum/function_ref.h"
#include "pallum/intl.h"
#include "pallum/output_buffer.h"
#include "quv/core/types.h"

struct option;

/// The name that the tool was started by, which opens every message.
extern const char *program_name;

/// Sets up messages and the library, and answers the arguments with response files expanded.
argument_list start_tool(int argc, char **argv);

/// The buffer in front of standard output. Flush it before writing to `stdout` directly; messages
/// and `finish_tool` do so themselves.
output_buffer &tool_output();

/// Ends the program with `status`, or with a failure if standard output could not be written.
[[noreturn]] void finish_tool(int status);

PRINTF_LIKE(1, 0) void report(const char *format, va_list arguments);
PRINTF_LIKE(1, 2) void non_fatal(const char *format, ...);
[[noreturn]] PRINTF_LIKE(1, 2) void fatal(const char *format, ...);

/// Report the library's current error, after `text` unless that is null.
void quv_nonfatal(const char *text);
[[noreturn]] void quv_fatal(const char *text);

/// The same, naming a file (by default the handle's) and a section. Every argument may be null.
PRINTF_LIKE(4, 5)
void quv_nonfatal_message(const char *filename, const quv *file, const quv_section *section,
                          const char *format, ...);

/// Identifies a file; otherwise reports why not, with the candidates if there are several.
bool check_format_or_report(quv *file, quv_format format);
void list_matching_formats(std::span<const char *const> names);

/// Prints the banner and ends the program.
[[noreturn]] void print_version(const char *tool_name);

/// An option's numeric argument; anything else is fatal.
quv_vma parse_vma(const char *text, const char *option);

/// "--demangle[=STYLE]": names are to be demangled, in the style if one is named (an unknown
/// one is fatal).
void take_demangle_option(bool &demangle, const char *style);

/// Hands each option to `take` in order, with its argument or null, by the tables of getopt;
/// answers the operands.
std::vector<std::string> read_options(argument_list &arguments, const char *short_options,
                                      const option *long_options,
                                      function_ref<void(int code, const char *argument)> take);

/// The name as written in the source, with parameters; nothing when it is not mangled.
std::optional<std::string> demangle_for_display(const quv *file, std::string_view name);
