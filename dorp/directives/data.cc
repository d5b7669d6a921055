/*
 * Stores integers, addresses, floating-point numbers, strings and LEB128 numbers at the current
 * location. The integer directives parse their operands one by one and hand them to emit_expr,
 * which picks the way to store each: as plain bytes, as a bignum, or as reserved bytes with a
 * fixup that is resolved later. Floating-point and string operands bypass emit_expr and append
 * their bytes directly. When a listing is wanted, emit_expr also shows each value to the dwarf1
 * object, whose state then tells emit_string whether the next string is a source file name.
 */
#include "dorp/directives/data.h"

#include <algorithm>
#include <bit>

#include "dorp/debug/eh_frame.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/listing.h"
#include "dorp/emit/section.h"
#include "dorp/input/cursor.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/hex.h"
#include "pallum/leb128.h"
#include "pallum/text.h"
#include "quv/core/quv.h"

namespace {

/// Tells the listing the source file and lines that DWARF 1 data reveals as it is emitted.
class dwarf1_watcher {
public:
  // Follows two separate patterns. In .line, a four-byte number is taken as a line if the very
  // next value is a two-byte -1 or 0xffff. In .debug, the values must match unit_header one after
  // the other. A value stored in any other section breaks off both.
  void see_value(const as_expression &value, int size) {
    const std::string_view section = now_seg->name;
    const std::optional<int64_t> number =
        value.X_op == as_operator::constant ? std::optional(value.X_add_number) : std::nullopt;

    const std::optional<int64_t> line = std::exchange(line_, std::nullopt);
    if (section == ".line") {
      if (line && size == 2 && (number == -1 || number == 0xffff)) listing_source_line(*line);
      // An empty optional compares less than any number, so a value that is not constant is not
      // remembered.
      if (size == 4 && number >= 0) line_ = number;
    }

    const bool continues = section == ".debug" && matched_ < std::size(unit_header) &&
                           unit_header[matched_].size == size &&
                           (!unit_header[matched_].value || unit_header[matched_].value == number);
    matched_ = continues ? matched_ + 1 : 0;
  }

  bool expects_file_name() const {
    return matched_ == std::size(unit_header) && now_seg->name == std::string_view(".debug");
  }

  void see_file_name(std::string_view name) {
    listing_source_file(name);
    matched_ = 0;
  }

private:
  struct field {
    int size;
    std::optional<int64_t> value;
  };

  /// The compilation-unit tag, the sibling attribute with its value, and the name attribute.
  static constexpr field unit_header[] = {{2, 0x11}, {2, 0x12}, {4, std::nullopt}, {2, 0x38}};

  std::optional<int64_t> line_;
  // Stays at the full length of the header until the next value or the file name sets it back to
  // zero.
  size_t matched_ = 0;
};

dwarf1_watcher dwarf1;

/// An integer of any width.
struct wide_integer {
  byte_vector low_bytes;  ///< least significant first
  bool negative;          ///< whether the bytes above those are all ones

  // A constant always gives eight bytes. For a bignum, X_add_number is the number of pieces to
  // copy from the shared generic_bignum, lowest first.
  explicit wide_integer(const as_expression &value) : negative(!value.X_unsigned) {
    if (value.X_op == as_operator::constant) {
      low_bytes.resize(sizeof(uint64_t));
      store_unsigned(low_bytes, value.X_add_number, byte_order::little);
      return;
    }
    for (const littlenum piece : std::span(generic_bignum).first(value.X_add_number)) {
      low_bytes.push_back(static_cast<uint8_t>(piece));
      low_bytes.push_back(piece >> 8);
    }
  }

  // Any index is allowed: past the stored bytes, the sign goes on without end.
  uint8_t byte(size_t index) const {
    return index < low_bytes.size() ? low_bytes[index] : negative ? 0xff : 0;
  }

