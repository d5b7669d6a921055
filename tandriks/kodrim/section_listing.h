// The disassembly of one section: blocks between symbols, each a label and a line for every
// instruction or row of data, with the relocations that fall on them.
#pragma once

#include "opcodes/disassemble.h"
#include "tandriks/kodrim/address_names.h"
#include "tandriks/kodrim/source_lines.h"

/// What the listings of one file's sections share.
struct listing_context {
  const dump_object &object;
  print_insn_fn print_insn;
  disassemble_info info;
  address_names names;
  source_lines sources;
};

/// Relocations in address order. A relocation's address less `base` is its offset in the section.
struct listed_relocations {
  std::span<arelent *const> pending;
  quv_vma base = 0;
};

void list_section(listing_context &context, quv_section *section, byte_span contents,
                  offset_range range, listed_relocations relocations);
