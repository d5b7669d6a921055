/*
 * Turns target bytes into C literals on a stream, and lifts string values out of the program for
 * scripts. Both printers pick a character set through classify_type, decode with wchar_iterator,
 * and gather wide text through print_wchar, which print_wide converts for the host at the end.
 * c_printstr settles the length first and leaves quotes, runs and limits to string_layout. A
 * need_escape flag is carried from one print_wchar call to the next, so the calls must follow text
 * order. c_get_string decodes nothing: it returns raw elements and names their character set.
 */
#include "zox/lang/c/char_print.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "pallum/char_class.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/value/charset.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

/// What `print_wchar` is given for bytes that decode to no character.
constexpr wint_t invalid_character = WEOF;

/// Deep enough for any honest chain of typedefs.
constexpr int max_typedef_chain = 100;

const wchar_t *control_escape(wint_t w) {
  switch (w) {
  case L'\a': return L"\\a";
  case L'\b': return L"\\b";
  case L'\f': return L"\\f";
  case L'\n': return L"\\n";
  case L'\r': return L"\\r";
  case L'\t': return L"\\t";
  case L'\v': return L"\\v";
  default: return nullptr;
  }
}

void append_string_as_wide(std::string_view text, std::wstring &output) {
  for (char c : text) output += static_cast<wchar_t>(std::btowc(static_cast<unsigned char>(c)));
}

/// Appends a character, or the escapes of its bytes when it cannot be shown.  After a numeric
/// escape a digit is escaped too, so that it is not read as part of the escape.
void print_wchar(wint_t w, byte_span source, int width, byte_order order, std::wstring &output,
                 int quoter, bool &need_escape) {
  // The flag is cleared on entry and set again only after numeric escapes, so it speaks of the
  // previous character alone. With one-byte characters, byte 1 followed by "12" gives
  // \001\061\062: each escaped digit forces the next one to be escaped too.
  bool escape_pending = std::exchange(need_escape, false);
  bool is_digit = w >= L'0' && w <= L'9';
  if (w != invalid_character && std::iswprint(w) && (!escape_pending || !is_digit)) {
    if (static_cast<int>(w) == quoter || w == L'\\') output += L'\\';
    output += static_cast<wchar_t>(w);
    return;
  }
  if (const wchar_t *escape = w == invalid_character ? nullptr : control_escape(w)) {
    output += escape;
    return;
  }
  char text[32];
  size_t at = 0;
  // Whole units of width bytes are read as numbers in the target's order, and leftover bytes are
  // shown singly below. With width 2, little-endian, the bytes 41 00 42 give \101\102. A zero
  // width must skip this loop, which would never advance.
  for (; width > 0 && at + width <= source.size(); at += width) {
    ULONGEST number = extract_unsigned_integer(source.subspan(at, width), order);
    if (number <= 0777) {
      std::snprintf(text, sizeof text, "\\%.3o", static_cast<unsigned>(number));
    } else {
      std::snprintf(text, sizeof text, "\\x%lx", static_cast<unsigned long>(number));
    }
    append_string_as_wide(text, output);
  }
  for (; at < source.size(); ++at) {
    std::snprintf(text, sizeof text, "\\%.3o", source[at]);
    append_string_as_wide(text, output);
  }
  need_escape = true;
}

bool is_shown(wchar_t w) { return std::iswprint(w) || control_escape(w); }

/// Prints the laid-out wide characters in the host's character set.
void print_wide(const std::wstring &wide, ui_file *stream) {
  std::string host;
  convert_between_encodings(
      "wchar_t", host_charset(),
      byte_span(reinterpret_cast<const zox_byte *>(wide.data()), wide.size() * sizeof(wchar_t)),
      sizeof(wchar_t), host, transliterations::escape);
  fputs_filtered(host, stream);
}

byte_order order_of(type *of) { return zoxarch_byte_order(get_type_arch(of)); }

ULONGEST character_at(byte_span bytes, size_t index, int width, byte_order order) {
  return extract_unsigned_integer(bytes.subspan(index * width, width), order);
}

const wchar_t *prefix_of(int kind) {
  switch (kind & c_char_type_mask) {
  case C_WIDE_STRING: return L"L";
  case C_STRING_16: return L"u";
  case C_STRING_32: return L"U";
  default: return L"";
  }
}