  bool bit(size_t index) const { return byte(index / 8) >> (index % 8) & 1; }
};

void emit_constant(int64_t value, int size) {
  const uint64_t kept = value & low_bits_mask(8 * size);
  // Warns only if the kept bits give back the value neither as an unsigned nor as a signed number.
  // In one byte, 255 and -1 both become 0xff without a warning, while 256 becomes 0 and is
  // reported.
  if (static_cast<int64_t>(kept) != value && sign_extend(kept, 8 * size) != value) {
    as_warn(_("value 0x%lx truncated to 0x%lx"), value, kept);
  }
  emit_number(kept, size);
}

void emit_wide(const wide_integer &value, int size) {
  // Compares the stored length, so leading zero bytes in the bignum count too.
  if (std::ssize(value.low_bytes) > size) as_warn(_("bignum truncated to %d bytes"), size);
  uint8_t *bytes = frag_more(size);
  for (int i = 0; i < size; ++i) bytes[target_big_endian ? size - 1 - i : i] = value.byte(i);
}

void emit_with_fixup(const as_expression &value, int size) {
  const uint8_t *bytes = frag_more(size);
  constexpr std::pair<int, quv_reloc_code_real> codes[] = {
      {4, QUV_RELOC_32}, {8, QUV_RELOC_64}, {2, QUV_RELOC_16}, {1, QUV_RELOC_8}, {3, QUV_RELOC_24}};
  for (const auto &[code_size, code] : codes) {
    if (code_size != size) continue;
    // The fixup is placed by its offset within the frag that holds the reserved bytes, so frag_now
    // must still be the frag that frag_more used.
    fix_new_exp(frag_now, bytes - frag_now->fr_bytes, size, value, false, code);
    return;
  }
  as_bad(_("unsupported QUV relocation size %u"), size);
}

void emit_wide_leb128(wide_integer value, bool is_signed) {
  // An unsigned encoding must not continue with ones above the stored bytes.
  value.negative &= is_signed;
  size_t bits = 8 * value.low_bytes.size();
  while (bits > 0 && value.bit(bits - 1) == value.negative) --bits;
  // The loop above dropped the top bits that only repeat the sign; a signed number needs one of
  // them back, and zero needs one bit to produce a byte at all. Signed 64 takes 7 bits plus the
  // sign, hence two bytes, 0xc0 0x00; unsigned 64 fits in the single byte 0x40.
  if (is_signed || bits == 0) ++bits;

  for (size_t position = 0; position < bits; position += 7) {
    uint8_t byte = position + 7 < bits ? 0x80 : 0;
    for (int i = 0; i < 7; ++i) byte |= value.bit(position + i) << i;
    frag_append_1_char(byte);
  }
}

void emit_leb128_expr(as_expression value, bool is_signed) {
  make_storable(value);
  int size = eh_frame_leb128_size;
  // Unlike in emit_expr, the result is not looked at: the number is emitted in either case.
  check_eh_frame(value, size);

  const bool is_constant = value.X_op == as_operator::constant;
  // The short way needs a 64-bit number whose top bit agrees with its sign. For a signed
  // directive, 0xffffffffffffffff has X_unsigned set but reads as -1, so it goes through
  // emit_wide_leb128, which needs 65 bits and thus ten bytes.
  if (is_constant && (!is_signed || (value.X_add_number >= 0) == value.X_unsigned)) {
    frag_append(leb128(value.X_add_number, is_signed).bytes());
  } else if (is_constant || value.X_op == as_operator::big) {
    emit_wide_leb128(wide_integer(value), is_signed);
  } else {
    // The length depends on a value not known yet, so the frag reserves the longest encoding and
    // carries the signedness as its subtype.
    frag_var(FT_LEB128, leb128::max_size, 0, is_signed, make_expr_symbol(value), 0, nullptr);
  }
}

/// Reads the ":count" that may follow a value.
int64_t parse_repeat_count() {
  if (!accept_char(':')) return 1;
  as_expression count;
  expression(count);
  if (count.X_op == as_operator::constant && count.X_add_number > 0) return count.X_add_number;
  as_warn(_("unresolvable or nonpositive repeat count; using 1"));
  return 1;
}

void emit_integer_list(int size, bool image_relative) {
  mips_emit_delays();
  if (is_it_end_of_statement()) return demand_empty_rest_of_line();
  // Rounds up to whole bytes and then to a power of two: 20 address bits would give 3 bytes, then
  // 4.
  if (size == 0) size = std::bit_ceil<unsigned>((quv_arch_bits_per_address(stdoutput) + 7) / 8);

  bool odd_count = false;
  do {
    as_expression value = parse_repeat_cons(size);
    if (image_relative) {
      if (value.X_op != as_operator::symbol) as_fatal(_("rva without symbol"));
      value.X_op = as_operator::symbol_rva;
    }
    emit_expr(value, size);
    odd_count = !odd_count;
  } while (accept_char(','));

  if (flag_mri && size == 1 && odd_count) mri_pending_align = true;
  demand_empty_rest_of_line();
}

// Digits fill the image from the most significant end, two to a byte, and underscores between them
// are ignored. Missing digits leave the tail zero: for a four-byte type, "3f8" gives 3f 80 00 00,
// which is reversed for a little-endian target.
std::optional<float_image> parse_hex_float(char type) {
  float_image image;
  image.size = contains("fFsS", type) ? 4 : contains("dDrR", type) ? 8 : 12;
  if (!contains(FLT_CHARS, type)) {
    as_bad(_("unknown floating type type '%c'"), type);
    return std::nullopt;
  }
  for (int digits = 0; hex_p(*input_line_pointer) || *input_line_pointer == '_';) {
    if (accept_char('_')) continue;
    if (digits == 2 * image.size) {
      as_warn(_("floating point constant too large"));
      return std::nullopt;
    }
    image.bytes[digits / 2] |= hex_value(*input_line_pointer++) << (digits % 2 == 0 ? 4 : 0);
    ++digits;
  }
  if (!target_big_endian) std::ranges::reverse(std::span(image.bytes).first(image.size));
  return image;
}

void emit_string(int character_size) {
  const bool names_source_file = listing && dwarf1.expects_file_name();
  const char *const start = input_line_pointer;
  for (;;) {
    if (character_size == 1) {
      // Copies a run of ordinary characters in one go. The quote, backslash or newline that stops
      // it is left to next_char_of_string.
      std::string_view rest(input_line_pointer, buffer_limit);
      frag_append(
          bytes_of(consume_while(rest, [](char c) { return c != '"' && c != '\\' && c != '\n'; })));
      input_line_pointer = buffer_limit - rest.size();
    }
    const std::optional<uint8_t> c = next_char_of_string();
    if (!c) break;
    emit_number(*c, character_size);
  }
  if (names_source_file && input_line_pointer > start) {
    // The name is the text as written between the quotes, with escapes not decoded; the pointer is
    // already past the closing quote, hence the minus one.
    dwarf1.see_file_name({start, input_line_pointer - 1});
  }
}

}  // namespace

