// Fixups: bytes whose value depends on symbols.
//
// Once the symbols have their final values the writer stores what it can and turns the rest into
// relocations.

#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "dorp/expr/expression.h"
#include "quv/core/reloc.h"

struct frag;

struct fix {
  frag *fx_frag = nullptr;
  int64_t fx_where = 0;  ///< the offset of the bytes in the frag
  as_symbol *fx_add_symbol = nullptr;
  as_symbol *fx_subtract_symbol = nullptr;
  int64_t fx_offset = 0;      ///< the constant part of the value, which may be negative
  uint64_t fx_addnumber = 0;  ///< free for the back end, which keeps the addend here
  fix *fx_next = nullptr;
  const char *fx_file = nullptr;
  unsigned fx_line = 0;
  quv_reloc_code_real fx_reloc_code{};
  uint8_t fx_size = 0;
  bool fx_pcrel = false;
  bool fx_done = false;         ///< the value is in the bytes; no relocation is needed
  bool fx_no_overflow = false;  ///< the core does not check that the value fits `fx_size` bytes
  bool fx_signed = false;       ///< that check takes the field as signed
  bool fx_tcbit = false;        ///< free for the back end
  bool fx_reported = false;     ///< its value rests on a symbol already reported as wrong
  uint8_t fx_tcfield = 0;       ///< free for the back end
};

/// Adds a fixup of `size` bytes at offset `where` in the frag, to the current section.
fix *fix_new(frag *fragment, int64_t where, int size, as_symbol *symbol, int64_t offset, bool pcrel,
             quv_reloc_code_real code);
fix *fix_new_exp(frag *fragment, int64_t where, int size, const as_expression &value, bool pcrel,
                 quv_reloc_code_real code);

/// Whether the fixup must become a relocation whatever its value; the back end may add cases.
bool generic_force_reloc(const fix *fixup);

void number_to_chars_bigendian(uint8_t *bytes, uint64_t value, int size);
void number_to_chars_littleendian(uint8_t *bytes, uint64_t value, int size);

/// A relocation requested by .reloc, as it was written.
struct explicit_reloc {
  as_symbol *place;
  const reloc_howto_struct *howto;
  as_symbol *symbol;  ///< may be null
  int64_t addend;
  source_position origin;
};

/// In the order of the source.
inline std::vector<explicit_reloc> reloc_list;

void write_print_statistics(std::FILE *stream);
