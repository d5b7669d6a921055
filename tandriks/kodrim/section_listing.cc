/*
 * Prints the disassembly of one section by cutting the requested range at its symbols and listing
 * each block as instructions, rows of data or skipped zeroes. The decoder does not write to the
 * output: its callbacks collect text in a string, which is printed once the raw bytes are known.
 * Relocations are a queue in address order, used up as the listing moves past them. The decoder
 * state in the context is shared between sections, so each listing fills in its own section,
 * contents and callbacks before anything is decoded.
 */
#include "tandriks/kodrim/section_listing.h"

#include <algorithm>
#include <array>
#include <bit>

#include "tandriks/common/symbol_names.h"

namespace {

constexpr size_t instruction_line_octets = 4;
constexpr size_t data_line_octets = 16;
constexpr size_t zero_run_alignment = 4;
constexpr size_t word_digits = 2 * sizeof(uint32_t);
constexpr size_t address_digits = 2 * sizeof(quv_vma);

/// Writes the eight hexadecimal digits of a 32-bit word, all worked out at once: each nibble is
/// spread to an octet of its own, and the octets above 9 are moved on to the letters.
void store_digits(char *to, uint32_t word) {
  constexpr uint64_t each_octet = 0x0101010101010101;
  uint64_t nibbles = word;
  // Each step doubles the gaps between the digits: 0x1234abcd becomes 0x000012340000abcd, then
  // 0x0012003400ab00cd, then 0x010203040a0b0c0d.
  nibbles = (nibbles | nibbles << 16) & 0x0000ffff0000ffff;
  nibbles = (nibbles | nibbles << 8) & 0x00ff00ff00ff00ff;
  nibbles = (nibbles | nibbles << 4) & 0x0f * each_octet;
  // Adding 6 carries into the fifth bit just for digits from 10 up: 9 + 6 is 15, 10 + 6 is 16. The
  // largest sum is 21, so nothing spills into the next octet. The result has a 1 in each octet
  // that needs a letter.
  const uint64_t letters = ((nibbles + 6 * each_octet) >> 4) & each_octet;
  // The factor is 97 - 48 - 10 = 39, so a digit of 10 becomes 10 + 48 + 39 = 97, which is 'a'.
  const uint64_t text = nibbles + '0' * each_octet + ('a' - '0' - 10) * letters;
  // The first digit sits in the highest octet, so it must be stored big-endian to come first in
  // the text.
  store<uint64_t>(reinterpret_cast<uint8_t *>(to), text, byte_order::big);
}

// The function flag wins over the others, so a symbol marked as both function and object is still
// disassembled.
bool starts_data(const quv_symbol *symbol) {
  return !(symbol->flags & QSF_FUNCTION) &&
         ((symbol->flags & QSF_OBJECT) || is_compiler_mark(symbol));
}

/// The digits of line addresses: enough for the section's end and a blank, in steps of four.
size_t address_column_width(const quv *file, const quv_section *section) {
  const std::string end = quv_sprintf_vma(file, section->vma + section->size);
  // For an end that is all zeroes the search finds nothing, and `min` turns that into the full
  // length.
  const size_t zeroes = std::min(end.find_first_not_of('0'), end.size());
  // No leading zero means that the full width is needed, and this return also keeps `zeroes - 1`
  // from wrapping. An all-zero end with a nonzero start means that the address wrapped past the
  // top, so the full width is kept there too.
  if (zeroes == 0 || (zeroes == end.size() && section->vma != 0)) return end.size();
  // With 16 digits, an end of 0x401234 has 10 leading zeroes; 9 rounds down to 8, leaving a column
  // of 8. An end of 0x12345678 has 8 zeroes, 7 rounds down to 4, and the column is 12 wide.
  return end.size() - align_down(zeroes - 1, 4);
}

// Lists one section. It installs callbacks that hold `this` in the shared decoder state, so they
// may be called only while this object lives.
class section_listing {
public:
  section_listing(listing_context &context, quv_section *section, byte_span contents,
                  listed_relocations relocations)
      : context_(context), settings_(context.object.settings), out_(context.object.out),
        info_(context.info), section_(section), contents_(contents), relocations_(relocations),
        address_width_(address_column_width(context.object.file, section)),
        shows_raw_bytes_(settings_.show_raw_insn.value_or(!settings_.prefix_addresses)) {
    info_.code_bytes = contents;
    info_.code_bytes_address = section->vma;
    info_.current_section = section;
    info_.print_func = [this](std::string_view text) { text_ += text; };
    info_.print_address_fn = [this](quv_vma address, disassemble_info &) {
      context_.names.append_address(text_, address, section_, attached_, false);
    };
    // The lookup may answer a symbol that lies elsewhere, so its value is compared to accept just
    // one exactly at the address.
    info_.symbol_at_fn = [this](quv_vma address, disassemble_info &) {
      const quv_symbol *symbol = context_.names.find_symbol_for_address(address, section_, false);
      return symbol != nullptr && quv_asymbol_value(symbol) == address;
    };
  }

