// Applying MIPS relocations one at a time: for the assembler, for readers of an unlinked object's
// sections, and for links whose output is not ELF.
//
// With an output handle the relocation is kept, so only a section's displacement is added to it.

#include "quv/core/intl.h"
#include "quv/core/queries.h"
#include "quv/link/link_hash.h"
#include "quv/link/link_order.h"
#include "quv/mips/object.h"
#include "quv/mips/relocations.h"

namespace {

/// The arguments of a special function.
struct relocation {
  quv *file;
  arelent &reloc;
  const quv_symbol &symbol;
  quv_reloc_data data;
  quv_section *section;
  quv *output;

  const reloc_howto_struct &howto() const { return *reloc.howto; }
  bool is_kept() const { return output != nullptr; }
  bool is_against_section() const { return (symbol.flags & QSF_SECTION_SYM) != 0; }

  /// Whether the symbol's place is added in now rather than by a later link.
  bool resolves_symbol() const { return !is_kept() || is_against_section(); }

  /// Whether the field is left alone: the value goes into the addend, or there is no field.
  bool spares_field() const {
    return howto().dst_mask == 0 || (is_kept() && !howto().partial_inplace);
  }

  /// Null when it does not lie wholly within the section.
  quv_byte *field() const {
    if (!quv_reloc_offset_in_range(&howto(), section, reloc.address)) return nullptr;
    return data.field(reloc.address, quv_get_reloc_size(&howto()));
  }

  bool in_range() const {
    if (howto().dst_mask == 0) return reloc.address <= quv_get_section_limit(section);
    return spares_field() ? quv_reloc_offset_in_range(&howto(), section, reloc.address) : !!field();
  }