void make_storable(as_expression &value) {
  if (value.X_op == as_operator::absent || value.X_op == as_operator::illegal) {
    as_warn(_("zero assumed for missing expression"));
    value.X_add_number = 0;
  } else if (value.X_op == as_operator::big && value.X_add_number <= 0) {
    // A positive X_add_number counts the pieces of a bignum; zero or less marks a floating-point
    // number.
    as_bad(_("floating point number invalid"));
    value.X_add_number = 0;
  } else if (value.X_op == as_operator::reg) {
    // X_add_number is kept, so the number it holds for the register is what gets stored.
    as_warn(_("register value used as expression"));
  } else {
    return;
  }
  value.X_op = as_operator::constant;
  value.X_unsigned = true;
}

void emit_expr(as_expression value, int size) {
  if (listing) dwarf1.see_value(value, size);
  // A true result means that the value needs no further storing.
  if (check_eh_frame(value, size)) return;

  if (now_seg == absolute_section) {
    if (value.X_op != as_operator::constant || value.X_add_number != 0) {
      // The absolute section has no contents, so only a zero can be "stored" there. The offset
      // moves on even after the error, which keeps later offsets in step.
      as_bad(_("attempt to store value in absolute section"));
    }
    abs_section_offset += size;
    return;
  }

  make_storable(value);
  if (value.X_op == as_operator::constant && size <= 8) {
    emit_constant(value.X_add_number, size);
  } else if (value.X_op == as_operator::constant || value.X_op == as_operator::big) {
    // Constants wider than eight bytes come here as well, to be extended by their sign.
    emit_wide(wide_integer(value), size);
  } else {
    emit_with_fixup(value, size);
  }
}