  // Walks the range block by block. `place` is the symbol that governs the current offset or, if
  // that one lies further on, the symbol that will end the block.
  void list(offset_range range) {
    // Drops the relocations before the range. The binary search relies on their being in address
    // order.
    const auto first = std::ranges::lower_bound(
        relocations_.pending, relocations_.base + range.start, {}, &arelent::address);
    relocations_.pending = {first, relocations_.pending.end()};
    out_.printf(_("\nDisassembly of section %s:\n"), section_->name);

    const sorted_symbols &symbols = context_.names.symbols();
    std::optional<size_t> place = symbols.find(section_->vma + range.start, section_, true);
    for (quv_vma offset = range.start; offset < range.stop;) {
      const quv_vma address = section_->vma + offset;
      const quv_symbol *symbol = place ? symbols.at(*place) : nullptr;
      // The symbol found may lie beyond the address, as when the range starts before the first
      // symbol. The block then has no symbol of its own and is decoded as instructions.
      const bool is_reached = symbol != nullptr && quv_asymbol_value(symbol) <= address;
      info_.symbols_here = is_reached ? symbols.run_from(*place, address) : quv_symbol_table();
      info_.sorted_table_pos = is_reached ? static_cast<long>(*place) : -1;
      if (!settings_.prefix_addresses) print_label(address, symbol);

      // Moves on only from a symbol that has been reached; one still ahead stays in place to mark
      // the end of this block.
      if (is_reached) place = symbols.next_in_section(*place);
      quv_vma end = place ? symbols.at(*place)->value : range.stop;
      // The second test covers a next symbol that is not past `offset`. Without it the block would
      // be empty and the loop would not advance.
      if (end > range.stop || end <= offset) end = range.stop;
      list_block({offset, end}, !settings_.disassemble_all && is_reached && starts_data(symbol));
      offset = end;
    }
  }

private:
  void print_label(quv_vma address, const quv_symbol *symbol) {
    text_.clear();
    context_.names.append_with_symbol(text_, address, section_, symbol, false);
    out_.put('\n').put(text_).put(":\n");
  }

  void list_block(offset_range block, bool is_data) {
    line_octets_ = is_data ? data_line_octets : instruction_line_octets;
    if (settings_.insn_width != 0) line_octets_ = settings_.insn_width;
    // Forgets the last instruction of the block before, so that its delay slots do not keep zeroes
    // at the start of this one from being skipped.
    info_.result_valid = false;
    // With 1, the first instruction of a block is matched with a relocation exactly at its offset
    // and not with one further on.
    previous_length_ = 1;
    for (quv_vma offset = block.start; offset < block.stop; offset += previous_length_) {
      size_t length = skip_zeroes(offset, block.stop);
      const bool has_line = length == 0;
      if (has_line) length = print_line(offset, block.stop, is_data);
      // Nothing could be decoded, so the rest of this block is given up; `list` goes on with the
      // next one.
      if (length == 0) return;
      if (has_line && !settings_.wide_output) out_.put('\n');
      // In the wide form the first relocation continues the instruction's line and brings its own
      // line end, so a line end is added below only when none was printed. In the narrow form the
      // line has already been ended.
      const bool printed = print_relocations_below(offset + length);
      if (has_line && settings_.wide_output && !printed) out_.put('\n');
      previous_length_ = length;
    }
  }

  /// Stands in for a run of zero octets, if one worth skipping starts here, and answers its length.
  size_t skip_zeroes(quv_vma offset, quv_vma stop) {
    // Zeroes in a delay slot belong to the instruction before them and are decoded, however long
    // the run.
    const bool in_delay_slot = info_.result_valid && info_.result_delay_slots != 0;
    if (contents_[offset] != 0 || settings_.disassemble_zeroes || in_delay_slot) return 0;
    quv_vma end = offset;
    while (end < stop && contents_[end] == 0) ++end;
    size_t length = end - offset;
    // A short run is decoded when more code follows. At the block's end a very short one is taken
    // as padding instead. With limits of 8 and 3, a run of 5 is decoded in either place, while a
    // run of 2 is skipped at the end and decoded elsewhere.
    if (length < info_.zero_run_min && (end < stop || length >= info_.zero_run_min_at_end))
      return 0;
    // Zeroes left over may be the start of the next instruction: of a run of 10, 8 are skipped and
    // 2 are left to be decoded. A run that reaches the end is skipped whole.
    if (end < stop) length = align_down(length, zero_run_alignment);

    if (settings_.display_file_offsets && end < stop) {
      out_.printf("\t... (skipping %d zeroes, resuming at file offset: 0x%lx)\n",
                  static_cast<int>(length), section_->filepos + offset + length);
    } else {
      out_.put("\t...\n");
    }
    return length;
  }

