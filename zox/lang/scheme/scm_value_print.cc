// Printing SCM values: first by the program's own "zox_print", then by decoding the tagged word
// and the heap cells it leads to.  Every cell word is its own memory read; lists stop at the
// elements limit and past a nesting depth, which bounds the reads of a long or circular list.

#include <algorithm>
#include <climits>
#include <string>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/lang/c/value_print.h"
#include "zox/lang/scheme/scm_lang.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/run/infcall.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

namespace {

// A value enters at scm_val_print as bytes, becomes one tagged word and is offered to the program;
// a negative answer sends the word to scm_scmval_print, which follows global references and then
// chooses by tag. Cells, vectors and lists call back into it with a larger recurse, and that count
// is what ends deep nesting. A scm_layout made from the SCM type carries the word width and byte
// order to the reads. The table below is indexed by an immediate's bits from 9 up, so its order is
// fixed: 0x2174 gives 16, which is "#f".
constexpr const char *scm_isymnames[] = {
    "and",          "begin",
    "case",         "cond",
    "do",           "if",
    "lambda",       "let",
    "let*",         "letrec",
    "or",           "quote",
    "set!",         "define",
    "apply",        "call-with-current-continuation",
    "#f",           "#t",
    "#<undefined>", "#<eof>",
    "()",           "#<unspecified>",
};

// A list nested in a list costs two steps, one for the list and one for its element. From 0 the
// lists stand at 1, 3 and 5, so the fourth level prints as "(...)". A vector nested in a vector
// costs one.
constexpr int deepest_list = 6;
/// A global reference leads to a cell whose car may be another; damaged heaps make rings.
constexpr int longest_reference_chain = 64;
constexpr size_t read_piece = 64;
/// More of the program's output than anyone reads in one value.
constexpr LONGEST longest_inferior_output = 1 << 20;

/// The words of one SCM type: their width and byte order.
struct scm_layout {
  int width;
  byte_order order;

  explicit scm_layout(type *scm)
      : width(static_cast<int>(check_typedef(scm)->length)),
        order(zoxarch_byte_order(get_type_arch(scm))) {}

