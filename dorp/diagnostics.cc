/*
 * Formats messages and writes them to stderr, after the position they concern if there is one.
 * Warnings and errors pass through report_warning and report_error, which count them, print them
 * with print_message and copy them to the listing. Notes and fatal errors go to print_message
 * directly, so they touch neither the counters nor the listing. Internal failures print their own
 * text and leave through ask_for_bug_report. The counters and the header flag are static state
 * shared by the whole run.
 */
#include "dorp/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "dorp/emit/listing.h"
#include "dorp/input/source.h"
#include "dorp/settings.h"
#include "pallum/text.h"

namespace {

// Warnings and errors are cut to this length by format_message; notes and fatal errors are printed
// in full.
constexpr size_t longest_message = 1999;

int warning_count = 0;
int error_count = 0;
bool header_printed = false;

// A null file discards `line` as well, so the current position is never mixed with a caller's line
// number.
source_position position_or_current(const char *file, unsigned line) {
  return file ? source_position{file, line} : as_where();
}

void print_position(source_position where) {
  // std::exchange sets the flag and returns its old value, so the header comes out once, before
  // the first message of whatever kind.
  if (!std::exchange(header_printed, true)) {
    if (where.file) std::fprintf(stderr, "%s: ", where.file);
    std::fputs(_("Assembler messages:\n"), stderr);
  }
  if (where.file) std::fprintf(stderr, "%s:%u: ", where.file, where.line);
}

void print_message(source_position where, const char *severity, const std::string &text) {
  print_position(where);
  std::fprintf(stderr, "%s%s\n", severity, text.c_str());
}

PRINTF_LIKE(1, 0) std::string format_message(const char *format, va_list arguments) {
  return string_vprintf(format, arguments).substr(0, longest_message);
}

void report_warning(source_position where, const std::string &text) {
  // Leaving before the increment keeps a suppressed warning out of had_warnings() and out of the
  // listing.
  if (flag_no_warnings) return;
  ++warning_count;
  print_message(where, _("Warning: "), text);
  listing_warning(text);
}

void report_error(source_position where, const std::string &text) {
  ++error_count;
  print_message(where, _("Error: "), text);
  listing_error(text);
}

[[noreturn]] void ask_for_bug_report() {
  std::fputs(_("Please report this bug.\n"), stderr);
  throw assembler_exit{1};
}

/// The path of one of our own source files within the package.
const char *package_path(const char *file) {
  // The last match counts: "/src/dorp/dorp/input/cursor.cc" becomes "dorp/input/cursor.cc".
  // Without a match the path is shown unchanged.
  const size_t start = std::string_view(file).rfind("dorp/");
  return start == std::string_view::npos ? file : file + start;
}

std::string describe_bad_value(const char *prefix, int64_t value, int64_t minimum,
                               int64_t maximum) {
  if (!prefix) prefix = "";
  if (value >= minimum && value <= maximum) {
    // The alignment is the lowest set bit of `maximum`: for 124 it is 124 & -124 = 4, so a value
    // of 6 is reported as not a multiple of 4. A maximum of 1 or less would give no useful
    // alignment.
    AS_ASSERT(maximum > 1);
    return string_printf(_("%s out of domain (%d is not a multiple of %d)"), prefix,
                         static_cast<int>(value), static_cast<int>(maximum & -maximum));
  }
  const auto is_small = [](int64_t number) { return number > -1024 && number < 1024; };
  // Decimal needs all three numbers within -1023 to 1023, where the casts to int lose nothing. One
  // larger number, say a maximum of 4096, turns all three into 16-digit hexadecimal, in which -1
  // shows as ffffffffffffffff.
  if (is_small(value) && is_small(minimum) && is_small(maximum)) {
    return string_printf(_("%s out of range (%d is not between %d and %d)"), prefix,
                         static_cast<int>(value), static_cast<int>(minimum),
                         static_cast<int>(maximum));
  }
  const auto hex = [](int64_t number) { return string_printf("%016lx", number); };
  return string_printf(_("%s out of range (0x%s is not between 0x%s and 0x%s)"), prefix,
                       hex(value).c_str(), hex(minimum).c_str(), hex(maximum).c_str());
}

}  // namespace

void as_warn(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report_warning(as_where(), format_message(format, arguments));
  va_end(arguments);
}

void as_bad(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report_error(as_where(), format_message(format, arguments));
  va_end(arguments);
}

void as_warn_where(const char *file, unsigned line, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report_warning(position_or_current(file, line), format_message(format, arguments));
  va_end(arguments);
}

void as_bad_where(const char *file, unsigned line, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report_error(position_or_current(file, line), format_message(format, arguments));
  va_end(arguments);
}

void as_tsktsk(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  print_message(as_where(), "", string_vprintf(format, arguments));
  va_end(arguments);
}

void as_fatal(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  print_message(as_where(), _("Fatal error: "), string_vprintf(format, arguments));
  // The function leaves by throwing, so va_end has to come before the throw.
  va_end(arguments);
  throw assembler_exit{1};
}

void as_abort(const char *file, int line, const char *function) {
  print_position(as_where());
  if (function) {
    std::fprintf(stderr, _("Internal error, aborting at %s line %d in %s\n"), package_path(file),
                 line, function);
  } else {
    std::fprintf(stderr, _("Internal error, aborting at %s line %d\n"), package_path(file), line);
  }
  ask_for_bug_report();
}

void as_assert(const char *file, int line, const char *function) {
  print_position(as_where());
  std::fputs(_("Internal error!\n"), stderr);
  if (function) {
    std::fprintf(stderr, _("Assertion failure in %s at %s line %d.\n"), function,
                 package_path(file), line);
  } else {
    std::fprintf(stderr, _("Assertion failure at %s line %d.\n"), package_path(file), line);
  }
  ask_for_bug_report();
}

void as_bad_case(long value, const char *file, int line) {
  as_fatal(_("Case value %ld unexpected at line %d of file \"%s\"\n"), value, line,
           package_path(file));
}

void as_warn_value_out_of_range(const char *prefix, int64_t value, int64_t minimum, int64_t maximum,
                                const char *file, unsigned line) {
  // The finished text goes through "%s" because a percent sign in `prefix` would otherwise be read
  // as a conversion.
  as_warn_where(file, line, "%s", describe_bad_value(prefix, value, minimum, maximum).c_str());
}

void as_bad_value_out_of_range(const char *prefix, int64_t value, int64_t minimum, int64_t maximum,
                               const char *file, unsigned line) {
  as_bad_where(file, line, "%s", describe_bad_value(prefix, value, minimum, maximum).c_str());
}

int had_warnings() { return warning_count; }
int had_errors() { return error_count; }