  quv_reloc_status finish() const {
    if (is_kept()) reloc.address += section->output_offset;
    return quv_reloc_ok;
  }
};

quv_vma section_address(const quv_section *section) {
  return section->output_section ? quv_output_address(section) : section->output_offset;
}

quv_vma symbol_address(const quv_symbol &symbol) {
  return section_address(symbol.section) + (quv_is_com_section(symbol.section) ? 0 : symbol.value);
}

/// Puts a value that includes the addend where the relocation keeps it.
quv_reloc_status store(const relocation &r, quv_vma value) {
  if (r.spares_field()) {
    if (r.is_kept() && !r.howto().partial_inplace) r.reloc.addend = value;
    return r.finish();
  }
  _quv_mips16_elf_reloc_unshuffle(r.file, r.howto().type, false, r.field());
  const quv_reloc_status status = _quv_relocate_contents(&r.howto(), r.file, value, r.field());
  _quv_mips16_elf_reloc_shuffle(r.file, r.howto().type, !r.is_kept(), r.field());
  return status == quv_reloc_ok ? r.finish() : status;
}

/// The howtos of an address's upper parts that take the whole addend from the record do not shift.
quv_vma select_part(const reloc_howto_struct &howto, quv_vma value) {
  if (howto.type == R_MIPS_HI16 && howto.rightshift == 0) return mips_elf_high(value);
  if (howto.type == R_MIPS_HIGHER) return mips_elf_higher(value);
  return howto.type == R_MIPS_HIGHEST ? mips_elf_highest(value) : value;
}

quv_reloc_status apply_generic(const relocation &r) {
  if (!r.in_range()) return quv_reloc_outofrange;
  quv_vma value = r.reloc.addend;
  if (r.resolves_symbol()) value += section_address(r.symbol.section);
  if (r.is_kept()) return store(r, value);

  value += r.symbol.value;
  if (r.howto().pc_relative) value -= section_address(r.section) + r.reloc.address;
  return store(r, select_part(r.howto(), value));
}

/// The section's list of waiting high parts. Those of another section have lost their bytes.
std::vector<mips_hi16> &pending_high_parts(const quv_section *section) {
  mips_elf_rare_data &mips = mips_tdata(section->owner).rare();
  if (std::exchange(mips.pending_section, section) != section) mips.pending_high_parts.clear();
  return mips.pending_high_parts;
}

/// Applies the waiting high parts, the latest first. Without a `symbol` each uses its own.
quv_reloc_status complete_high_parts(quv_section *section, quv_vma low, const quv_symbol *symbol) {
  quv *file = section->owner;
  std::vector<mips_hi16> &pending = pending_high_parts(section);
  while (!pending.empty()) {
    mips_hi16 high = pending.back();
    pending.pop_back();
    const unsigned type = high.reloc.howto->type;
    if (type == R_MIPS_GOT16 || type == R_MIPS16_GOT16) {
      const unsigned plain = type == R_MIPS_GOT16 ? R_MIPS_HI16 : R_MIPS16_HI16;
      high.reloc.howto = elf_backend(file).mips_rtype_to_howto(plain, false);
    }
    // The bias turns a borrow or carry of the low half into one of the high half.
    high.reloc.addend += (low + 0x8000) & 0xffff;
    const quv_symbol &target = symbol ? *symbol : **high.reloc.sym_ptr_ptr;
    const quv_reloc_status status =
        apply_generic({file, high.reloc, target, high.data, section, high.output});
    if (status != quv_reloc_ok) return status;
  }
  return quv_reloc_ok;
}

std::optional<quv_vma> find_gp_symbol(const quv *output) {
  for (const quv_symbol *symbol : quv_outsymbols(output)) {
    if (std::string_view(symbol->name) != "_gp") continue;
    const quv_section *section = symbol->section;
    return section->output_section ? symbol_address(*symbol) : quv_asymbol_value(symbol);
  }
  return std::nullopt;
}

/// Finds the gp value, and records it in the output for the relocations that follow.
quv_reloc_status mips_elf_final_gp(const relocation &r, const char **message, quv_vma &gp) {
  if (!r.is_kept() && quv_is_und_section(r.symbol.section)) return quv_reloc_undefined;
  quv *output = r.is_kept() ? r.output : r.section->output_section->owner;
  gp = _quv_get_gp_value(output);
  if (gp != 0 || !r.resolves_symbol()) return quv_reloc_ok;

  // Any value but 0 keeps the complaint from being repeated.
  constexpr quv_vma gp_after_complaint = 4;
  const quv_section *home = r.symbol.section->output_section;
  const std::optional<quv_vma> found =
      r.is_kept() ? (home ? home->vma : 0) : find_gp_symbol(output);
  gp = found.value_or(gp_after_complaint);
  _quv_set_gp_value(output, gp);
  if (found) return quv_reloc_ok;
  *message = _("GP relative relocation when _gp not defined");
  return quv_reloc_dangerous;
}

quv_reloc_status apply_gp_relative(const relocation &r, quv_vma gp) {
  if (!r.in_range()) return quv_reloc_outofrange;
  return store(r, r.reloc.addend + (r.resolves_symbol() ? symbol_address(r.symbol) - gp : 0));
}

quv_reloc_status find_gp_and_apply(const relocation &r, const char **message) {
  quv_vma gp = 0;
  const quv_reloc_status status = mips_elf_final_gp(r, message, gp);
  return status == quv_reloc_ok ? apply_gp_relative(r, gp) : status;
}

/// Literals and jump tables are the object's own; a reference to one cannot be left to a link.
bool is_against_external(const relocation &r) {
  return r.is_kept() && !r.is_against_section() && quv_is_und_section(r.symbol.section);
}

quv_reloc_status refuse_external_gprel32(const char **message) {
  *message = _("32bits gp relative relocation occurs for an external symbol");
  return quv_reloc_outofrange;
}

bool is_gp_relative(unsigned type) {
  return type == R_MIPS_GPREL16 || type == R_MIPS_LITERAL || type == R_MIPS_GPREL32 ||
         type == R_MIPS16_GPREL;
}

/// An output of another format keeps no gp value, so it is taken from the link's symbol.
std::optional<quv_vma> gp_of_foreign_link(const quv *output, const quv *input,
                                          quv_link_info &info) {
  if (output->xvec == input->xvec) return std::nullopt;
  const quv_link_hash_entry *gp = quv_link_hash_lookup(info.hash, "_gp", false, false, true);
  if (gp == nullptr || !gp->is_defined()) return std::nullopt;
  return section_address(gp->def.section) + gp->def.value;
}

}  // namespace

