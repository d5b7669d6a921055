/*
 * Builds the text for an address in a listing: the hexadecimal value, a symbol or section name in
 * angle brackets with the distance from it, and the file offset if the settings ask for one.
 * append_address takes its symbol from the relocation or from find_symbol_for_address, then hands
 * over to append_with_symbol, which writes its numbers through append_value. All of them append to
 * the caller's string and change nothing in the object. The dump_object is held by reference, so
 * it must outlive this one.
 */
#include "tandriks/kodrim/address_names.h"

#include <charconv>

// Dynamic symbols stand in only when the static table is empty; the two are not merged.
address_names::address_names(const dump_object &object)
    : object_(object),
      symbols_(object.syms.empty() ? object.dynsyms : object.syms, object.synthsyms),
      digits_(quv_vma_digits(object.file)) {}

const quv_symbol *address_names::find_symbol_for_address(quv_vma address,
                                                         const quv_section *section,
                                                         bool require_section) const {
  // Comparing the distance with the size avoids computing vma + size, which could overflow for a
  // section at the top of the address space. The first test keeps the subtraction from wrapping.
  const bool is_inside = address >= section->vma && address - section->vma < section->size;
  // Sections of a relocatable file commonly all start at address zero, so the address alone cannot
  // tell their symbols apart.
  const std::optional<size_t> place = symbols_.find(
      address, section, require_section || ((object_.file->flags & HAS_RELOC) && is_inside));
  return place ? symbols_.at(*place) : nullptr;
}

void address_names::append_value(std::string &text, quv_vma value, bool drop_zeroes) const {
  char digits[16];
  // The mask cuts a sign-extended value to the file's width: with 8 digits, 0xffffffff80001000 is
  // written as 80001000. It also keeps the padding count below from going negative.
  char *end = std::to_chars(digits, std::end(digits), value & low_bits_mask(digits_ * 4), 16).ptr;
  if (!drop_zeroes) text.append(digits_ - (end - digits), '0');
  text.append(digits, end - digits);
}

void address_names::append_file_offset(std::string &text, quv_vma address,
                                       const quv_section *section) const {
  if (!object_.settings.display_file_offsets) return;
  string_appendf(text, _(" (File Offset: 0x%lx)"), section->filepos + (address - section->vma));
}

void address_names::append_with_symbol(std::string &text, quv_vma address,
                                       const quv_section *section, const quv_symbol *symbol,
                                       bool drop_zeroes) const {
  append_value(text, address, drop_zeroes);
  text += " <";
  if (symbol != nullptr) {
    object_.append_symbol_name(text, symbol);
  } else {
    text += section->name;
  }
  // The distance is unsigned, so the smaller address is taken from the larger and the sign is
  // written apart. With a symbol at 0x1000, 0x1010 gives +0x10 and 0xff0 gives -0x10.
  const quv_vma base = symbol != nullptr ? quv_asymbol_value(symbol) : section->vma;
  if (address != base) {
    text += address < base ? "-0x" : "+0x";
    append_value(text, address < base ? base - address : address - base);
  }
  text += '>';
  append_file_offset(text, address, section);
}

void address_names::append_address(std::string &text, quv_vma address, const quv_section *section,
                                   const arelent *reloc, bool require_section) const {
  const bool drop_zeroes = !object_.settings.prefix_addresses;
  if (symbols_.all().empty()) {
    text += "0x";
    append_value(text, address, drop_zeroes);
    append_file_offset(text, address, section);
    return;
  }
  const quv_symbol *symbol = reloc != nullptr ? *reloc->sym_ptr_ptr : nullptr;
  // With a relocation the address acts as an offset from its symbol: 0x8 against a symbol at 0x100
  // becomes 0x108.
  if (symbol != nullptr) address += quv_asymbol_value(symbol);
  // An undefined symbol has no place in this file to search for, so its own name is kept. For a
  // defined one the sum is looked up again, and may be named after another symbol.
  if (symbol == nullptr || !quv_is_und_section(symbol->section)) {
    symbol = find_symbol_for_address(address, section, require_section);
  }
  append_with_symbol(text, address, section, symbol, drop_zeroes);
}
