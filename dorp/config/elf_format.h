// What is specific to ELF in the assembler: the ELF side of symbols, the directives that select
// sections and describe symbols, and the last adjustments before the object is written.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct as_symbol;

// Fields of the ELF symbol. For a common symbol, the alignment is kept in the value field.

uint8_t elf_s_get_other(as_symbol *symbol);
void elf_s_set_other(as_symbol *symbol, uint8_t other);
uint64_t elf_s_get_size(as_symbol *symbol);
void elf_s_set_size(as_symbol *symbol, uint64_t size);
void elf_s_set_align(as_symbol *symbol, uint64_t alignment);
void elf_copy_symbol_attributes(as_symbol *destination, as_symbol *source);

/// Puts a file symbol at the head of the symbol table.
void elf_file_symbol(std::string_view name, bool is_appfile);

// Sections.

/// What a section directive asks for. Zero leaves the type or the attributes to the defaults.
struct elf_section_request {
  std::string name;
  uint32_t type = 0;
  uint64_t attributes = 0;
  int64_t entry_size = 0;
  std::optional<std::string> group = {};
  bool link_once = false;
  bool push = false;  ///< remember the current place for .popsection
};

void obj_elf_change_section(const elf_section_request &request);
/// Remembers the current place for .previous.
void obj_elf_section_change_hook();
/// Handles .section and, with a nonzero argument, .pushsection.
void obj_elf_section(int push);

// The steps of a run, in order.

void elf_pop_insert();
void elf_begin();
void elf_frob_file_before_adjust();
/// Completes a symbol for the symbol table. Returns false if it is better left out.
bool elf_frob_symbol(as_symbol *symbol);
void elf_frob_file();