/// The C string printer's state over one literal.
class string_layout {
public:
  string_layout(int width, byte_order order, const value_print_options &options)
      : width_(width), order_(order), options_(options) {}

  // Works through runs of equal characters, one step ahead: the step that ends a run either starts
  // the next run or is left to the switch. Reaching the limit exactly at the end therefore still
  // sees the end step and adds no dots. With a limit of 4, "abcd" prints whole and "abcde" prints
  // as "abcd"... instead.
  void print(wchar_iterator &characters, bool force_ellipses) {
    unsigned printed = 0;
    bool finished = false, incomplete = false;
    while (!finished && printed < options_.elements_limit) {
      poll_quit();
      comma();
      wchar_step step = characters.next();
      while (is_single(step) && printed < options_.elements_limit) {
        wchar_t c = step.chars[0];
        // The bytes are copied because step is overwritten while the run is counted, and
        // print_wchar may need them afterwards.
        std::basic_string<zox_byte> source(step.source.begin(), step.source.end());
        comma();
        unsigned repeats = 0;
        do {
          ++repeats;
          step = characters.next();
        } while (is_single(step) && step.chars[0] == c);
        byte_span bytes(source.data(), source.size());
        // A run longer than the threshold is charged as threshold elements, whatever its real
        // length. With a threshold of 10, 500 zeros use up 10 of the limit, while a run of exactly
        // 10 is written out in full.
        if (repeats > options_.repeat_threshold) {
          repeated(c, bytes, repeats);
          printed += options_.repeat_threshold;
        } else {
          open_quotes();
          for (unsigned i = 0; i < repeats; ++i)
            print_wchar(c, bytes, width_, order_, wide_, '"', need_escape_);
          printed += repeats;
        }
      }
      switch (step.result) {
      case wchar_iterate_result::end: finished = true; break;
      case wchar_iterate_result::invalid:
        open_quotes();
        need_escape_ = false;
        print_wchar(invalid_character, step.source, width_, order_, wide_, '"', need_escape_);
        break;
      case wchar_iterate_result::incomplete:
        // The note stands outside the quotes, as in "ab", <incomplete sequence \303>. Because
        // in_quotes_ stays set, incomplete is what keeps the quotes from being closed again after
        // the loop.
        if (in_quotes_) wide_ += options_.inspect ? L"\\\"," : L"\",";
        wide_ += L" <incomplete sequence ";
        print_wchar(invalid_character, step.source, width_, order_, wide_, 0, need_escape_);
        wide_ += L">";
        finished = incomplete = true;
        break;
      case wchar_iterate_result::ok:
        // Bytes that make several characters at once.
        if (step.chars.size() > 1) {
          open_quotes();
          for (wchar_t c : step.chars)
            print_wchar(c, step.source, width_, order_, wide_, '"', need_escape_);
          printed += static_cast<unsigned>(step.chars.size());
        }
        break;
      }
    }
    if (!incomplete && in_quotes_) wide_ += options_.inspect ? L"\\\"" : L"\"";
    if (force_ellipses || !finished) wide_ += L"...";
  }

  std::wstring &wide() { return wide_; }

private:
  static bool is_single(const wchar_step &step) {
    return step.result == wchar_iterate_result::ok && step.chars.size() == 1;
  }

  // The separator is held back until something follows, so a literal that ends in a repeated run
  // has no trailing comma.
  void comma() {
    if (std::exchange(need_comma_, false)) wide_ += L", ";
  }

  // Does nothing while quotes are open. A new quote also cuts off any earlier numeric escape, so a
  // digit right after it can be printed plainly.
  void open_quotes() {
    if (in_quotes_) return;
    wide_ += options_.inspect ? L"\\\"" : L"\"";
    in_quotes_ = true;
    need_escape_ = false;
  }

  void repeated(wchar_t c, byte_span source, unsigned repeats) {
    if (in_quotes_) {
      wide_ += options_.inspect ? L"\\\", " : L"\", ";
      in_quotes_ = false;
    }
    wide_ += L"'";
    // A separate flag, because the character has quotes of its own: no earlier escape can run into
    // it, and its own cannot reach what follows.
    bool fresh = false;
    print_wchar(c, source, width_, order_, wide_, '\'', fresh);
    wide_ += L"'";
    char text[64];
    std::snprintf(text, sizeof text, _(" <repeats %u times>"), repeats);
    append_string_as_wide(text, wide_);
    need_comma_ = true;
  }

