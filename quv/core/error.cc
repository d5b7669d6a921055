/*
 * Keeps the library's last error and turns codes and diagnostics into text. The code, its errno
 * and the message about a failed input live in file-wide variables, set by the two setters and
 * read back by quv_errmsg and quv_perror. Diagnostics take a separate path and leave the code
 * alone: they go through quv_call_error_handler to the installed handler, and the default one has
 * quv_format_message expand them before it prints.
 */
#include "quv/core/error.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pallum/config.h"
#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"

const char *const quv_version_text = "(KRO Tandriks) " KALDRUNEX_VERSION;

namespace {

constexpr const char *quv_errmsgs[] = {
    N_("No error"),
    N_("System call error"),
    N_("Invalid quv target"),
    N_("File in wrong format"),
    N_("Archive object file in wrong format"),
    N_("Invalid operation"),
    N_("Memory exhausted"),
    N_("No symbols"),
    N_("Archive has no index; run sorvit to add one"),
    N_("No more archived files"),
    N_("Malformed archive"),
    N_("File format not recognized"),
    N_("File format is ambiguous"),
    N_("Section has no contents"),
    N_("Nonrepresentable section on output"),
    N_("Symbol needs debug section which does not exist"),
    N_("Bad value"),
    N_("File truncated"),
    N_("File too big"),
    N_("Error reading %s: %s"),
    N_("#<Invalid error code>"),
};
// Catches a code added without its message, but not messages in the wrong order: the entries must
// follow the enum, whose values index them.
static_assert(std::size(quv_errmsgs) == quv_error_invalid_error_code + 1);

quv_error_type last_error = quv_error_no_error;
int last_errno = 0;
std::string input_error_message;
quv_error_handler_type error_handler = _quv_default_error_handler;
const char *error_program_name = nullptr;

std::string section_display_name(const quv_section *section) {
  // A section ".text" in group "f" is shown as ".text[f]".
  const char *group = quv_section_group_name(section);
  return group != nullptr ? concat(section->name, "[", group, "]") : section->name;
}

void append_literally(std::string &format, std::string_view text) {
  // The text becomes part of a printf format, so "a%b" must go in as "a%%b" to come out unchanged.
  for (const char c : text) format.append(c == '%' ? 2 : 1, c);
}

template <class Record>
const Record *required(const Record *record) {
  if (record == nullptr) _quv_abort();
  return record;
}

}  // namespace

quv_error_type quv_get_error() { return last_error; }

void quv_set_error(quv_error_type code) {
  last_error = code;
  // Taken at once, because later calls may change errno before the message is asked for.
  last_errno = code == quv_error_system_call ? errno : 0;
}

void quv_set_input_error(const quv *input, quv_error_type code) {
  // Refusing quv_error_on_input itself also keeps quv_errmsg from handing back the very string
  // being assigned here.
  if (code >= quv_error_on_input) _quv_abort();
  input_error_message =
      string_printf(_(quv_errmsgs[quv_error_on_input]), input->filename, quv_errmsg(code));
  // Must come after the message is built: it clears last_errno, which quv_errmsg needs when `code`
  // is quv_error_system_call.
  quv_set_error(quv_error_on_input);
}

const char *quv_errmsg(quv_error_type code) {
  if (code == quv_error_on_input) return input_error_message.c_str();
  // With no errno remembered, the current one is described instead.
  if (code == quv_error_system_call) return std::strerror(last_errno != 0 ? last_errno : errno);
  if (code < 0 || code > quv_error_invalid_error_code) code = quv_error_invalid_error_code;
  return _(quv_errmsgs[code]);
}

void quv_perror(const char *message) {
  if (message == nullptr || *message == '\0') {
    std::fprintf(stderr, "%s\n", quv_errmsg(last_error));
  } else {
    std::fprintf(stderr, "%s: %s\n", message, quv_errmsg(last_error));
  }
}

std::string quv_display_name(const quv *file) {
  if (file->my_archive == nullptr) return file->filename;
  return concat(file->my_archive->filename, "(", file->filename, ")");
}

// Works in two passes over one argument list. The loop takes the %B and %A arguments and writes
// their names into a plain printf format; string_vprintf then takes the arguments that remain. For
// "%B: %d" and a file named "a%.o", the plain format is "a%%.o: %d", and only the number is left
// to read.
std::string quv_format_message(const char *format, va_list arguments) {
  va_list rest;
  va_copy(rest, arguments);
  std::string plain_format;
  for (std::string_view text = format; !text.empty();) {
    if (consume(text, "%B")) {
      append_literally(plain_format, quv_display_name(required(va_arg(rest, const quv *))));
    } else if (consume(text, "%A")) {
      const quv_section *section = required(va_arg(rest, const quv_section *));
      append_literally(plain_format, section_display_name(section));
    } else {
      // A '%' is copied together with the character after it, so "%%B" passes as "%%" and then
      // "B", and is not mistaken for %B.
      const std::string_view unit = text.substr(0, text[0] == '%' ? 2 : 1);
      plain_format += unit;
      text.remove_prefix(unit.size());
    }
  }
  std::string message = string_vprintf(plain_format.c_str(), rest);
  va_end(rest);
  return message;
}

void _quv_default_error_handler(const char *format, va_list arguments) {
  const std::string message = quv_format_message(format, arguments);
  // Puts output already printed ahead of the diagnostic when both streams go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", error_program_name != nullptr ? error_program_name : "QUV",
               message.c_str());
}

quv_error_handler_type quv_set_error_handler(quv_error_handler_type handler) {
  return std::exchange(error_handler, handler);
}

quv_error_handler_type quv_get_error_handler() { return error_handler; }

void quv_set_error_program_name(const char *name) { error_program_name = name; }

void quv_call_error_handler(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  error_handler(format, arguments);
  va_end(arguments);
}

void quv_assertion_failed(code_position where) {
  _quv_error_handler(_("QUV %s assertion fail %s:%d"), quv_version_text, where.file, where.line);
}

void _quv_abort(code_position where) {
  if (*where.function != '\0') {
    _quv_error_handler(_("QUV %s internal error, aborting at %s line %d in %s\n"), quv_version_text,
                       where.file, where.line, where.function);
  } else {
    _quv_error_handler(_("QUV %s internal error, aborting at %s line %d\n"), quv_version_text,
                       where.file, where.line);
  }
  _quv_error_handler(_("Please report this bug.\n"));
  // Unlike exit, this runs no exit handlers or static destructors and flushes no stdio buffers.
  _exit(EXIT_FAILURE);
}
