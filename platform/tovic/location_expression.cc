/*
 * Turns assembler directives into numbers, then into items, and the items into operations from
 * which registers and places are read. `read_list_entry` starts from an expression's length line
 * and gets the items from `expression_items`; `registers_read` and `piece_places` run an
 * `operation_reader` over such items and fetch operands through `leb_operand`. An operation refers
 * to its items by index, so it has to be used with the same vector it was read from. Operand texts
 * and labels are views into the lines, which must outlive them. Text that does not fit gives an
 * empty optional.
 */
#include "platform/tovic/location_expression.h"

#include "pallum/byte_reader.h"
#include "pallum/text.h"

#include <algorithm>

std::optional<unsigned> number_in(std::string_view text) {
  text = trim(text);
  // Takes "0x1f" as 31 and "12" as 12. Text left over after the digits, as in a difference of
  // labels, or a value above 32 bits gives nothing.
  std::optional<uint64_t> value =
      consume(text, "0x") ? consume_number(text, 16) : consume_number(text);
  if (!value || !trim(text).empty() || *value > 0xffffffffu) return std::nullopt;
  return static_cast<unsigned>(*value);
}

std::optional<unsigned> data_value(const assembly_line &line) {
  if (line.kind != line_kind::directive || (line.word != ".byte" && line.word != ".4byte"))
    return std::nullopt;
  return number_in(line.operands);
}

std::optional<std::vector<expression_item>>
expression_items(std::span<const std::string_view> lines, size_t index, unsigned length) {
  std::vector<expression_item> items;
  unsigned total = 0;
  for (size_t i = index + 1; total < length && i < lines.size(); ++i) {
    assembly_line line = read_assembly_line(lines[i]);
    if (line.kind == line_kind::directive && (line.word == ".ascii" || line.word == ".asciz")) {
      std::optional<std::vector<unsigned>> bytes = string_bytes(line.operands);
      if (!bytes) return std::nullopt;
      if (line.word == ".asciz") bytes->push_back(0);
      // Each byte of a string becomes an item of its own, all with the same line, so that the
      // reader sees no difference from a row of `.byte` directives.
      for (unsigned byte : *bytes) items.push_back({i, 1, byte});
      total += static_cast<unsigned>(bytes->size());
      continue;
    }
    const unsigned size = line.kind == line_kind::directive ? directive_size(line.word) : 0;
    if (size == 0) return std::nullopt;
    // A wider directive keeps its operand as text and has no `byte`, which is how the reader tells
    // an address from a number.
    items.push_back({i, size, size == 1 ? number_in(line.operands) : std::nullopt, line.operands});
    if (size == 1 && !items.back().byte) return std::nullopt;
    total += size;
  }
  // The directives must end exactly at the length: a `.byte` and a `.4byte` give 5 bytes, so a
  // length of 3 is refused.
  if (total != length) return std::nullopt;
  return items;
}

std::optional<unsigned> leb_value(const assembly_line &line) {
  if (line.kind == line_kind::directive && line.word == ".byte") {
    std::optional<unsigned> value = number_in(line.operands);
    // From 0x80 on, the high bit says that more bytes follow, so a lone `.byte` cannot be the
    // whole number.
    return value && *value < 0x80 ? value : std::nullopt;
  }
  if (line.kind != line_kind::directive || (line.word != ".ascii" && line.word != ".asciz"))
    return std::nullopt;
  std::optional<std::vector<unsigned>> bytes = string_bytes(line.operands);
  if (!bytes) return std::nullopt;
  if (line.word == ".asciz") bytes->push_back(0);
  uint64_t value = 0;
  // Five groups of 7 bits are enough for 32 bits. The bytes 0x80 0x01 give 0 + (1 << 7) = 128.
  for (size_t i = 0; i < bytes->size() && i < 5; ++i) {
    value |= uint64_t((*bytes)[i] & 0x7f) << (7 * i);
    // The byte without the high bit must be the last of the string. The zero that `.asciz` adds
    // counts, so 0x85 written that way reads as 0x85 0x00, which is 5.
    if (!((*bytes)[i] & 0x80))
      return i + 1 == bytes->size() && value <= 0xffffffffu ? std::optional(unsigned(value))
                                                            : std::nullopt;
  }
  return std::nullopt;
}

unsigned directive_size(std::string_view word) {
  return word == ".byte"    ? 1
         : word == ".2byte" ? 2
         : word == ".4byte" ? 4
         : word == ".8byte" ? 8
                            : 0;
}

bool is_constant(unsigned code) {
  return (code >= op_lit0 && code < op_lit0 + 32) || (code >= op_const1u && code <= op_consts);
}

bool is_register(unsigned code) {
  return (code >= op_reg0 && code < op_reg0 + register_count) || code == op_regx;
}

bool is_address_base(unsigned code) {
  return code == op_addr || code == op_fbreg || code == op_bregx ||
         (code >= op_breg0 && code < op_breg0 + register_count);
}

