#include "dorp/emit/fix.h"

#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/source.h"
#include "dorp/notes.h"
#include "pallum/bytes.h"

namespace {

int fixup_count = 0;

void append_to_current_section(fix *fixup) {
  const auto append = [fixup](fix *&root, fix *&tail) {
    (tail ? tail->fx_next : root) = fixup;
    tail = fixup;
  };
  segment_info &info = *seg_info(now_seg);
  if (info.si_first_frag) {
    append(info.si_fix_root, info.si_fix_tail);
  } else {
    append(frchain_now->frch_fixups.root, frchain_now->frch_fixups.tail);
  }
}

}  // namespace

fix *fix_new(frag *fragment, int64_t where, int size, as_symbol *symbol, int64_t offset, bool pcrel,
             quv_reloc_code_real code) {
  if (size > UINT8_MAX) {
    as_bad(_("field fx_size too small to hold %d"), size);
    AS_ABORT();
  }
  const source_position origin = as_where();
  fix *fixup = notes.make<fix>(fix{.fx_frag = fragment,
                                   .fx_where = where,
                                   .fx_add_symbol = symbol,
                                   .fx_offset = offset,
                                   .fx_file = origin.file,
                                   .fx_line = origin.line,
                                   .fx_reloc_code = code,
                                   .fx_size = static_cast<uint8_t>(size),
                                   .fx_pcrel = pcrel});
  ++fixup_count;
  append_to_current_section(fixup);
  return fixup;
}

fix *fix_new_exp(frag *fragment, int64_t where, int size, const as_expression &value, bool pcrel,
                 quv_reloc_code_real code) {
  const auto make = [&](as_symbol *added, as_symbol *subtracted, int64_t offset) {
    fix *fixup = fix_new(fragment, where, size, added, offset, pcrel, code);
    fixup->fx_subtract_symbol = subtracted;
    return fixup;
  };
  switch (value.X_op) {
  case as_operator::reg: as_bad(_("register value used as expression")); [[fallthrough]];
  case as_operator::absent: return make(nullptr, nullptr, 0);
  case as_operator::constant: return make(nullptr, nullptr, value.X_add_number);
  case as_operator::symbol: return make(value.X_add_symbol, nullptr, value.X_add_number);
  case as_operator::subtract:
    return make(value.X_add_symbol, value.X_op_symbol, value.X_add_number);
  case as_operator::uminus: return make(nullptr, value.X_add_symbol, value.X_add_number);
  default: return make(make_expr_symbol(value), nullptr, 0);
  }
}

bool generic_force_reloc(const fix *fixup) {
  if (fixup->fx_reloc_code == QUV_RELOC_VTABLE_INHERIT ||
      fixup->fx_reloc_code == QUV_RELOC_VTABLE_ENTRY) {
    return true;
  }
  return fixup->fx_add_symbol && S_FORCE_RELOC(fixup->fx_add_symbol, !fixup->fx_subtract_symbol);
}

void number_to_chars_bigendian(uint8_t *bytes, uint64_t value, int size) {
  AS_ASSERT(size > 0);
  store_unsigned({bytes, bytes + size}, value, byte_order::big);
}

void number_to_chars_littleendian(uint8_t *bytes, uint64_t value, int size) {
  AS_ASSERT(size > 0);
  store_unsigned({bytes, bytes + size}, value, byte_order::little);
}

void write_print_statistics(std::FILE *stream) {
  std::fprintf(stream, "fixups: %d\n", fixup_count);
}