  // Words are sign-extended when read, so the extra high bits are masked off: with a width of 4,
  // -8 becomes 0xfffffff8. Width 8 is kept apart because a shift by 64 is undefined.
  ULONGEST unsigned_word(LONGEST word) const {
    return width >= 8 ? static_cast<ULONGEST>(word)
                      : static_cast<ULONGEST>(word) & ((ULONGEST{1} << (8 * width)) - 1);
  }
  CORE_ADDR address(LONGEST word) const { return unsigned_word(word); }
  // Index 0 is a cell's car and 1 its cdr. Nothing here takes a tag off the cell word, which is
  // why callers subtract 1 or 3 from a tagged one.
  LONGEST field(LONGEST cell, int index) const {
    return scm_get_field(address(cell), index, width, order);
  }
};

bool limited(unsigned limit) { return limit != 0 && limit != UINT_MAX; }

/// Calls `each` with successive pieces of `length` bytes of the program's memory.
template <typename Each>
void read_in_pieces(CORE_ADDR address, size_t length, Each each) {
  zox_byte buffer[read_piece];
  for (size_t done = 0; done < length;) {
    const size_t count = std::min(read_piece, length - done);
    read_memory(address + done, std::span(buffer, count));
    each(std::span<const zox_byte>(buffer, count));
    done += count;
  }
}

void print_scm_string(const scm_layout &layout, LONGEST car, LONGEST cdr, ui_file *stream,
                      const value_print_options &options) {
  // The length lies above the car's low eight bits, so 0x50d is a string of 5 characters. It is
  // taken as a signed 32-bit number, and a negative one prints as an empty string.
  const LONGEST length = std::max<LONGEST>(0, static_cast<int32_t>(layout.unsigned_word(car) >> 8));
  const bool cut = limited(options.elements_limit) && options.elements_limit < length;
  const size_t shown = cut ? options.elements_limit : static_cast<size_t>(length);
  fputs_filtered("\"", stream);
  read_in_pieces(layout.address(cdr), shown, [&](std::span<const zox_byte> piece) {
    for (const zox_byte c : piece) {
      if (c == '"' || c == '\\') fputc_filtered('\\', stream);
      fputc_filtered(c, stream);
    }
  });
  fputs_filtered(cut ? "...\"" : "\"", stream);
}

/// A symbol's name stops at its length, the elements limit or a null character.
void print_scm_symbol(const scm_layout &layout, LONGEST car, LONGEST cdr, ui_file *stream,
                      const value_print_options &options) {
  ULONGEST length = layout.unsigned_word(car) >> 8;
  if (limited(options.elements_limit)) length = std::min<ULONGEST>(length, options.elements_limit);
  std::string name;
  read_in_pieces(layout.address(cdr), length, [&](std::span<const zox_byte> piece) {
    name.append(reinterpret_cast<const char *>(piece.data()), piece.size());
  });
  fputs_filtered(std::string_view(name.c_str()), stream);
}

void print_scm_vector(type *scm, const scm_layout &layout, LONGEST car, LONGEST cdr,
                      ui_file *stream, int recurse, const value_print_options &options) {
  if (recurse > deepest_list) {
    fputs_filtered("#(...)", stream);
    return;
  }
  const ULONGEST length = layout.unsigned_word(car) >> 8;
  const bool cut = limited(options.elements_limit) && options.elements_limit < length;
  const ULONGEST shown = cut ? options.elements_limit : length;
  fputs_filtered("#(", stream);
  for (ULONGEST i = 0; i < shown; ++i) {
    poll_quit();  // a vector's length comes from the program, and may be unlimited too
    if (i > 0) fputs_filtered(" ", stream);
    // The element's offset is worked out in the address because the index parameter is only an
    // int.
    scm_scmval_print(
        scm, scm_get_field(layout.address(cdr) + i * layout.width, 0, layout.width, layout.order),
        stream, recurse + 1, options);
  }
  if (cut) fputs_filtered(" ...", stream);
  fputs_filtered(")", stream);
}

bool is_primitive_procedure(LONGEST code) {
  switch (code) {
  case 85:
  case 87:
  case 93:
  case 95:
  case 101:
  case 103:
  case 109:
  case 111:
  case 117:
  case 119:
  case 125: return true;
  default: return false;
  }
}

void print_scm_cell(type *scm, const scm_layout &layout, LONGEST word, ui_file *stream, int recurse,
                    const value_print_options &options) {
  const LONGEST car = layout.field(word, 0);
  const LONGEST code = car & 0x7f;
  // An even car makes the cell a pair. A car tagged 1 is ambiguous: the cell it leads to is read,
  // and a nonzero second word there means a list whose first element is a global reference, while
  // zero leads to the next branch.
  if ((code & 1) == 0 || (code % 8 == 1 && layout.field(car - 1, 1) != 0)) {
    fputs_filtered("(", stream);
    scm_scmlist_print(scm, word, stream, recurse + 1, options);
    fputs_filtered(")", stream);
  } else if (code % 8 == 1) {
    fputs_filtered("#<latte ", stream);
    fputs_filtered("???", stream);
    fprintf_filtered(stream, " #X%s>", phex_nz(layout.unsigned_word(word), layout.width));
  } else if (code % 8 == 3) {
    fputs_filtered("#<CLOSURE ", stream);
    // Taking 3 off the car leaves the address of another cell, whose first word is the list to
    // print.
    scm_scmlist_print(scm, layout.field(car - 3, 0), stream, recurse + 1, options);
    fputs_filtered(">", stream);
  } else if (code == 5 || code == 7) {
    print_scm_symbol(layout, car, layout.field(word, 1), stream, options);
  } else if (code == 13) {
    print_scm_string(layout, car, layout.field(word, 1), stream, options);
  } else if (code == 21) {
    print_scm_vector(scm, layout, car, layout.field(word, 1), stream, recurse, options);
  } else if (is_primitive_procedure(code)) {
    // The number comes from the car above its low eight bits: 0x355 has code 85 and prints as #3.
    const std::string number = "#" + std::to_string(layout.unsigned_word(car) >> 8);
    fprintf_filtered(stream, "#<primitive-procedure %s>", number.c_str());
  } else {
    scm_ipruk("type", scm, word, stream);
  }
}

void print_scm_immediate(type *scm, const scm_layout &layout, LONGEST word, ui_file *stream) {
  // The shift keeps the sign, so a negative word gives a negative index, which the lower bound
  // below rejects before the table is read.
  const LONGEST symbol = word >> 9;
  if ((word & 0xff) == 0xf4) {
    scm_printchar(static_cast<int>((word >> 8) & 0xff), builtin_type(get_type_arch(scm))->bt_char,
                  stream);
  } else if ((word & 0x87) == 4 && symbol >= 0 && symbol < std::ssize(scm_isymnames)) {
    fputs_filtered(scm_isymnames[symbol], stream);
  } else if ((word & 0xff) == 0xfc) {
    // Three fields are unpacked: eleven bits from bit 8, a sign in bit 19 and a number from bit 20
    // up. The word 0x2001fc prints as "#@1+2".
    fprintf_filtered(stream, "#@%ld%c%ld", static_cast<long>((word >> 8) & 0x7ff),
                     (word & 0x80000) ? '-' : '+',
                     static_cast<long>(layout.unsigned_word(word) >> 20));
  } else {
    scm_ipruk("immediate", scm, word, stream);
  }
}

}  // namespace