bool names_a_place(std::span<const operation> operations) {
  std::vector<unsigned> codes;
  for (const operation &op : operations)
    if (op.code != op_nop) codes.push_back(op.code);
  // A piece with no operations, or with nothing but `op_nop`, passes as a place.
  if (codes.empty()) return true;
  if (is_register(codes[0])) return codes.size() == 1;
  if (!is_address_base(codes[0])) return false;
  for (size_t i = 1; i < codes.size(); ++i) {
    if (codes[i] == op_plus_uconst || codes[i] == op_deref) continue;
    // A constant is accepted only with the addition or subtraction right behind it, and both are
    // stepped over together. So `op_breg0`, `op_lit0`, `op_plus`, `op_deref` is a place, while
    // `op_breg0`, `op_lit0` alone is not.
    if (is_constant(codes[i]) && i + 1 < codes.size() &&
        (codes[i + 1] == op_plus || codes[i + 1] == op_minus)) {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

namespace {

std::vector<uint8_t> operation_bytes(const std::vector<expression_item> &items,
                                     const operation &op) {
  std::vector<uint8_t> bytes;
  for (size_t i = op.first; i < op.end; ++i) bytes.push_back(uint8_t(items[i].byte.value_or(0)));
  return bytes;
}

}  // namespace

int64_t leb_operand(const std::vector<expression_item> &items, const operation &op,
                    bool is_signed) {
  const std::vector<uint8_t> bytes = operation_bytes(items, op);
  // The first byte is the operation's own code, so reading starts at 1. For `op_bregx`, which has
  // two numbers, this gives the first, the register.
  byte_reader in(bytes, byte_order::little, 1);
  return is_signed ? in.sleb128() : static_cast<int64_t>(in.uleb128());
}

std::optional<unsigned> register_named(const std::vector<expression_item> &items,
                                       std::span<const operation> location) {
  if (location.size() != 1) return std::nullopt;
  if (location[0].code >= op_reg0 && location[0].code < op_reg0 + register_count)
    return location[0].code - op_reg0;
  // This number is not held below `register_count`, so a caller that indexes by it has to check
  // it.
  if (location[0].code == op_regx) return unsigned(leb_operand(items, location[0], false));
  return std::nullopt;
}

std::optional<std::vector<unsigned>> registers_read(const std::vector<expression_item> &items) {
  std::vector<unsigned> registers;
  // The reader begins at the first item, so going on past a place where it stopped means dropping
  // the items already read from a copy.
  std::vector<expression_item> rest = items;
  while (!rest.empty()) {
    const std::optional<decoded_expression> decoded = operation_reader(rest).read();
    if (!decoded) return std::nullopt;
    for (const operation &op : decoded->operations) {
      if (op.code >= op_reg0 && op.code < op_reg0 + register_count)
        registers.push_back(op.code - op_reg0);
      else if (op.code >= op_breg0 && op.code < op_breg0 + register_count)
        registers.push_back(op.code - op_breg0);
      else if (op.code == op_regx || op.code == op_bregx)
        registers.push_back(unsigned(leb_operand(rest, op, false)));
    }
    if (!decoded->beyond) break;
    // The end of the last operation is the index of the item where reading stopped. If nothing was
    // read before the stop, that is item 0.
    size_t next = decoded->operations.empty() ? 0 : decoded->operations.back().end;
    const unsigned last = decoded->operations.empty() ? 0 : decoded->operations.back().code;
    // After an entry value the items are cut there and read afresh in the next round. Otherwise
    // the stop must be at `op_stack_value`, which has no operands and can be skipped by one item.
    // Either way at least one item goes, so the loop ends.
    if (last != op_entry_value && last != op_gnu_entry_value) {
      if (next >= rest.size() || rest[next].byte != op_stack_value) return std::nullopt;
      ++next;
    }
    rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(next));
  }
  return registers;
}

std::optional<std::vector<piece_place>> piece_places(const std::vector<expression_item> &items) {
  std::optional<decoded_expression> decoded = operation_reader(items).read();
  if (!decoded || decoded->beyond || decoded->operations.empty()) return std::nullopt;
  std::vector<piece_place> places;
  for (std::span<const operation> rest = decoded->operations; !rest.empty();) {
    // Without an `op_piece` this runs to the end, and the whole location is taken as one piece.
    size_t piece = 0;
    while (piece < rest.size() && rest[piece].code != op_piece) ++piece;
    const std::span<const operation> location = rest.first(piece);
    if (std::optional<unsigned> named = register_named(items, location)) {
      places.push_back({.named = named});
    } else if (location.size() == 1 && location[0].code == op_breg0 + 29) {
      // The offset from register 29 is signed, as a stack word may be given below the register's
      // value.
      places.push_back({.word = leb_operand(items, location[0], true)});
    } else {
      return std::nullopt;
    }
    // Skips the `op_piece` as well; the bound keeps a last location that has none from running
    // past the end.
    rest = rest.subspan(std::min(piece + 1, rest.size()));
  }
  return places;
}

std::optional<list_entry_text> read_list_entry(std::span<const std::string_view> lines,
                                               size_t index, const assembly_line &length_line) {
  if (index < 2) return std::nullopt;
  list_entry_text entry{.start = read_assembly_line(lines[index - 2]),
                        .end = read_assembly_line(lines[index - 1])};
  auto is_address = [](const assembly_line &line) {
    return line.word == ".4byte" || line.word == ".8byte";
  };
  const std::optional<unsigned> length = number_in(length_line.operands);
  // The two addresses are taken by position alone, so their directives are checked before the
  // expression is read.
  if (!is_address(entry.start) || !is_address(entry.end) || !length || *length == 0)
    return std::nullopt;
  // Of "A-B" only "A" is kept. Without a minus, `find` gives `npos` and the whole operand is the
  // label.
  entry.start_label = label_name(entry.start.operands.substr(0, entry.start.operands.find('-')));
  entry.end_label = label_name(entry.end.operands.substr(0, entry.end.operands.find('-')));
  std::optional<std::vector<expression_item>> items = expression_items(lines, index, *length);
  if (!items) return std::nullopt;
  entry.items = std::move(*items);
  return entry;
}

std::string address_with_label(const assembly_line &address, std::string_view label) {
  const size_t minus = address.operands.find('-');
  // Keeps the text from the minus on: ".4byte A-B" with the label "C" becomes ".4byte C-B".
  return concat("\t", address.word, "\t", label,
                minus == std::string_view::npos ? "" : address.operands.substr(minus), "\n");
}