  const int width_;
  const byte_order order_;
  const value_print_options &options_;
  std::wstring wide_;
  bool in_quotes_ = false;
  bool need_comma_ = false;
  bool need_escape_ = false;
};

}  // namespace

// Each name is checked before its typedef is followed, since resolving at once would lose it: a
// typedef of wchar_t, itself a typedef of int, gives C_WIDE_CHAR at the second step. A character
// type, an unnamed type or a null element ends the walk as C_CHAR. The bound on steps keeps a
// circular chain from looping forever.
c_string_type classify_type(type *element, byte_order order, const char **charset) {
  c_string_type kind = C_CHAR;
  for (int steps = 0; element && steps < max_typedef_chain; ++steps) {
    const char *name = element->name();
    if (element->code() == TYPE_CODE_CHAR || !name) break;
    if (std::strcmp(name, "wchar_t") == 0) {
      kind = C_WIDE_CHAR;
      break;
    }
    if (std::strcmp(name, "char16_t") == 0) {
      kind = C_CHAR_16;
      break;
    }
    if (std::strcmp(name, "char32_t") == 0) {
      kind = C_CHAR_32;
      break;
    }
    if (element->code() != TYPE_CODE_TYPEDEF) break;
    check_typedef(element);
    element = element->target_type() ? element->target_type() : check_typedef(element);
  }
  if (charset) *charset = charset_for_string_type(kind, order);
  return kind;
}

void c_emit_char(int character, type *char_type, ui_file *stream, int quoter) {
  const char *charset;
  byte_order order = order_of(char_type);
  classify_type(char_type, order, &charset);
  int width = static_cast<int>(char_type->length);
  // The character is put back into the bytes it has in the program, so that it is decoded as
  // string data is: 65 in a four-byte little-endian type becomes 41 00 00 00.
  std::basic_string<zox_byte> bytes(width, 0);
  pack_long(mutable_byte_span(bytes.data(), bytes.size()), char_type, character);

  wchar_iterator characters(byte_span(bytes.data(), bytes.size()), charset, width);
  std::wstring wide;
  bool need_escape = false;
  for (;;) {
    wchar_step step = characters.next();
    if (step.result == wchar_iterate_result::end) break;
    // A step is judged as a whole. If one of its characters cannot be shown, its bytes are escaped
    // once; passing the characters singly could repeat the same bytes. A one-byte nul takes this
    // way and gives \000.
    bool shown = step.result == wchar_iterate_result::ok && !step.chars.empty();
    for (wchar_t c : step.chars) shown &= is_shown(c);
    if (shown) {
      for (wchar_t c : step.chars)
        print_wchar(c, step.source, width, order, wide, quoter, need_escape);
    } else {
      print_wchar(invalid_character, step.source, width, order, wide, quoter, need_escape);
    }
  }
  print_wide(wide, stream);
}

void c_printchar(int character, type *char_type, ui_file *stream) {
  int kind = classify_type(char_type, byte_order::big, nullptr);
  std::wstring prefix = prefix_of(kind);
  if (!prefix.empty()) print_wide(prefix, stream);
  fputs_filtered("'", stream);
  current_language->emit_char(character, char_type, stream, '\'');
  fputs_filtered("'", stream);
}