void _quv_mips16_elf_reloc_unshuffle(const quv *file, unsigned type, bool jal_shuffle,
                                     quv_byte *field) {
  if (!mips16_reloc_p(type)) return;
  const uint32_t extend = quv_get_16(file, field);
  const uint32_t instruction = quv_get_16(file, field + 2);
  uint32_t word = extend << 16 | instruction;
  if (type != R_MIPS16_26) {
    word = (extend & 0xf800) << 16 | (instruction & 0xffe0) << 11 | (extend & 0x1f) << 11 |
           (extend & 0x7e0) | (instruction & 0x1f);
  } else if (jal_shuffle) {
    word = (extend & 0xfc00) << 16 | (extend & 0x3e0) << 11 | (extend & 0x1f) << 21 | instruction;
  }
  quv_put_32(file, word, field);
}

void _quv_mips16_elf_reloc_shuffle(const quv *file, unsigned type, bool jal_shuffle,
                                   quv_byte *field) {
  if (!mips16_reloc_p(type)) return;
  const uint32_t word = quv_get_32(file, field);
  uint32_t extend = word >> 16;
  uint32_t instruction = word & 0xffff;
  if (type != R_MIPS16_26) {
    extend = (word >> 16 & 0xf800) | (word >> 11 & 0x1f) | (word & 0x7e0);
    instruction = (word >> 11 & 0xffe0) | (word & 0x1f);
  } else if (jal_shuffle) {
    extend = (word >> 16 & 0xfc00) | (word >> 11 & 0x3e0) | (word >> 21 & 0x1f);
  }
  quv_put_16(file, extend, field);
  quv_put_16(file, instruction, field + 2);
}

quv_reloc_status _quv_mips_elf_generic_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                             quv_reloc_data data, quv_section *section, quv *output,
                                             const char **) {
  return apply_generic({file, *reloc, *symbol, data, section, output});
}

quv_reloc_status _quv_mips_elf_hi16_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                          quv_reloc_data data, quv_section *section, quv *output,
                                          const char **) {
  const relocation r{file, *reloc, *symbol, data, section, output};
  // A record that keeps the whole addend has nothing to learn from its low part.
  if (r.spares_field()) return apply_generic(r);
  if (!r.in_range()) return quv_reloc_outofrange;
  pending_high_parts(section).push_back({*reloc, data, output});
  return r.finish();
}

quv_reloc_status _quv_mips_elf_got16_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                           quv_reloc_data data, quv_section *section, quv *output,
                                           const char **message) {
  const bool is_global = (symbol->flags & (QSF_GLOBAL | QSF_WEAK)) ||
                         quv_is_und_section(symbol->section) || quv_is_com_section(symbol->section);
  const auto apply = is_global ? _quv_mips_elf_generic_reloc : _quv_mips_elf_hi16_reloc;
  return apply(file, reloc, symbol, data, section, output, message);
}

quv_reloc_status _quv_mips_elf_lo16_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                          quv_reloc_data data, quv_section *section, quv *output,
                                          const char **) {
  const relocation r{file, *reloc, *symbol, data, section, output};
  if (r.spares_field()) return apply_generic(r);
  if (!r.in_range()) return quv_reloc_outofrange;

  std::array<quv_byte, 4> instruction;
  std::copy_n(r.field(), instruction.size(), instruction.begin());
  _quv_mips16_elf_reloc_unshuffle(file, reloc->howto->type, false, instruction.data());
  const quv_reloc_status status =
      complete_high_parts(section, quv_get_32(file, instruction.data()), symbol);
  return status == quv_reloc_ok ? apply_generic(r) : status;
}

void _quv_mips_elf_finish_high_parts(quv_section *section) {
  if (is_mips_elf(section->owner)) complete_high_parts(section, 0, nullptr);
}

quv_reloc_status mips_elf_gprel16_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                        quv_reloc_data data, quv_section *section, quv *output,
                                        const char **message) {
  return find_gp_and_apply({file, *reloc, *symbol, data, section, output}, message);
}

quv_reloc_status mips_elf64_gprel16_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                          quv_reloc_data data, quv_section *section, quv *output,
                                          const char **message) {
  const relocation r{file, *reloc, *symbol, data, section, output};
  // An addend that is still to go into the field must not be lost.
  const bool is_complete = reloc->addend == 0 || !reloc->howto->partial_inplace;
  if (!r.resolves_symbol() && (symbol->flags & QSF_LOCAL) && is_complete) return r.finish();
  return find_gp_and_apply(r, message);
}