  /// Prints a line but for its end and answers the octets it covers; 0 when they cannot be read.
  size_t print_line(quv_vma offset, quv_vma stop, bool is_data) {
    if (settings_.with_line_numbers || settings_.with_source_code) {
      context_.sources.show_line(section_, offset);
    }
    if (settings_.prefix_addresses) {
      text_.clear();
      context_.names.append_address(text_, section_->vma + offset, section_, nullptr, true);
      out_.put(text_).put(' ');
    } else {
      print_line_address(offset);
    }

    text_.clear();
    const size_t length = is_data ? decode_data(offset, stop) : decode_instruction(offset);
    if (length == 0) {
      // The decoder may have left a message about the failure; it is printed as the rest of this
      // line.
      if (!text_.empty()) out_.put(text_).put('\n');
      return 0;
    }
    if (!shows_raw_bytes_) {
      out_.put(text_);
      return length;
    }

    // The decoder may claim more octets than the section has left, so the span is cut to what is
    // there.
    const byte_span bytes = contents_.subspan(offset, std::min(length, contents_.size() - offset));
    const bool on_one_line = settings_.prefix_addresses || settings_.wide_output;
    size_t shown = on_one_line ? bytes.size() : std::min(bytes.size(), line_octets_);
    print_raw_bytes(bytes.first(shown), line_octets_);
    out_.put(is_data ? "    " : "\t").put(text_);
    // The decoded text follows the first row, and the remaining bytes go below it. With 4 octets a
    // line, a 10-octet instruction takes rows of 4, 4 and 2.
    for (; shown < bytes.size(); shown += line_octets_) {
      out_.put('\n');
      print_line_address(offset + shown);
      // No padding is asked for, since no text follows the bytes on these rows.
      print_raw_bytes(bytes.subspan(shown, std::min(bytes.size() - shown, line_octets_)), 0);
    }
    return length;
  }

  /// The address's last digits, as wide as the column, with blanks for its leading zeroes.
  void print_line_address(quv_vma offset) {
    const quv_vma address = (section_->vma + offset) & low_bits_mask(address_width_ * 4);
    std::array<char, address_digits + 2> field;
    // The upper eight digits are filled in only when the column reaches into them; otherwise that
    // part of the field is not read.
    if (address_width_ > word_digits) store_digits(field.data(), address >> 32);
    store_digits(field.data() + word_digits, address);
    field[address_digits] = ':';
    field[address_digits + 1] = '\t';
    char *const start = field.data() + address_digits - address_width_;
    // Counts the significant digits, rounding up: 0x401 has 11 bits and so 3 digits. Address 0 has
    // no bits, and the minimum of 1 keeps a "0" on the line.
    const size_t digits = std::max<size_t>((std::bit_width(address) + 3) / 4, 1);
    std::fill(start, field.data() + address_digits - digits, ' ');
    out_.put({start, address_width_ + 2});
  }

  size_t decode_data(quv_vma offset, quv_vma stop) {
    for (const quv_byte octet : contents_.subspan(offset, std::min(line_octets_, stop - offset))) {
      text_ += is_print(octet) ? octet : '.';
    }
    // One character was added for each octet to an empty string, so its size is also the number of
    // octets covered.
    return text_.size();
  }

  size_t decode_instruction(quv_vma offset) {
    // Set before decoding because the address callback reads it while the instruction is being
    // printed.
    attached_ = info_.wants_relocations ? relocation_for(offset) : nullptr;
    info_.line_octets = 0;
    info_.group_octets = 0;
    info_.option_bits = (settings_.disassemble_all ? OPT_DATA_AS_CODE : 0) |
                        (settings_.machine ? OPT_MACHINE_FROM_USER : 0) |
                        (attached_ != nullptr ? OPT_RELOC_ATTACHED : 0);
    const int length = context_.print_insn(section_->vma + offset, info_);
    // A width chosen by the user wins over the decoder's wish. A wish, once taken, lasts until
    // another one or the end of the block.
    if (settings_.insn_width == 0 && info_.line_octets != 0) line_octets_ = info_.line_octets;
    return std::max(length, 0);
  }