void c_printstr(ui_file *stream, type *char_type, byte_span bytes, std::optional<size_t> length,
                const char *encoding, bool force_ellipses, const value_print_options &options) {
  byte_order order = order_of(char_type);
  int width = static_cast<int>(char_type->length);
  if (width <= 0) width = 1;
  size_t available = bytes.size() / width;
  if (length && *length > available) length = available;
  // Drops one closing nul and no more: four elements holding "abc" print as "abc", but an a and
  // three nuls print as "a\000\000". The length has to be clamped first, or this would read past
  // the bytes.
  if (!force_ellipses && length && *length > 0 &&
      character_at(bytes, *length - 1, width, order) == 0)
    --*length;

  const char *type_charset;
  int kind = classify_type(char_type, order, &type_charset);
  std::wstring prefix = prefix_of(kind);
  if (!encoding || !*encoding) encoding = type_charset;
  // Handled apart because string_layout opens quotes only when it has something to put in them; an
  // empty text would otherwise print as its bare prefix.
  if (length && *length == 0) {
    prefix += L"\"\"";
    print_wide(prefix, stream);
    return;
  }
  if (!length) {
    size_t count = 0;
    while (count < available) {
      poll_quit();
      if (character_at(bytes, count++, width, order) == 0) break;
    }
    length = count;
  }

  wchar_iterator characters(bytes.first(*length * width), encoding, width);
  string_layout layout(width, order, options);
  layout.wide() = prefix;
  layout.print(characters, force_ellipses);
  print_wide(layout.wide(), stream);
}

value_string c_get_string(value *string, std::optional<LONGEST> length) {
  type *of = check_typedef(value_type(string));
  type *element = of->target_type();
  unsigned fetch_limit = UINT_MAX;
  if (of->code() == TYPE_CODE_ARRAY) {
    type *index = of->index_type();
    if (index && index->code() == TYPE_CODE_RANGE && index->main->bounds) {
      const range_bounds &bounds = *index->main->bounds;
      // Bounds 0 to 9 give 10, and 0 to -1 gives 0. UINT_MAX is left to mean no known limit, as
      // for pointers and arrays without bounds.
      LONGEST count = bounds.high - bounds.low + 1;
      fetch_limit = count < 0 ? 0 : count > UINT_MAX ? UINT_MAX : static_cast<unsigned>(count);
    }
  } else if (of->code() != TYPE_CODE_PTR) {
    element = nullptr;
  }
  if (!element || !c_textual_element_type(element, 0)) {
    std::string name = type_to_string(of);
    if (name.empty()) error(_("Trying to read string with inappropriate type."));
    error(_("Trying to read string with inappropriate type `%s'."), name.c_str());
  }

  value_string result;
  result.char_type = element;
  byte_order order = order_of(element);
  const char *charset;
  classify_type(element, order, &charset);
  result.charset = charset;
  int width = static_cast<int>(check_typedef(element)->length);
  if (width <= 0) width = 1;

  // A bounded array held by the debugger is read from its own contents. A pointer held the same
  // way still takes the other branch, because its fetch_limit is UINT_MAX and its text lies in the
  // program's memory.
  bool in_debugger = string->lval == not_lval || string->lval == lval_internalvar;
  if (in_debugger && fetch_limit != UINT_MAX) {
    byte_span contents = value_contents(string);
    // Never past the array, whatever was asked for.
    size_t limit = std::min<size_t>(fetch_limit, contents.size() / width);
    size_t count = 0;
    // An explicit length keeps the nuls within it; otherwise the copy stops before the first one.
    // For char[8] holding "hi", length 5 gives five elements and no length gives two.
    if (length && *length >= 0) {
      count = std::min<size_t>(static_cast<size_t>(*length), limit);
    } else {
      while (count < limit && character_at(contents, count, width, order) != 0) ++count;
    }
    result.bytes.assign(contents.begin(), contents.begin() + count * width);
  } else {
    CORE_ADDR address =
        of->code() == TYPE_CODE_ARRAY ? value_address(string) : value_as_address(string);
    int wanted = length && *length >= 0 ? static_cast<int>(*length) : -1;
    string_read read = read_string(address, wanted, width, fetch_limit, order);
    if (read.error) error(_("Error reading string from inferior: %s"), safe_strerror(read.error));
    result.bytes = std::move(read.bytes);
  }
  // Removes a terminator that came along with the text; an explicit length is left as asked.
  // Without the size test, the subtraction would wrap around on an empty result. "abc" with its
  // nul at width 1 gives last = 3, and three bytes remain.
  if ((!length || *length < 0) && result.bytes.size() >= static_cast<size_t>(width)) {
    size_t last = result.bytes.size() / width - 1;
    if (character_at(byte_span(result.bytes.data(), result.bytes.size()), last, width, order) == 0)
      result.bytes.resize(last * width);
  }
  return result;
}
