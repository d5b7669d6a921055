// Applying the relocations of an input section, or in a relocatable link adjusting their addends.

#include "quv/core/intl.h"
#include "quv/elf/link/relocs.h"
#include "quv/elf/symbols.h"
#include "quv/mips/link/calculate.h"
#include "quv/mips/link/fields.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/link/instructions.h"
#include "quv/mips/link/stubs.h"

namespace {

using mips_code::opcode_shift;

struct jump_opcodes {
  quv_vma jal, jalx;
};
constexpr jump_opcodes standard_jumps = {0x03, 0x1d};
constexpr jump_opcodes mips16_jumps = {0x06, 0x07};

constexpr quv_vma word_size = 4;

bool is_gp_relative(unsigned type) {
  return type == R_MIPS_GPREL16 || type == R_MIPS16_GPREL || type == R_MIPS_GPREL32 ||
         type == R_MIPS_LITERAL;
}

/// The part of an addend that a REL relocation's field holds.
quv_vma field_part(const reloc_howto_struct &howto, quv_vma addend) {
  if (mips_is_hi16(howto.type) || mips_is_got16(howto.type)) return mips_elf_high(addend);
  if (howto.type == R_MIPS_HIGHER) return mips_elf_higher(addend);
  if (howto.type == R_MIPS_HIGHEST) return mips_elf_highest(addend);
  return addend >> howto.rightshift;
}

class section_relocator {
public:
  section_relocator(quv_link_info &info, const elf_relocation_input &input)
      : info_(info), input_(input), file_(input.input), section_(input.section),
        is_final_(!info.relocatable), keeps_addends_(info.relocatable || info.emit_relocs),
        symbols_(file_), howtos_(file_),
        relocs_(section_, input.relocs), context_{.info = info,
                                                  .input = input,
                                                  .address = quv_output_address(section_),
                                                  .gp = mips_elf_input_gp(info, file_),
                                                  .gp0 = elf_tdata(file_)->gp,
                                                  .is_stub_section =
                                                      section_allows_mips16_refs_p(section_)},
        may_be_plain_(is_final_ && !keeps_addends_ && !info.shared &&
                      (elf_header(file_).e_flags & EF_MIPS_MACH) != E_MIPS_MACH_9000),
        order_(quv_byte_order(file_)) {}

  bool relocate_all() {
    for (position_ = 0; position_ < relocs_.size(); ++position_) {
      if (!(may_be_plain_ && relocate_plainly()) && !relocate()) return false;
    }
    return true;
  }

private:
  elf_internal_rela &record() const { return input_.relocs[position_]; }
  const reloc_howto_struct &howto() const { return *reloc_.howto; }
  const char *symbol_name() const { return mips_relocation_symbol_name(file_, reloc_); }

  /// Whether the next relocation takes this one's result as its addend.
  bool is_continued() const {
    const size_t next = position_ + 1;
    return next < relocs_.size() && input_.relocs[next].r_offset == record().r_offset &&
           !mips_is_marker(relocs_.type(next));
  }

  bool relocate_plainly();
  mips_elf_link_hash_entry *plain_symbol(size_t index, unsigned type);
  mips_elf_link_hash_entry *find_plain_symbol(size_t index) const;
  bool relocate();
  bool find_symbol();
  bool find_field();
  void discard();
  void read_addend();
  void adjust_kept_addend() const;
  bool resolve();
  bool report_overflow() const;
  bool apply(const mips_calculation &result);
  bool switch_mode(quv_vma &instruction) const;
  std::optional<quv_vma> as_branch(quv_vma instruction, quv_vma value) const;
  void write(quv_vma contents) const {
    if (doubleword_ != nullptr) return write_doubleword(contents);
    mips_write_field(file_, howto(), field_, field_size_, contents, is_final_);
  }
  void write_doubleword(quv_vma contents) const;
  quv_vma read_field() const { return mips_read_field(file_, howto(), field_, field_size_); }
  quv_vma with_value(quv_vma value) const {
    return (read_field() & ~howto().dst_mask) | (value & howto().dst_mask);
  }

  quv_link_info &info_;
  const elf_relocation_input &input_;
  quv *file_;
  quv_section *section_;
  const bool is_final_;
  const bool keeps_addends_;  ///< The relocations go to the output with addends for it.
  const elf_link_symbol_finder symbols_;
  mips_howto_cache howtos_;
  mips_section_relocs relocs_;
  const mips_section_context context_;
  /// Whether the section's relocations can be plain ones; see `relocate_plainly`.
  const bool may_be_plain_;
  const byte_order order_;

