/*
 * Prints characters and strings between quotes, escaping what cannot be shown as it is.
 * print_quoted_bytes walks the bytes, sends ordinary ones through the current language's emit_char
 * and folds long runs into one character with a repeat count.
 */
#include "zox/lang/fortran/char_print.h"

#include "zox/output/printing.h"
#include "zox/value/printing.h"

void f_emit_char(int character, type *, ui_file *stream, int quoter) {
  int c = character & 0xff;
  // 0x7f to 0x9f are control codes and always take the switch below. The byte 0xe9 prints as
  // itself, or as \351 when sevenbit_strings is set.
  bool literal = c >= 0x20 && (c < 0x7f || c >= 0xa0) && (!sevenbit_strings || c < 0x80);
  if (literal) {
    if (c == '\\' || c == quoter) fputs_filtered("\\", stream);
    fprintf_filtered(stream, "%c", c);
    return;
  }
  switch (c) {
  case 7: fputs_filtered("\\a", stream); break;
  case 8: fputs_filtered("\\b", stream); break;
  case 9: fputs_filtered("\\t", stream); break;
  case 10: fputs_filtered("\\n", stream); break;
  case 12: fputs_filtered("\\f", stream); break;
  case 13: fputs_filtered("\\r", stream); break;
  case 27: fputs_filtered("\\e", stream); break;
  default: fprintf_filtered(stream, "\\%.3o", static_cast<unsigned>(c)); break;
  }
}

void f_printchar(int character, type *char_type, ui_file *stream) {
  fputs_filtered("'", stream);
  current_language->emit_char(character, char_type, stream, '\'');
  fputs_filtered("'", stream);
}

void print_quoted_bytes(ui_file *stream, type *char_type, byte_span bytes,
                        std::optional<size_t> length, char quote, bool force_ellipses,
                        const value_print_options &options,
                        void (*printchar)(int character, type *char_type, ui_file *stream)) {
  // A given length can shorten the output but not read past the bytes.
  size_t count = std::min(length.value_or(bytes.size()), bytes.size());
  if (count == 0) {
    fprintf_filtered(stream, "%c%c", quote, quote);
    return;
  }
  // Under `inspect` the quotes carry a backslash, so that the text can sit inside another quoted
  // string.
  std::string open = options.inspect ? std::string("\\") + quote : std::string(1, quote);
  bool in_quotes = false, need_comma = false;
  unsigned things = 0;
  size_t i = 0;
  // Each run is measured once, at its start; within it the rest of the run is what remains.
  size_t run_end = 0;
  while (i < count && things < options.elements_limit) {
    poll_quit();
    if (need_comma) {
      fputs_filtered(", ", stream);
      need_comma = false;
    }
    if (i >= run_end) {
      run_end = i + 1;
      while (run_end < count && bytes[run_end] == bytes[i]) ++run_end;
    }
    unsigned repeats = static_cast<unsigned>(run_end - i);
    // With a threshold of 10, "ab" followed by twelve x prints as 'ab', 'x' <repeats 12 times>. A
    // run of exactly ten is written out, and as `repeats` only shrinks along a run, it is not
    // folded halfway.
    if (repeats > options.repeat_threshold) {
      if (in_quotes) {
        fputs_filtered((open + ", ").c_str(), stream);
        in_quotes = false;
      }
      printchar(bytes[i], char_type, stream);
      fprintf_filtered(stream, " <repeats %u times>", repeats);
      i = run_end;
      // A folded run costs the threshold, not its length, against elements_limit; here that makes
      // 2 + 10 = 12.
      things += options.repeat_threshold;
      need_comma = true;
      continue;
    }
    if (!in_quotes) {
      fputs_filtered(open.c_str(), stream);
      in_quotes = true;
    }
    current_language->emit_char(bytes[i], char_type, stream, quote);
    ++things;
    ++i;
  }
  if (in_quotes) fputs_filtered(open.c_str(), stream);
  // `i` falls short of `count` only when the element limit stopped the loop.
  if (force_ellipses || i < count) fputs_filtered("...", stream);
}

void f_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                const char *, bool force_ellipses, const value_print_options &options) {
  print_quoted_bytes(stream, char_type, bytes, length, '\'', force_ellipses, options, f_printchar);
}