  /// The relocation that probably belongs to the instruction here, whose length is not yet known.
  const arelent *relocation_for(quv_vma offset) const {
    if (relocations_.pending.empty() || (context_.object.file->flags & (EXEC_P | DYNAMIC))) {
      return nullptr;
    }
    const arelent *next = relocations_.pending.front();
    // Uses the previous instruction's length as a guess for this one: after a 4-octet instruction,
    // a relocation 2 octets in matches and one 4 octets in does not. The subtraction is unsigned,
    // so a relocation behind the offset gives a huge distance and does not match.
    return next->address - (relocations_.base + offset) < previous_length_ ? next : nullptr;
  }

  /// Prints the bytes in the printer's groups, padded to the room that `columns` octets take.
  void print_raw_bytes(byte_span bytes, size_t columns) {
    const size_t group_size = std::max(info_.group_octets, 1);
    const byte_order order =
        info_.group_byte_order == QUV_ENDIAN_LITTLE ? byte_order::little : byte_order::big;
    // Runs on past the bytes to fill the asked columns with blanks. In groups of one, 3 bytes in 4
    // columns print three groups and three blanks, so the decoded text stays aligned.
    for (size_t start = 0; start < std::max(bytes.size(), columns); start += group_size) {
      const size_t count = start < bytes.size() ? std::min(group_size, bytes.size() - start) : 0;
      if (count != 0) print_group(bytes.subspan(start, count), order);
      if (count < group_size) out_.repeat(' ', 2 * (group_size - count));
      out_.put(' ');
    }
  }

  /// A group of octets as the number that they make, in as many digits as they take.
  void print_group(byte_span group, byte_order order) {
    if (group.size() == sizeof(uint32_t)) {
      std::array<char, word_digits> digits;
      store_digits(digits.data(), load<uint32_t>(group.data(), order));
      out_.put({digits.data(), digits.size()});
      return;
    }
    // Of more than eight octets, only the low ones are shown, and zeroes stand for the others.
    out_.hex(load_unsigned(group, order), 2 * group.size());
  }

  /// Uses up the relocations before `offset`, and answers whether it printed any.
  bool print_relocations_below(quv_vma offset) {
    // A reference, so what is taken off here stays off for later lines and blocks.
    std::span<arelent *const> &pending = relocations_.pending;
    bool printed = false;
    for (; !pending.empty() && pending.front()->address < relocations_.base + offset;
         pending = pending.subspan(1)) {
      // Relocations are taken off the queue even when none are to be shown, because
      // `relocation_for` looks at its front.
      printed = settings_.dump_reloc_info || settings_.dump_dynamic_reloc_info;
      if (printed) print_relocation(pending.front());
    }
    return printed;
  }

  void print_relocation(const arelent *reloc) {
    text_ = settings_.wide_output ? "\t" : "\t\t\t";
    // Turns the relocation's address into one in the section. With a base of 0 this adds the
    // section's address; with a base equal to it, the address comes out unchanged.
    context_.names.append_value(text_, section_->vma - relocations_.base + reloc->address);
    text_ += ": ";
    if (reloc->howto == nullptr) {
      text_ += "*unknown*";
    } else if (reloc->howto->name != nullptr) {
      text_ += reloc->howto->name;
    } else {
      text_ += std::to_string(reloc->howto->type);
    }
    text_ += '\t';

    const quv_symbol *symbol = reloc->sym_ptr_ptr != nullptr ? *reloc->sym_ptr_ptr : nullptr;
    if (symbol != nullptr && symbol->name != nullptr && *symbol->name != '\0') {
      context_.object.append_symbol_name(text_, symbol);
    } else {
      text_ +=
          symbol != nullptr && *symbol->section->name != '\0' ? symbol->section->name : "*unknown*";
    }
    if (reloc->addend != 0) {
      text_ += "+0x";
      context_.names.append_value(text_, reloc->addend);
    }
    out_.put(text_).put('\n');
  }

  // Members are initialised in this order, and `shows_raw_bytes_` reads `settings_`, so it has to
  // stay below it.
  listing_context &context_;
  const dump_settings &settings_;
  output_buffer &out_;
  disassemble_info &info_;
  quv_section *section_;
  byte_span contents_;
  listed_relocations relocations_;
  size_t address_width_;
  bool shows_raw_bytes_;

  size_t line_octets_ = 0;
  size_t previous_length_ = 0;
  const arelent *attached_ = nullptr;
  std::string text_;  ///< An instruction is decoded before its raw bytes can be printed.
};

}  // namespace

void list_section(listing_context &context, quv_section *section, byte_span contents,
                  offset_range range, listed_relocations relocations) {
  section_listing(context, section, contents, relocations).list(range);
}