  // The relocation at hand.
  size_t position_ = 0;
  bool is_rel_ = false;
  mips_relocation reloc_;
  quv_byte *field_ = nullptr;
  unsigned field_size_ = 0;
  quv_byte *doubleword_ = nullptr;  ///< For an o32 R_MIPS_64, whose field is the low word of this.
  std::optional<quv_vma> saved_addend_;

  /// The symbol that the last plain relocation had, with its address: a high part's low part
  /// usually follows it.
  size_t plain_index_ = STN_UNDEF;
  mips_elf_link_hash_entry *plain_symbol_ = nullptr;
  quv_vma plain_target_ = 0;
};

/// Most of a static link is HI16, LO16, 26 and 32 relocations against symbols that the output
/// defines, whose values are the plain sums of the general way below, with none of its detours:
/// no stub, no mode change, no pairing of REL high parts, no dynamic relocation, no overflow. This
/// applies such a relocation and answers true; for any other it changes nothing and answers false,
/// and the general way takes it, reports included.
bool section_relocator::relocate_plainly() {
  if (saved_addend_) return false;
  const size_t index = relocs_.symbol_index(position_);
  const unsigned type = relocs_.type(position_);
  const bool is_rel = relocs_.is_rel(position_);
  if (is_rel && type == R_MIPS_HI16) return false;
  mips_elf_link_hash_entry *symbol = plain_symbol(index, type);
  if (symbol == nullptr || is_continued()) return false;

  const auto [found, size] = howtos_.find(type, !is_rel);
  const elf_internal_rela &rec = record();
  if (found == nullptr || !range_fits(rec.r_offset, size, input_.contents.size())) return false;
  const reloc_howto_struct &howto = *found;
  quv_byte *field = input_.contents.data() + rec.r_offset;
  // No MIPS16 field is plain, so none needs unshuffling.
  const quv_vma contents = load_unsigned({field, size}, order_);
  const quv_vma addend = is_rel ? (contents & howto.src_mask) << howto.rightshift : rec.r_addend;

  const quv_vma target = plain_target_;
  quv_vma value = target + addend;
  if (type == R_MIPS_HI16) value = mips_elf_high(value);
  if (type == R_MIPS_26) {
    const quv_vma destination =
        target + (is_rel ? sign_extend(addend, mips_jump_region_bits) : addend);
    const quv_vma delay_slot = context_.address + rec.r_offset + word_size;
    if (mips_narrow(file_, destination ^ delay_slot) >> mips_jump_region_bits != 0) return false;
    value = destination >> 2;
  }
  value = (contents & ~howto.dst_mask) | (value & howto.dst_mask);
  store_unsigned({field, size}, value, order_);
  return true;
}

/// The symbol of a relocation that may be plain, or null.
mips_elf_link_hash_entry *section_relocator::plain_symbol(size_t index, unsigned type) {
  if (!mips_is_plain_type(type)) return nullptr;
  if (index != plain_index_ || index == STN_UNDEF) {
    mips_elf_link_hash_entry *found = find_plain_symbol(index);
    if (found == nullptr) return nullptr;
    plain_index_ = index;
    plain_symbol_ = found;
    plain_target_ = quv_output_address(found->def.section) + found->def.value;
  }
  mips_elf_link_hash_entry *symbol = plain_symbol_;
  // A word can be left to the loader, and a jump to a symbol made local is worked out as a local
  // one's.
  if (type == R_MIPS_32 && !symbol->needs_static_resolution && (section_->flags & SEC_ALLOC)) {
    return nullptr;
  }
  if (type == R_MIPS_26 && symbol->made_local) return nullptr;
  return symbol;
}

/// The symbol of a relocation against `index` if one of the plain types can be plain, or null.
mips_elf_link_hash_entry *section_relocator::find_plain_symbol(size_t index) const {
  if (index == STN_UNDEF ||
      (index < input_.local_sections.size() && input_.local_sections[index] != nullptr)) {
    return nullptr;
  }
  mips_elf_link_hash_entry *symbol = mips_entry(symbols_(index));
  if (symbol == nullptr || !symbol->is_defined() ||
      symbol->def.section->output_section == nullptr ||
      quv_is_discarded_section(symbol->def.section) || elf_st_is_mips16(symbol->st_other) ||
      symbol->fn_stub_section != nullptr || symbol->la25_stub != nullptr) {
    return nullptr;
  }
  return mips_names_gp_symbol(symbol->string) ? nullptr : symbol;
}

bool section_relocator::relocate() {
  const size_t index = relocs_.symbol_index(position_);
  if (index == STN_UNDEF && relocs_.type(position_) == R_MIPS_NONE) return true;

  const std::optional<quv_vma> saved = std::exchange(saved_addend_, std::nullopt);
  const elf_internal_rela &rec = record();
  is_rel_ = relocs_.is_rel(position_);
  const auto [found, field_size] = howtos_.find(relocs_.type(position_), !is_rel_);
  field_size_ = field_size;
  reloc_ = {.howto = found,
            .offset = rec.r_offset,
            .explicit_addend = rec.r_addend,
            .symbol_index = index};
  if (reloc_.howto == nullptr || !find_symbol() || !find_field()) return false;
  if (reloc_.symbol_section != nullptr && quv_is_discarded_section(reloc_.symbol_section)) {
    discard();
    return true;
  }

  if (saved) {
    reloc_.addend = *saved;
  } else {
    read_addend();
    if (keeps_addends_) adjust_kept_addend();
  }
  if (field_ == nullptr) return true;
  if (is_final_) return resolve();

  if (is_rel_ && record().r_addend != 0) {
    write(with_value(field_part(howto(), reloc_.addend + record().r_addend) & howto().src_mask));
  }
  return true;
}

bool section_relocator::find_symbol() {
  const size_t index = reloc_.symbol_index;
  if (index == STN_UNDEF) return true;
  if (index < input_.local_sections.size() && input_.local_sections[index] != nullptr) {
    reloc_.local = &input_.local_syms[index];
    reloc_.symbol_section = input_.local_sections[index];
    return true;
  }
  reloc_.global = mips_entry(symbols_(index));
  if (reloc_.global == nullptr) {
    _quv_error_handler(_("%B: Malformed reloc detected for section %s"), file_, section_->name);
    return quv_fail(quv_error_bad_value);
  }
  if (reloc_.global->is_defined()) reloc_.symbol_section = reloc_.global->def.section;
  return true;
}

bool section_relocator::find_field() {
  field_ = doubleword_ = nullptr;
  if (mips_is_marker(howto().type)) return true;
  field_ = mips_find_field(section_, input_.contents, reloc_.offset, field_size_);
  if (field_ == nullptr) return false;

  if (howto().type == R_MIPS_64 && !mips_new_abi(file_)) {
    const quv_vma low_word = quv_big_endian(file_) ? word_size : 0;
    doubleword_ = field_;
    field_ += low_word;
    reloc_.offset += low_word;
    reloc_.howto = mips_howto(mips_abi::o32, R_MIPS_32, false);
    field_size_ = quv_get_reloc_size(reloc_.howto);
  }
  return true;
}

/// Clears the field, and turns the relocation and those that continue it into nothing.
void section_relocator::discard() {
  if (field_ != nullptr) write(with_value(0));
  while (true) {
    const bool has_more =
        field_ != nullptr && is_continued() && relocs_.symbol_index(position_ + 1) == STN_UNDEF;
    record().r_info = 0;
    record().r_addend = 0;
    if (!has_more) return;
    ++position_;
  }
}

void section_relocator::read_addend() {
  if (!is_rel_ || field_ == nullptr) {
    reloc_.addend = record().r_addend;
    return;
  }
  reloc_.addend = read_field() & howto().src_mask;
  reloc_.addend_is_from_field = true;
  if (!mips_is_hi16(howto().type) && !(mips_is_got16(howto().type) && reloc_.global == nullptr)) {
    reloc_.addend <<= howto().rightshift;
  } else if (const auto low = relocs_.low_addend(position_, input_.contents)) {
    reloc_.addend = (reloc_.addend << 16) + *low;
  } else {
    _quv_error_handler(
        _("%B: Can't find matching LO16 reloc against `%s' for %s at 0x%lx in section `%A'"), file_,
        section_, symbol_name(), howto().name, record().r_offset);
  }
}

/// Makes the addend of a relocation against a local symbol right for the output. For a REL record
/// it becomes the amount by which the field must change.
void section_relocator::adjust_kept_addend() const {
  if (reloc_.global != nullptr || !relocs_.starts_record(position_)) return;
  if (is_gp_relative(howto().type))
    record().r_addend += context_.gp0 - elf_tdata(info_.output_quv)->gp;
  if (reloc_.local == nullptr || elf_st_type(reloc_.local->st_info) != STT_SECTION) return;

  if (!info_.relocatable && reloc_.symbol_section->output_section != nullptr) {
    quv_section *holder = reloc_.symbol_section;
    _quv_elf_rela_local_sym(info_.output_quv, *reloc_.local, holder, record());
  }
  record().r_addend += reloc_.symbol_section->output_offset;
}

bool section_relocator::resolve() {
  const bool is_intermediate = is_continued();
  const mips_calculation result = mips_elf_calculate_relocation(context_, reloc_, is_intermediate);
  switch (result.outcome) {
  case mips_outcome::failed: return false;
  case mips_outcome::nothing_to_do: return true;
  case mips_outcome::undefined:
    while (is_continued()) ++position_;
    return true;
  case mips_outcome::unsupported:
    info_.callbacks->warning(info_, _("internal error: unsupported relocation error"),
                             symbol_name(), file_, section_, record().r_offset);
    return quv_fail(quv_error_bad_value);
  case mips_outcome::overflow:
    if (!is_intermediate && !report_overflow()) return false;
    break;
  case mips_outcome::value: break;
  }
  if (is_intermediate) saved_addend_ = result.value;
  return is_intermediate || apply(result);
}

bool section_relocator::report_overflow() const {
  if ((howto().type == R_MIPS_GPREL16 || howto().type == R_MIPS_LITERAL) &&
      !std::exchange(mips_hash_table(info_).small_data_overflow_warned, true)) {
    info_.callbacks->einfo(
        "%P: %s\n",
        _("small-data section exceeds 64KB; lower small-data size limit (see option -G)"));
  }
  return info_.callbacks->reloc_overflow(info_, nullptr, symbol_name(), howto().name, 0, file_,
                                         section_, record().r_offset);
}

bool section_relocator::apply(const mips_calculation &result) {
  // A jump's field drops the two low bits of its target, so a MIPS16 function that is only
  // halfword-aligned would be entered two bytes early. Only standard code jumping to standard
  // code is sure to be word-aligned.
  if (result.off_word_boundary && (result.changes_mode || howto().type == R_MIPS16_26)) {
    _quv_error_handler(_("%B: %A+0x%lx: jump target is not on a word boundary"), file_, section_,
                       record().r_offset);
    return quv_fail(quv_error_bad_value);
  }
  quv_vma contents = with_value(result.value);
  if (result.changes_mode) {
    if (mips_is_jump(howto().type) && !switch_mode(contents)) return false;
  } else if (howto().type == R_MIPS_JALR || howto().type == R_MIPS_26) {
    contents = as_branch(contents, result.value).value_or(contents);
  }
  write(contents);
  return true;
}

/// Only a call can change between MIPS16 and standard code.
bool section_relocator::switch_mode(quv_vma &instruction) const {
  const jump_opcodes &opcodes = howto().type == R_MIPS16_26 ? mips16_jumps : standard_jumps;
  const quv_vma opcode = instruction >> opcode_shift;
  if (opcode != opcodes.jal && opcode != opcodes.jalx) {
    _quv_error_handler(_("%B: %A+0x%lx: jump to stub routine which is not jal"), file_, section_,
                       record().r_offset);
    return quv_fail(quv_error_bad_value);
  }

  instruction = (instruction & low_bits_mask(opcode_shift)) | opcodes.jalx << opcode_shift;
  return true;
}

/// The faster branch that can stand for a jump. One that relaxation has already put in is aimed
/// again, since its target may have moved since.
std::optional<quv_vma> section_relocator::as_branch(quv_vma instruction, quv_vma value) const {
  using namespace mips_code;
  const quv_vma delay_slot = context_.address + reloc_.offset + word_size;
  const quv_vma operation = instruction & ~quv_vma{0xffff};
  quv_vma destination = value;
  bool links = instruction == jalr(t9) || operation == bal(0);
  if (howto().type == R_MIPS_26) {
    // Only this processor runs a `bal` faster than a `jal`.
    links = instruction >> opcode_shift == standard_jumps.jal &&
            (elf_header(file_).e_flags & EF_MIPS_MACH) == E_MIPS_MACH_9000;
    if (!links) return std::nullopt;
    destination = value << 2 | (delay_slot & ~low_bits_mask(opcode_shift + 2));
  }
  if (!links && instruction != jr(t9) && operation != b(0)) return std::nullopt;

  const quv_signed_vma distance = mips_narrow(file_, destination - delay_slot);
  if (!branch_reaches(distance)) return std::nullopt;
  return links ? bal(distance) : b(distance);
}

void section_relocator::write_doubleword(quv_vma contents) const {
  quv_put_64(file_, sign_extend(contents, 32), doubleword_);
}

}  // namespace

elf_relocate_result _quv_mips_elf_relocate_section(quv *, quv_link_info &info,
                                                   const elf_relocation_input &input) {
  // The contents of a file of another machine can be copied, but not relocated.
  const bool ok = is_mips_elf(input.input)
                      ? section_relocator(info, input).relocate_all()
                      : input.relocs.empty() || quv_fail(quv_error_wrong_format);
  return ok ? elf_relocate_result::done : elf_relocate_result::failed;
}
