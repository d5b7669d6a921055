/*
 * Works out what a relocation puts into a section's contents, checks that it fits, and merges it
 * into the bits of the field. Two paths lead there. `quv_perform_relocation` and
 * `quv_install_relocation` pick a mode and share `apply_relocation`, which starts from a record
 * and its symbol, gives the target's special function the first say, and may rewrite the record.
 * `_quv_final_link_relocate` starts from a value already resolved and goes through
 * `_quv_relocate_contents`, which touches no record. Both paths merge through `add_into_field`, in
 * the byte order of the file they are given.
 */
#include "quv/core/reloc.h"

#include "quv/core/arch.h"
#include "quv/core/byte_access.h"

namespace {

constexpr const char *quv_reloc_code_real_names[] = {
    "@@uninitialized@@",
#define QUV_RELOC_CODE(name) #name,
#include "quv/core/reloc_codes.def"
#undef QUV_RELOC_CODE
    "@@overflow: QUV_RELOC_UNUSED@@",
};
// A code is its own index here, so the placeholders at both ends are needed: without the first,
// each name would answer for the code before it.
static_assert(std::size(quv_reloc_code_real_names) == QUV_RELOC_UNUSED + 1);

mutable_byte_span field_at(const reloc_howto_struct *howto, quv_byte *location) {
  return {location, quv_get_reloc_size(howto)};
}

/// Adds `value`, scaled and placed, to the addend that the field holds.
void add_into_field(const reloc_howto_struct *howto, const quv *file, mutable_byte_span field,
                    quv_vma value, bool negate) {
  const quv_vma old = load_unsigned(field, quv_byte_order(file));
  // With rightshift 2, bitpos 0 and both masks 0xffffff, a value of 0x100 is placed as 0x40, and a
  // field of 0xeb000001 becomes 0xeb000041. Bits outside `dst_mask` stay as they were, and a carry
  // out of it is cut off. A `src_mask` of 0 makes the old bits count for nothing.
  const quv_vma placed = value >> howto->rightshift << howto->bitpos;
  const quv_vma sum = (old & howto->src_mask) + (negate ? -placed : placed);
  store_unsigned(field, (old & ~howto->dst_mask) | (sum & howto->dst_mask), quv_byte_order(file));
}

/// The bits above the field that must be all clear or, unless the rule is unsigned, all set.
quv_vma sign_mask(complain_overflow rule, unsigned bitsize) {
  const quv_vma field_mask = low_bits_mask(bitsize);
  // A signed field's own top bit must agree with the bits above it, hence the shift: for 8 bits
  // the mask starts at 0x80, under the other rules at 0x100.
  return rule == complain_overflow_signed ? ~(field_mask >> 1) : ~field_mask;
}

/// Whether adding `value` to the addend held in `field` overflows.
bool sum_overflows(const reloc_howto_struct *howto, unsigned address_bits, quv_vma value,
                   quv_vma field) {
  const complain_overflow rule = howto->complain_on_overflow;
  if (rule == complain_overflow_dont) return false;
  // The value must fit by itself first, so a stored addend cannot bring an oversized value back
  // into range.
  if (quv_check_overflow(rule, howto->bitsize, howto->rightshift, address_bits, value) !=
      quv_reloc_ok) {
    return true;
  }
  const quv_vma signs = sign_mask(rule, howto->bitsize);
  const quv_vma address_mask = low_bits_mask(address_bits) | low_bits_mask(howto->bitsize);
  const quv_vma scaled = (value & address_mask) >> howto->rightshift;
  const quv_vma stored = (field & howto->src_mask & address_mask) >> howto->bitpos;
  if (rule == complain_overflow_unsigned) {
    return ((stored | ((scaled + stored) & address_mask)) & signs) != 0;
  }
  // The top bit of a contiguous `src_mask`, by which the next line sign-extends the addend. With
  // `src_mask` 0xff it is 0x80, and a stored 0xfc becomes 0x7c - 0x80, which is -4.
  const quv_vma stored_sign = (~howto->src_mask >> 1 & howto->src_mask) >> howto->bitpos;
  const quv_vma addend = (stored ^ stored_sign) - stored_sign;
  const quv_vma sum = scaled + addend;
  return (~(scaled ^ addend) & (scaled ^ sum) & signs & address_mask) != 0;
}

enum class reloc_mode { final_link, relocatable_link, assembly };

/// The symbol plus the addend, less the place if the relocation is relative to it.
quv_vma relocation_value(const arelent *reloc, const quv_symbol *symbol,
                         const quv_section *input_section, reloc_mode mode) {
  const reloc_howto_struct *howto = reloc->howto;
  const quv_section *section = symbol->section;
  quv_vma value = quv_is_com_section(section) ? 0 : symbol->value;
  // Outside a final link, a record that carries its own addend stays relative to the output
  // section, so the section's address is left out of it.
  if ((mode == reloc_mode::final_link || howto->partial_inplace) && section->output_section) {
    value += section->output_section->vma;
  }
  value += section->output_offset + reloc->addend;
  // In a final link with the input section placed at 0x1000, a field at offset 0x10, a symbol at
  // 0x1100 and an addend of -4, `pcrel_offset` gives 0x1100 - 4 - 0x1000 - 0x10 = 0xec.
  if (howto->pc_relative) {
    value -= quv_output_address(input_section);
    if (howto->pcrel_offset && (mode != reloc_mode::assembly || howto->partial_inplace)) {
      value -= reloc->address;
    }
  }
  return value;
}

quv_reloc_status apply_relocation(quv *file, arelent *reloc, quv_reloc_data data,
                                  quv_section *input_section, quv *output, reloc_mode mode,
                                  const char **error_message) {
  quv_symbol *symbol = *reloc->sym_ptr_ptr;
  const reloc_howto_struct *howto = reloc->howto;
  const bool is_final = mode == reloc_mode::final_link;
  // A link adds an absolute symbol's value itself, and a record keeps its addend. But an object
  // being written whose field carries the addend has yet to receive it, which the target's
  // special function puts there as for any other symbol.
  const bool installs_addend = mode == reloc_mode::assembly && howto != nullptr &&
                               howto->partial_inplace && howto->special_function != nullptr;
  if (!is_final && quv_is_abs_section(symbol->section) && !installs_addend) {
    reloc->address += input_section->output_offset;
    return quv_reloc_ok;
  }
  // Tested after the absolute case, which needs no howto to move a record.
  if (howto == nullptr) return quv_reloc_notsupported;
  if (howto->special_function != nullptr) {
    const quv_reloc_status status =
        howto->special_function(file, reloc, symbol, data, input_section, output, error_message);
    if (status != quv_reloc_continue) return status;
  }

  // Asked before the range check, because `quv_get_reloc_size` stops the program on a size code
  // without a size. The sixteen-byte code also ends here, so such a field is left to a special
  // function.
  const std::optional<unsigned> size = quv_patchable_size(howto);
  if (!size) return quv_reloc_other;
  if (!quv_reloc_offset_in_range(howto, input_section, reloc->address)) return quv_reloc_outofrange;
  const quv_vma value = relocation_value(reloc, symbol, input_section, mode);
  const bool patches = (is_final || howto->partial_inplace) && howto->dst_mask != 0 && *size != 0;
  quv_byte *location = data.field(reloc->address, *size);
  // The section can be larger than the bytes at hand, as when the assembler passes one fragment,
  // so the range check above is not enough. A relocation that patches nothing can do without its
  // bytes.
  if (patches && location == nullptr) return quv_reloc_outofrange;

  // The record changes from here on, so the value and the location had to be taken from its old
  // addend and address first. A final link uses the addend up.
  reloc->addend = is_final ? 0 : value;
  if (!is_final) {
    reloc->address += input_section->output_offset;
    if (!howto->partial_inplace) return quv_reloc_ok;
  }
  if (patches) add_into_field(howto, file, {location, *size}, value, howto->size < 0);
  // The field is patched by now: an undefined symbol is reported with its value already stored,
  // and ahead of any overflow.
  if (is_final && quv_is_und_section(symbol->section) && !(symbol->flags & QSF_WEAK)) {
    return quv_reloc_undefined;
  }
  return quv_check_overflow(howto->complain_on_overflow, howto->bitsize, howto->rightshift,
                            quv_arch_bits_per_address(file), value);
}

}  // namespace

