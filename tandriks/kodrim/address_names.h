// Writing addresses in a disassembly, with the symbols that they are at or near.
#pragma once

#include <string>

#include "tandriks/kodrim/dump.h"
#include "tandriks/kodrim/sorted_symbols.h"

class address_names {
public:
  explicit address_names(const dump_object &object);

  const sorted_symbols &symbols() const { return symbols_; }

  /// The symbol to name an address by, seen from `section`. In a relocatable file an address
  /// inside the section is never named after a symbol of another.
  const quv_symbol *find_symbol_for_address(quv_vma address, const quv_section *section,
                                            bool require_section) const;

  /// Hexadecimal digits: as few as will do, or all of the file's width.
  void append_value(std::string &text, quv_vma value, bool drop_zeroes = true) const;

  /// "VALUE <symbol+0xOFFSET>", or relative to the section when `symbol` is null.
  void append_with_symbol(std::string &text, quv_vma address, const quv_section *section,
                          const quv_symbol *symbol, bool drop_zeroes) const;

  /// An address as instructions show it. `reloc` is the relocation that applies to it, or null.
  void append_address(std::string &text, quv_vma address, const quv_section *section,
                      const arelent *reloc, bool require_section) const;

private:
  void append_file_offset(std::string &text, quv_vma address, const quv_section *section) const;

  const dump_object &object_;
  sorted_symbols symbols_;
  size_t digits_;
};
