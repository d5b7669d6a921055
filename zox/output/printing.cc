#include "zox/output/printing.h"

#include <sys/time.h>

#include <algorithm>

#include "zox/base/hooks.h"

bool demangle = true;
bool asm_demangle = false;
bool sevenbit_strings = false;
bool debug_timestamp = false;

namespace {

/// The result of a printf format, kept off the heap unless it is long.
class formatted_text {
public:
  formatted_text() = default;
  formatted_text(const formatted_text &) = delete;

  PRINTF_LIKE(2, 0) void format(const char *format, va_list args) {
    va_list again;
    va_copy(again, args);
    const size_t length = std::vsnprintf(short_text_, sizeof short_text_, format, args);
    if (length < sizeof short_text_) {
      text_ = {short_text_, length};
    } else {
      text_ = long_text_ = string_vprintf(format, again);
    }
    va_end(again);
  }

  std::string_view view() const { return text_; }

private:
  char short_text_[256];
  std::string long_text_;
  std::string_view text_;
};

/// Declares `text` and formats into it the variable arguments that follow `last`. The list is
/// closed before anything is printed, since printing may throw.
#define FORMAT_ARGUMENTS(text, last)                                                               \
  formatted_text text;                                                                             \
  va_list args;                                                                                    \
  va_start(args, last);                                                                            \
  text.format(last, args);                                                                         \
  va_end(args)

void write_timestamped(std::string_view text, ui_file *stream) {
  if (!debug_timestamp || stream != zox_stdlog) return stream->write(text);
  timeval now;
  gettimeofday(&now, nullptr);
  const bool needs_newline = !text.empty() && !text.ends_with('\n');
  stream->write(string_printf("%ld:%ld %s%s", now.tv_sec, now.tv_usec, c_str(text),
                              needs_newline ? "\n" : ""));
}

void append_escaped(std::string &to, unsigned char c, int quoter) {
  const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
  if (!control && !(sevenbit_strings && c >= 0x80)) {
    if (c == '\\' || c == quoter) to += '\\';
    to += c;
    return;
  }
  switch (c) {
  case '\n': to += "\\n"; break;
  case '\b': to += "\\b"; break;
  case '\t': to += "\\t"; break;
  case '\f': to += "\\f"; break;
  case '\r': to += "\\r"; break;
  case '\033': to += "\\e"; break;
  case '\a': to += "\\a"; break;
  default: string_appendf(to, "\\%.3o", c);
  }
}

std::string escaped(std::string_view text, int quoter) {
  std::string result;
  for (char c : text) append_escaped(result, c, quoter);
  return result;
}

std::string escaped_for_trace(unsigned char c) {
  switch (c) {
  case '\\': return "\\\\";
  case '\b': return "\\b";
  case '\f': return "\\f";
  case '\n': return "\\n";
  case '\r': return "\\r";
  case '\t': return "\\t";
  case '\v': return "\\v";
  default: return is_print(c) ? std::string(1, c) : string_printf("\\x%02x", c);
  }
}

}  // namespace

void vfprintf_filtered(ui_file *stream, const char *format, va_list args) {
  formatted_text text;
  text.format(format, args);
  fputs_filtered(text.view(), stream);
}

void vprintf_filtered(const char *format, va_list args) {
  vfprintf_filtered(zox_stdout, format, args);
}

void fprintf_filtered(ui_file *stream, const char *format, ...) {
  FORMAT_ARGUMENTS(text, format);
  fputs_filtered(text.view(), stream);
}

void printf_filtered(const char *format, ...) {
  FORMAT_ARGUMENTS(text, format);
  puts_filtered(text.view());
}

void fprintfi_filtered(int indent, ui_file *stream, const char *format, ...) {
  FORMAT_ARGUMENTS(text, format);
  print_spaces_filtered(indent, stream);
  fputs_filtered(text.view(), stream);
}

void printfi_filtered(int indent, const char *format, ...) {
  FORMAT_ARGUMENTS(text, format);
  print_spaces_filtered(indent, zox_stdout);
  puts_filtered(text.view());
}

void puts_filtered(std::string_view text) { fputs_filtered(text, zox_stdout); }

void fputc_filtered(int c, ui_file *stream) {
  const char byte = static_cast<char>(c);
  fputs_filtered({&byte, 1}, stream);
}

void putchar_filtered(int c) { fputc_filtered(c, zox_stdout); }

void print_spaces_filtered(int count, ui_file *stream) { fputs_filtered(n_spaces(count), stream); }

void vfprintf_unfiltered(ui_file *stream, const char *format, va_list args) {
  formatted_text text;
  text.format(format, args);
  write_timestamped(text.view(), stream);
}

void vprintf_unfiltered(const char *format, va_list args) {
  vfprintf_unfiltered(zox_stdout, format, args);
}

void fprintf_unfiltered(ui_file *stream, const char *format, ...) {
  FORMAT_ARGUMENTS(text, format);
  write_timestamped(text.view(), stream);
}

void printf_unfiltered(const char *format, ...) {
  FORMAT_ARGUMENTS(text, format);
  write_timestamped(text.view(), zox_stdout);
}

void fputs_unfiltered(std::string_view text, ui_file *stream) { stream->write(text); }

void puts_unfiltered(std::string_view text) { zox_stdout->write(text); }

void fputc_unfiltered(int c, ui_file *stream) {
  const char byte = static_cast<char>(c);
  stream->write({&byte, 1});
}

void putchar_unfiltered(int c) { fputc_unfiltered(c, zox_stdout); }

void print_spaces(int count, ui_file *stream) { stream->write(n_spaces(count)); }

std::string n_spaces(int count) { return std::string(std::max(count, 0), ' '); }

void fputstr_filtered(std::string_view text, int quoter, ui_file *stream) {
  fputs_filtered(escaped(text, quoter), stream);
}

void fputstr_unfiltered(std::string_view text, int quoter, ui_file *stream) {
  stream->write(escaped(text, quoter));
}

void fprintf_symbol_filtered(ui_file *stream, std::string_view name, language lang, int options) {
  std::optional<std::string> demangled;
  if (demangle && core.demangle && !name.empty()) demangled = core.demangle(lang, name, options);
  fputs_filtered(demangled ? *demangled : name, stream);
}

void zox_print_host_address(const void *pointer, ui_file *stream) {
  fputs_filtered(host_address_to_string(pointer), stream);
}

void puts_debug(std::string_view prefix, std::string_view text, std::string_view suffix) {
  static struct {
    bool open = false;
    bool ends_in_return = false;
    std::string prefix;
    std::string suffix;
  } line;
  auto close_line = [] {
    zox_stdlog->write(line.suffix + "\n");
    line = {};
  };

  for (char c : text) {
    if (line.open && (line.prefix != prefix || (line.ends_in_return && c != '\n'))) close_line();
    if (!line.open) zox_stdlog->write(prefix);
    line = {true, c == '\r', std::string(prefix), std::string(suffix)};
    zox_stdlog->write(escaped_for_trace(c));
    if (c == '\n') close_line();
  }
}