// No overflow rule is set, so a wider value keeps its low 32 bits without a report. `pcrel_offset`
// has no effect while `pc_relative` is false.
const reloc_howto_struct quv_howto_32 = {.size = 2,
                                         .bitsize = 32,
                                         .name = "VRT32",
                                         .src_mask = 0xffffffff,
                                         .dst_mask = 0xffffffff,
                                         .pcrel_offset = true};

// With both masks zero, applying it patches nothing.
const reloc_howto_struct none_howto = {.name = "unused"};

void _quv_unsized_howto(const reloc_howto_struct *) { _quv_abort(); }

bool quv_reloc_offset_in_range(const reloc_howto_struct *howto, const quv_section *section,
                               quv_vma address) {
  // A howto that patches nothing counts as zero bytes wide, and its size code is not looked at.
  const unsigned size = howto->dst_mask != 0 ? quv_get_reloc_size(howto) : 0;
  return range_fits(address, size, quv_get_section_limit(section));
}

quv_reloc_status quv_check_overflow(complain_overflow rule, unsigned bitsize, unsigned rightshift,
                                    unsigned address_bits, quv_vma value) {
  if (rule == complain_overflow_dont) return quv_reloc_ok;
  const quv_vma signs = sign_mask(rule, bitsize);
  const quv_vma address_mask = low_bits_mask(address_bits) | low_bits_mask(bitsize);
  // For 8 signed bits and 32-bit addresses, 0xffffff80 (-128) leaves all the sign bits set and
  // fits, while 0x80 leaves just one and overflows. As a bitfield, the same width takes -256 to
  // 255.
  const quv_vma excess = (value & address_mask) >> rightshift & signs;
  const bool is_small_negative =
      rule != complain_overflow_unsigned && excess == (address_mask >> rightshift & signs);
  return excess == 0 || is_small_negative ? quv_reloc_ok : quv_reloc_overflow;
}

