// How the object-file library reports failure.
//
// An operation that fails returns false, null or nothing and leaves a library-wide error code,
// which is never cleared. Diagnostics with more detail go at once to a replaceable handler.
#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>

#include "pallum/code_position.h"
#include "quv/core/types.h"

enum quv_error_type : int {
  quv_error_no_error,
  quv_error_system_call,
  quv_error_invalid_target,
  quv_error_wrong_format,
  quv_error_wrong_object_format,
  quv_error_invalid_operation,
  quv_error_no_memory,
  quv_error_no_symbols,
  quv_error_no_armap,
  quv_error_no_more_archived_files,
  quv_error_malformed_archive,
  quv_error_file_not_recognized,
  quv_error_file_ambiguously_recognized,
  quv_error_no_contents,
  quv_error_nonrepresentable_section,
  quv_error_no_debug_section,
  quv_error_bad_value,
  quv_error_file_truncated,
  quv_error_file_too_big,
  quv_error_on_input,
  quv_error_invalid_error_code,
};

/// The package and its version, as banners and internal errors give them.
extern const char *const quv_version_text;

quv_error_type quv_get_error();

/// Setting `quv_error_system_call` also remembers `errno`, whose text is then its message.
void quv_set_error(quv_error_type code);

/// Sets `quv_error_on_input`: an output could not be written because `input` failed with `code`.
void quv_set_input_error(const quv *input, quv_error_type code);

/// Sets the error and answers false, for `return quv_fail(quv_error_bad_value);`.
inline bool quv_fail(quv_error_type code) {
  quv_set_error(code);
  return false;
}

/// The message of a code. Never null; good until the next call.
const char *quv_errmsg(quv_error_type code);

/// Prints "MESSAGE: " and the current error on the standard error stream.
void quv_perror(const char *message);

/// A handler receives a printf format that may also hold %B (a handle) and %A (a section).
/// Wherever those two stand in the text, their arguments come first, in the order of the text.
using quv_error_handler_type = void (*)(const char *format, va_list arguments);

void _quv_default_error_handler(const char *format, va_list arguments);

/// Answers the previous handler.
quv_error_handler_type quv_set_error_handler(quv_error_handler_type handler);
quv_error_handler_type quv_get_error_handler();

/// Sets the prefix of the default handler's messages. The name is not copied.
void quv_set_error_program_name(const char *name);

/// The text of a handler's message, without prefix or newline.
std::string quv_format_message(const char *format, va_list arguments);

/// A handle's name in messages: "ARCHIVE(MEMBER)" for an archive member.
std::string quv_display_name(const quv *file);

void quv_call_error_handler(const char *format, ...);

/// Reports a diagnostic through the installed handler.
template <class... Arguments>
void _quv_error_handler(const char *format, Arguments... arguments) {
  static_assert((std::is_scalar_v<Arguments> && ...), "pass strings with c_str()");
  quv_call_error_handler(format, arguments...);
}

/// Reports a failed consistency check at the caller's position, and returns.
void quv_assertion_failed(code_position where = code_position::current());

/// Reports a failed consistency check unless `holds`; the operation goes on either way.
inline void quv_assert(bool holds, code_position where = code_position::current()) {
  if (!holds) quv_assertion_failed(where);
}

/// Reports an internal error and ends the process. No input may lead here.
[[noreturn]] void _quv_abort(code_position where = code_position::current());