LONGEST scm_get_field(CORE_ADDR address, int index, int size, byte_order order) {
  zox_byte buffer[sizeof(LONGEST)];
  // The buffer holds one LONGEST, so size must not be larger than that.
  const std::span<zox_byte> word(buffer, size);
  read_memory(address + static_cast<CORE_ADDR>(index) * size, word);
  return extract_signed_integer(word, order);
}

void scm_ipruk(const char *kind, type *scm, LONGEST word, ui_file *stream) {
  const scm_layout layout(scm);
  fprintf_filtered(stream, "#<unknown-%s", kind);
  // Only a word that is a multiple of the width is read as a cell; with a width of 8, an immediate
  // ending in binary 100 is printed alone.
  if (layout.unsigned_word(word) % layout.width == 0) {
    fprintf_filtered(stream, " (0x%lx . 0x%lx) @",
                     static_cast<unsigned long>(layout.unsigned_word(layout.field(word, 0))),
                     static_cast<unsigned long>(layout.unsigned_word(layout.field(word, 1))));
  }
  fprintf_filtered(stream, " 0x%s>", phex_nz(layout.unsigned_word(word), layout.width));
}

void scm_scmval_print(type *scm, LONGEST word, ui_file *stream, int recurse,
                      const value_print_options &options) {
  const scm_layout layout(scm);
  for (int hops = 0; (word & 7) == 1; ++hops) {
    if (hops == longest_reference_chain) {
      fputs_filtered("...", stream);
      return;
    }
    word = layout.field(word - 1, 0);
  }
  switch (word & 7) {
  case 0: print_scm_cell(scm, layout, word, stream, recurse, options); return;
  case 2:
  // Both fixnum tags share the low bits 10, so two bits are shifted out and the third belongs to
  // the number: 22 prints as 5.
  case 6: print_longest(stream, options.format ? options.format : 'd', true, word >> 2); return;
  case 4: print_scm_immediate(scm, layout, word, stream); return;
  default: scm_ipruk("immediate", scm, word, stream); return;
  }
}