void emit_number(uint64_t value, int size) { md_number_to_chars(frag_more(size), value, size); }

void emit_uleb128(uint64_t value) { frag_append(leb128(value, false).bytes()); }

void emit_sleb128(int64_t value) { frag_append(leb128(value, true).bytes()); }

void emit_c_string(std::string_view text) { std::ranges::copy(text, frag_more(text.size() + 1)); }

as_expression parse_repeat_cons(int size) {
  as_expression value;
  expression(value);
  for (int64_t count = parse_repeat_count(); count > 1; --count) emit_expr(value, size);
  return value;
}

std::optional<float_image> parse_float_operand(char type) {
  // As for an integer, a missing number is zero, and said to be.
  if (is_it_end_of_statement() || *input_line_pointer == ',') {
    as_warn(_("zero assumed for missing expression"));
  }
  // Skips a prefix such as 0f or 0x; the digits or the colon follow it.
  if (input_line_pointer[0] == '0' && is_alpha(input_line_pointer[1])) input_line_pointer += 2;

  std::optional<float_image> image = accept_char(':') ? parse_hex_float(type) : md_atof(type);
  if (image && !image->error) return image;
  if (image) as_bad(_("bad floating literal: %s"), image->error);
  ignore_rest_of_line();
  return std::nullopt;
}

void cons(int size) { emit_integer_list(size, false); }

void s_rva(int size) { emit_integer_list(size, true); }

void float_cons(int type) {
  if (is_it_end_of_statement()) return demand_empty_rest_of_line();
  mips_emit_delays();
  do {
    const std::optional<float_image> image = parse_float_operand(static_cast<char>(type));
    // The rest of the statement has already been skipped, so it must not be checked again.
    if (!image) return;
    for (int64_t count = parse_repeat_count(); count > 0; --count) {
      frag_append(byte_span(image->bytes).first(image->size));
    }
  } while (accept_comma());
  demand_empty_rest_of_line();
}

void stringer(int width_and_terminator) {
  mips_emit_delays();
  if (now_seg == absolute_section) {
    as_bad(_("strings must be placed into a section"));
    return ignore_rest_of_line();
  }

  // The division drops the terminator flag: 8 and 9 both give one byte per character, 16 and 17
  // give two.
  const int character_size = width_and_terminator / 8;
  for (;;) {
    skip_blank();
    if (accept_char('"')) {
      emit_string(character_size);
      // Each quoted string gets its own zero: "a","b" becomes 61 00 62 00. A character given as
      // <nn> gets none.
      if (width_and_terminator & STRING_TERMINATED) emit_number(0, character_size);
    } else if (accept_char('<')) {
      emit_number(static_cast<uint8_t>(get_single_number()), character_size);
      if (!accept_char('>')) as_bad(_("expected <nn>"));
    } else if (!accept_char(',')) {
      return demand_empty_rest_of_line();
    }
  }
}

void s_leb128(int is_signed) {
  mips_emit_delays();
  do {
    as_expression value;
    expression(value);
    emit_leb128_expr(value, is_signed);
  } while (accept_char(','));
  demand_empty_rest_of_line();
}