quv_reloc_status mips_elf_literal_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                        quv_reloc_data data, quv_section *section, quv *output,
                                        const char **message) {
  const relocation r{file, *reloc, *symbol, data, section, output};
  if (!is_against_external(r)) return find_gp_and_apply(r, message);
  *message = _("literal relocation occurs for an external symbol");
  return quv_reloc_outofrange;
}

quv_reloc_status mips_elf_gprel32_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                        quv_reloc_data data, quv_section *section, quv *output,
                                        const char **message) {
  const relocation r{file, *reloc, *symbol, data, section, output};
  return is_against_external(r) ? refuse_external_gprel32(message) : find_gp_and_apply(r, message);
}

/// Always writes the word, even for a record with an addend, and takes the gp value as it is.
quv_reloc_status mips_elf_n32_gprel32_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                            quv_reloc_data data, quv_section *section, quv *output,
                                            const char **message) {
  const relocation r{file, *reloc, *symbol, data, section, output};
  if (!r.is_kept()) return find_gp_and_apply(r, message);
  if (is_against_external(r)) return refuse_external_gprel32(message);
  if (r.field() == nullptr) return quv_reloc_outofrange;

  quv_vma value = reloc->addend + (quv_get_32(file, r.field()) & reloc->howto->src_mask);
  if (r.is_against_section()) value += symbol_address(*symbol) - _quv_get_gp_value(output);
  quv_put_32(file, value, r.field());
  return r.finish();
}

quv_reloc_status mips_elf_shift6_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                       quv_reloc_data data, quv_section *section, quv *output,
                                       const char **) {
  // The sixth bit of the amount lives apart from the other five.
  if (reloc->howto->partial_inplace) {
    reloc->addend = (reloc->addend & 0x7c0) | (reloc->addend & 0x800) >> 9;
  }
  return apply_generic({file, *reloc, *symbol, data, section, output});
}

/// An o32 address in a doubleword: the low word is relocated and its sign extended.
quv_reloc_status mips32_64bit_reloc(quv *file, arelent *reloc, quv_symbol *symbol,
                                    quv_reloc_data data, quv_section *section, quv *output,
                                    const char **) {
  const relocation whole{file, *reloc, *symbol, data, section, output};
  quv_byte *field = whole.field();
  if (field == nullptr) return quv_reloc_outofrange;

  const unsigned low_word = quv_big_endian(file) ? 4 : 0;
  arelent low = *reloc;
  low.howto = mips_howto(mips_abi::o32, R_MIPS_32, false);
  low.address += low_word;
  const quv_reloc_status status = apply_generic({file, low, *symbol, data, section, output});
  quv_put_64(file, quv_get_signed_32(file, field + low_word), field);
  return status == quv_reloc_ok ? whole.finish() : status;
}

bool _quv_elf_mips_get_relocated_section_contents(quv *output, quv_link_info &info,
                                                  quv_link_order &order, mutable_byte_span data,
                                                  bool relocatable, quv_symbol_table symbols) {
  quv_section *section = order.section;
  quv *input = section->owner;
  quv *keeper = relocatable ? output : nullptr;
  const std::optional<quv_vma> gp = gp_of_foreign_link(output, input, info);

  const auto apply = [&](arelent *reloc, const char **message) {
    // A type that was read but has no howto to apply stops the link, as does a special symbol,
    // which the reader leaves against the undefined section.
    if (reloc->howto == nullptr || reloc->howto->name == nullptr ||
        reloc->sym_ptr_ptr == quv_section_symbol_ptr_ptr(&quv_und_section)) {
      return quv_reloc_notsupported;
    }
    const quv_symbol &symbol = **reloc->sym_ptr_ptr;
    const quv_reloc_status status =
        gp && is_gp_relative(reloc->howto->type)
            ? apply_gp_relative({input, *reloc, symbol, data, section, keeper}, *gp)
            : quv_perform_relocation(input, reloc, data, section, keeper, message);
    const bool is_undefined =
        !relocatable && quv_is_und_section(symbol.section) && !(symbol.flags & QSF_WEAK);
    return status == quv_reloc_ok && is_undefined ? quv_reloc_undefined : status;
  };
  const bool ok = quv_read_and_relocate(info, section, data, relocatable, symbols, apply);
  _quv_mips_elf_finish_high_parts(section);
  return ok;
}