void scm_scmlist_print(type *scm, LONGEST word, ui_file *stream, int recurse,
                       const value_print_options &options) {
  if (recurse > deepest_list) {
    fputs_filtered("...", stream);
    return;
  }
  const scm_layout layout(scm);
  const bool counted = limited(options.elements_limit);
  unsigned left = options.elements_limit;
  for (;;) {
    poll_quit();  // a circular list printed without a limit ends only when the user says so
    // The first element is read without a test, so the caller must already know that the word is a
    // pair.
    scm_scmval_print(scm, layout.field(word, 0), stream, recurse + 1, options);
    word = layout.field(word, 1);
    // A cdr tagged as a fixnum or an immediate cannot be followed. It is either the false word
    // that closes a proper list or a dotted tail, and the code after the loop tells them apart.
    if ((word & 6) != 0) break;
    const LONGEST car = layout.field(word, 0);
    // An odd car without the reference tag marks a string, symbol or other non-pair, so that cell
    // is printed as a dotted tail.
    if ((car & 1) != 0 && (car & 7) != 1) break;
    fputs_filtered(" ", stream);
    // The limit is tested only when another element follows: with a limit of 2, (1 2) prints whole
    // and (1 2 3) prints as "(1 2 ...)".
    if (counted && --left == 0) {
      fputs_filtered("...", stream);
      return;
    }
  }
  if (word == scm_false) return;
  fputs_filtered(" . ", stream);
  scm_scmval_print(scm, word, stream, recurse + 1, options);
}

int scm_inferior_print(type *scm, LONGEST word, ui_file *stream) {
  const inferior_function printer = find_function_in_inferior("zox_print");
  value *argument = value_from_longest(scm, word);
  const int verdict = static_cast<int>(
      value_as_long(call_function_by_hand(printer.function, std::span(&argument, 1))));
  if (verdict != 0) return verdict;
  symbol *output = lookup_symbol_global("zox_output", nullptr, nullptr, VAR_DOMAIN);
  symbol *output_length = lookup_symbol_global("zox_output_length", nullptr, nullptr, VAR_DOMAIN);
  // Missing symbols give the same answer as a refusal, and nothing has been written to the stream
  // yet, so the decoder can still print the value from the start.
  if (!output || !output_length) return -1;
  zoxarch *arch = get_type_arch(scm);
  const LONGEST length = read_memory_integer(
      value_address(value_of_variable(output_length, nullptr)), 4, zoxarch_byte_order(arch));
  const CORE_ADDR text =
      value_as_address(value_at(scm, value_address(value_of_variable(output, nullptr))));
  // The length comes from the program's memory, so a negative one is raised to 0 and a huge one
  // lowered to the cap.
  read_in_pieces(
      text, static_cast<size_t>(std::clamp<LONGEST>(length, 0, longest_inferior_output)),
      [&](std::span<const zox_byte> piece) {
        ui_file_write(stream,
                      std::string_view(reinterpret_cast<const char *>(piece.data()), piece.size()));
      });
  return 0;
}

void scm_printchar(int character, type *, ui_file *stream) {
  fprintf_filtered(stream, "#\\%c", character);
}

void scm_printstr(ui_file *stream, type *, byte_span bytes, std::optional<size_t> length,
                  const char *, bool, const value_print_options &) {
  std::string_view text(reinterpret_cast<const char *>(bytes.data()),
                        std::min(bytes.size(), length.value_or(bytes.size())));
  text = text.substr(0, text.find('\0'));
  fputs_filtered("\"", stream);
  fputs_filtered(text, stream);
  fputs_filtered("\"", stream);
}

int scm_val_print(type *printed, byte_span contents, LONGEST embedded_offset, CORE_ADDR address,
                  ui_file *stream, int recurse, const value_print_options &options) {
  if (!is_scmvalue_type(printed))
    return c_val_print(printed, contents, embedded_offset, address, stream, recurse, options);
  const scm_layout layout(printed);
  const LONGEST word =
      extract_signed_integer(contents.subspan(embedded_offset, layout.width), layout.order);
  if (scm_inferior_print(printed, word, stream) < 0)
    scm_scmval_print(printed, word, stream, recurse, options);
  return 0;
}

int scm_value_print(value *printed, ui_file *stream, const value_print_options &options) {
  value_print_options copy = options;
  // References are followed for this print alone, so the flag is set in a copy.
  copy.deref_references = true;
  return common_val_print(printed, stream, 0, copy, current_language);
}