quv_reloc_status quv_perform_relocation(quv *file, arelent *reloc, mutable_byte_span data,
                                        quv_section *input_section, quv *output,
                                        const char **error_message) {
  const reloc_mode mode = output == nullptr ? reloc_mode::final_link : reloc_mode::relocatable_link;
  return apply_relocation(file, reloc, data, input_section, output, mode, error_message);
}

quv_reloc_status quv_install_relocation(quv *file, arelent *reloc, mutable_byte_span data,
                                        quv_vma data_start_offset, quv_section *input_section,
                                        const char **error_message) {
  // The file stands as its own output, so a special function sees a non-null `output` and does not
  // take this for a final link.
  return apply_relocation(file, reloc, {data, data_start_offset}, input_section, file,
                          reloc_mode::assembly, error_message);
}

quv_reloc_status _quv_relocate_contents(const reloc_howto_struct *howto, const quv *file,
                                        quv_vma value, quv_byte *location) {
  // Negated before the overflow check, which must judge the number that is really added;
  // `add_into_field` is therefore told not to negate again.
  if (howto->size < 0) value = -value;
  if (howto->dst_mask == 0) return quv_reloc_ok;
  const mutable_byte_span field = field_at(howto, location);
  // Must come before the store, which overwrites the addend that the check reads.
  const bool overflows = sum_overflows(howto, quv_arch_bits_per_address(file), value,
                                       load_unsigned(field, quv_byte_order(file)));
  add_into_field(howto, file, field, value, false);
  return overflows ? quv_reloc_overflow : quv_reloc_ok;
}

quv_reloc_status _quv_final_link_relocate(const reloc_howto_struct *howto, const quv *input,
                                          const quv_section *input_section,
                                          mutable_byte_span contents, quv_vma address,
                                          quv_vma value, quv_vma addend) {
  // Measured against the section, not against `contents`, which must therefore hold the section
  // from its first byte to its limit.
  if (!quv_reloc_offset_in_range(howto, input_section, address)) return quv_reloc_outofrange;
  value += addend;
  if (howto->pc_relative) {
    value -= quv_output_address(input_section) + (howto->pcrel_offset ? address : 0);
  }
  return _quv_relocate_contents(howto, input, value, contents.data() + address);
}

void _quv_clear_contents(const reloc_howto_struct *howto, const quv *file, quv_byte *location) {
  if (howto->dst_mask == 0) return;
  const mutable_byte_span field = field_at(howto, location);
  const byte_order order = quv_byte_order(file);
  // With `dst_mask` 0xffffff, a field of 0xeb000012 becomes 0xeb000000.
  store_unsigned(field, load_unsigned(field, order) & ~howto->dst_mask, order);
}

const reloc_howto_struct *quv_default_reloc_type_lookup(quv *file, quv_reloc_code_real code) {
  const int bits = code == QUV_RELOC_CTOR ? quv_arch_bits_per_address(file) : 0;
  quv_assert(bits == 32);
  return bits == 32 || bits == 64 ? &quv_howto_32 : nullptr;
}

const char *quv_get_reloc_code_name(quv_reloc_code_real code) {
  // The enumeration can carry any int, so both ends are tested. The two placeholder codes get
  // their placeholder strings, not null.
  return code >= 0 && code <= QUV_RELOC_UNUSED ? quv_reloc_code_real_names[code] : nullptr;
}

std::optional<quv_reloc_list> quv_canonicalize_reloc(quv *file, quv_section *section,
                                                     quv_symbol_table symbols) {
  if (file->format == quv_object)
    return file->xvec->_quv_canonicalize_reloc(file, section, symbols);
  quv_set_error(quv_error_invalid_operation);
  return std::nullopt;
}

std::optional<quv_reloc_list> _quv_norelocs_canonicalize_reloc(quv *, quv_section *,
                                                               quv_symbol_table) {
  // An empty list is a success; a failure would be no list at all.
  return quv_reloc_list();
}

void quv_set_reloc(quv *file, quv_section *section, std::span<arelent *const> relocations) {
  // Just the array of pointers is copied: the records themselves must live as long as the section
  // refers to them.
  section->orelocation =
      relocations.empty() ? nullptr : file->memory.copy_array(relocations).data();
  section->reloc_count = relocations.size();
}
