/*
 * Computes the value that one relocation puts in its field. The symbol's address is settled first,
 * in symbol_, which may then be moved to a call stub; evaluate() then applies the formula of the
 * relocation type. That order matters, since the formulas read symbol_, addend_ and
 * target_is_mips16_ as the earlier steps leave them. Types that go through the GOT ask got_index()
 * for a word and turn it into an offset from gp. An outcome travels with the value, so that
 * overflow, an undefined symbol and plain failure can be told apart.
 */
#include "quv/mips/link/calculate.h"

#include <cstring>
#include <utility>

#include "quv/core/intl.h"
#include "quv/elf/symbols.h"
#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/fields.h"
#include "quv/mips/link/stubs.h"

namespace {

using enum mips_outcome;

// Also the distance from a jump to its delay slot, whose address decides which region the jump can
// reach.
constexpr quv_vma instruction_size = 4;

/// The address that a page entry holds; a signed 16-bit offset from it reaches `address`.
constexpr quv_vma page_of(quv_vma address) { return (address + 0x8000) & ~quv_vma{0xffff}; }

// A section that has no place in the output counts as being at 0. The pointer itself must not be
// null.
quv_vma address_of(const quv_section *section) {
  return section->output_section ? quv_output_address(section) : 0;
}

// An index past the end of the list means that the symbol has no stub, so the list may be empty or
// short.
quv_section *stub_at(const std::vector<quv_section *> &stubs, size_t index) {
  return index < stubs.size() ? stubs[index] : nullptr;
}

// Serves one calculation. It holds references to the context and the relocation, which must
// outlive it, and calculate() is to be called once: for a merged section it replaces addend_, and
// a second pass would start from the replaced one.
class calculator {
public:
  calculator(const mips_section_context &context, const mips_relocation &reloc)
      : context_(context), reloc_(reloc), global_(reloc.global), type_(reloc.howto->type),
        addend_(reloc.addend) {}

  mips_calculation calculate(bool is_intermediate) {
    // In o32 code this name stands for a distance that depends on the place of the instruction,
    // not for an address. It is caught before find_symbol(), which would treat it as any other
    // symbol.
    if (global_ != nullptr && names(mips_gp_disp_name) && !mips_new_abi(input()))
      return gp_displacement();
    // An undefined symbol that is let through also answers `value`. Its symbol_ is still 0, and
    // the calculation goes on with that.
    if (const mips_outcome found = find_symbol(); found != value) return {found};
    redirect_to_stub();
    if (global_ != nullptr && is_gott_symbol(info(), global_)) return leave_to_vxworks_loader();

    mips_calculation result = evaluate(is_intermediate);
    // This is judged after the redirection, because stubs are standard code. An R_MIPS_26 to a
    // MIPS16 function that has a stub stays in standard mode, while an R_MIPS16_26 sent to a stub
    // does change mode.
    result.changes_mode = type_ == R_MIPS16_26
                              ? !target_is_mips16_
                              : target_is_mips16_ && (type_ == R_MIPS_26 || type_ == R_MIPS_JALR);
    return result;
  }

private:
  quv_link_info &info() const { return context_.info; }
  mips_elf_link_hash_table &table() const { return mips_hash_table(context_.info); }
  quv *input() const { return context_.input.input; }
  quv_vma place() const { return context_.address + reloc_.offset; }

  bool names(const char *name) const {
    return global_->string[0] == name[0] && std::strcmp(global_->string, name) == 0;
  }
  quv_vma target() const { return symbol_ + addend_; }
  quv_vma tls_offset() const { return target() - mips_tls_segment_address(info()); }
  bool is_local() const { return global_ == nullptr || global_->made_local; }
  bool binds_locally() const {
    return is_local() || _quv_elf_symbol_refs_local_p(global_, info(), true);
  }

  // An addend taken from a field is a bare bit pattern: with 16 bits, 0xfffc becomes -4. An addend
  // from elsewhere has its sign already and must not be extended again.
  quv_vma signed_addend(unsigned bits) const {
    return reloc_.addend_is_from_field ? sign_extend(addend_, bits) : addend_;
  }

  // Drops the bits outside the field without calling it overflow, as is wanted where the field
  // holds one part of an address.
  mips_calculation masked(quv_vma result) const { return {value, result & reloc_.howto->dst_mask}; }

  // The value fits if extending its low `bits` bits gives it back. With 16 bits 0x7fff passes,
  // while 0x8000 would turn into -0x8000 and is an overflow. The value is returned whole in either
  // case, not masked to the field.
  mips_calculation checked(quv_vma result, unsigned bits) const {
    const quv_signed_vma narrow = mips_narrow(input(), result);
    return {narrow == sign_extend(narrow, bits) ? value : overflow, quv_vma(narrow)};
  }

  mips_outcome find_symbol();
  void find_local_symbol();
  mips_outcome handle_undefined_symbol() const;
  void redirect_to_stub();
  quv_section *call_stub() const;

  mips_calculation evaluate(bool is_intermediate);
  mips_calculation gp_displacement() const;
  mips_calculation gp_relative(quv_vma addend) const;
  mips_calculation address_word() const;
  mips_calculation jump() const;
  mips_calculation branch() const;
  mips_calculation leave_to_vxworks_loader() const;

  bool has_global_word() const { return !is_local() && global_->got_area != got_area_none; }
  // R_MIPS_GOT_PAGE and the R_MIPS_GOT_OFST that pairs with it both ask this, and must get the
  // same answer: a page's word needs the offset within the page added, a symbol's own word just
  // the addend.
  bool uses_page() const { return !has_global_word() || binds_locally(); }
  bool global_word_takes_addend() const;
  std::optional<quv_vma> global_got_index() const;
  std::optional<quv_vma> got_index() const;
  mips_calculation got_offset() const;

  const mips_section_context &context_;
  const mips_relocation &reloc_;
  mips_elf_link_hash_entry *global_;
  unsigned type_;
  quv_vma addend_;
  // Stays 0 for a relocation without a symbol, whose value then comes from the addend.
  quv_vma symbol_ = 0;
  bool target_is_mips16_ = false;
};

mips_outcome calculator::find_symbol() {
  if (global_ == nullptr) {
    if (reloc_.local != nullptr) find_local_symbol();
    return value;
  }
  target_is_mips16_ = elf_st_is_mips16(global_->st_other);
  // Tested before the symbol's section, so the input's gp is used even if the name has a
  // definition.
  if (names(mips_local_gp_name)) {
    symbol_ = context_.gp;
  } else if (reloc_.symbol_section != nullptr) {
    symbol_ = address_of(reloc_.symbol_section) + global_->def.value;
  } else {
    return handle_undefined_symbol();
  }
  return value;
}

void calculator::find_local_symbol() {
  const elf_internal_sym &sym = *reloc_.local;
  quv_section *section = reloc_.symbol_section;
  symbol_ = address_of(section);
  // A section symbol stands for the start of its section, so its st_value is not added.
  if (elf_st_type(sym.st_info) != STT_SECTION) {
    symbol_ += sym.st_value;
  } else if (section->flags & SEC_MERGE) {
    // Here it is the addend that tells which constant is meant, and so where it has gone.
    const quv_vma offset = _quv_elf_rel_local_sym(info().output_quv, sym, section, addend_);
    // Chosen so that target() comes out at the constant's new address. If symbol_ is 0x1000 and
    // the constant is now at 0x2030, the addend becomes 0x1030.
    addend_ = address_of(section) + offset - symbol_;
  }
  target_is_mips16_ = elf_st_is_mips16(sym.st_other);
  // An odd address marks MIPS16 code. The bit is set, not added, so a value that is odd already
  // stays right.
  if (target_is_mips16_) symbol_ |= 1;
}

/// Answers `value` for a symbol that may stay undefined, and so counts as 0.
mips_outcome calculator::handle_undefined_symbol() const {
  // A symbol of any other visibility cannot come from another module. Leave to ignore unresolved
  // symbols therefore does not cover it, and it is reported as an error whatever the setting.
  const bool is_visible = global_->visibility() == STV_DEFAULT;
  if (global_->type == quv_link_hash_undefweak || (global_->st_other & STO_OPTIONAL) ||
      (info().unresolved_in_objects == report_ignore && is_visible) ||
      names(mips_sgi_compat(input()) ? "_DYNAMIC_LINK" : "_DYNAMIC_LINKING")) {
    return value;
  }
  const bool is_error = info().unresolved_in_objects == report_error || !is_visible;
  // If the callback answers false the result is `unsupported`; otherwise the link carries on with
  // `undefined`.
  if (!info().callbacks->undefined_symbol(info(), global_->string, input(), context_.input.section,
                                          reloc_.offset, is_error)) {
    return unsupported;
  }
  return undefined;
}

// Of a global symbol's two stubs, the fp one is taken if the input has such stubs itself or if
// there is no other. The answer is null when the symbol has neither.
quv_section *calculator::call_stub() const {
  const mips_elf_obj_tdata &mips = mips_tdata(input());
  if (global_ == nullptr) return stub_at(mips.rare().local_call_stubs, reloc_.symbol_index);
  const mips_elf_rare_entry_data &stubs = global_->rare();
  const bool wants_fp = mips.has_call_fp_stubs || stubs.call_stub_section == nullptr;
  return wants_fp && stubs.call_fp_stub_section ? stubs.call_fp_stub_section
                                                : stubs.call_stub_section;
}

// MIPS16 calls need help only towards standard code. Other relocations go to the function's own
// stub where it has one, except those within a stub section: a stub has to reach the real
// function, and would otherwise lead back to itself.
void calculator::redirect_to_stub() {
  quv_section *stub = nullptr;
  if (type_ == R_MIPS16_26) {
    if (!target_is_mips16_) stub = call_stub();
  } else if (!context_.is_stub_section) {
    stub = global_ ? global_->rare().fn_stub_section
                   : stub_at(std::as_const(mips_tdata(input())).rare().local_stubs,
                             reloc_.symbol_index);
  }

  if (stub != nullptr) {
    symbol_ = address_of(stub);
    target_is_mips16_ = false;
  } else if (const mips_elf_la25_stub *la25 = global_ ? global_->rare().la25_stub : nullptr;
             la25 && mips_elf_relocation_needs_la25_stub(input(), type_)) {
    // This kind of stub lies at an offset within its section, where those above begin theirs.
    symbol_ = address_of(la25->stub_section) + la25->offset;
  }
}

mips_calculation calculator::evaluate(bool is_intermediate) {
  switch (type_) {
  case R_MIPS_16: return checked(symbol_ + signed_addend(16), 16);
  case R_MIPS_32:
  case R_MIPS_REL32:
  case R_MIPS_64: return address_word();
  case R_MIPS_26:
  case R_MIPS16_26: return jump();
  case R_MIPS_PC16:
  case R_MIPS_GNU_REL16_S2: return branch();
  case R_MIPS_PC32: return masked(target() - place());
  // The relocation is a hint that a call through a register could go straight to its target. If
  // another module may supply the symbol, the hint cannot be used.
  case R_MIPS_JALR: return {binds_locally() ? value : nothing_to_do, target()};

  case R_MIPS_HIGHEST: return masked(mips_elf_highest(target()));
  case R_MIPS_HIGHER: return masked(mips_elf_higher(target()));
  // The low half is added as a signed number, so the high half has to make up for it: 0x12348000
  // splits into 0x1235 and 0x8000, the latter counting as -0x8000.
  case R_MIPS_HI16:
  case R_MIPS16_HI16: return masked(mips_elf_high(target()));
  case R_MIPS_LO16:
  case R_MIPS16_LO16: return masked(target());
  case R_MIPS_SUB: return masked(symbol_ - addend_);
  case R_MIPS_SCN_DISP:
    return masked(target() - (reloc_.symbol_section ? reloc_.symbol_section->output_offset : 0));

  case R_MIPS_GPREL16:
  case R_MIPS_LITERAL:
  case R_MIPS16_GPREL: return gp_relative(signed_addend(16));
  // The 16-bit check in gp_relative() does not concern a 32-bit field, so its outcome is dropped
  // and the value alone is used. An intermediate value keeps all its bits for the next relocation.
  case R_MIPS_GPREL32: {
    const quv_vma distance = gp_relative(addend_).value;
    return is_intermediate ? mips_calculation{value, distance} : masked(distance);
  }

  // For a target of 0x12348000 the page is 0x12350000 and the offset -0x8000, the lowest that
  // fits.
  case R_MIPS_GOT_OFST: return checked(uses_page() ? target() - page_of(target()) : addend_, 16);
  case R_MIPS_GOT16:
  case R_MIPS16_GOT16:
  case R_MIPS_CALL16:
  case R_MIPS16_CALL16:
  case R_MIPS_GOT_DISP:
  case R_MIPS_GOT_PAGE:
  case R_MIPS_GOT_HI16:
  case R_MIPS_GOT_LO16:
  case R_MIPS_CALL_HI16:
  case R_MIPS_CALL_LO16:
  case R_MIPS_TLS_GD:
  case R_MIPS_TLS_LDM:
  case R_MIPS_TLS_GOTTPREL: return got_offset();

  case R_MIPS_TLS_DTPREL32:
  case R_MIPS_TLS_DTPREL64:
  // The bias comes off before an address is split into halves, so that the carry into the high
  // half is right. Module offsets and thread pointer offsets each have their own bias.
  case R_MIPS_TLS_DTPREL_LO16: return masked(tls_offset() - mips_module_pointer_offset);
  case R_MIPS_TLS_DTPREL_HI16:
    return masked(mips_elf_high(tls_offset() - mips_module_pointer_offset));
  case R_MIPS_TLS_TPREL_LO16: return masked(tls_offset() - mips_thread_pointer_offset);
  case R_MIPS_TLS_TPREL_HI16:
    return masked(mips_elf_high(tls_offset() - mips_thread_pointer_offset));
  default: return {unsupported};
  }
}

/// The distance from a function's start to gp. Standard code adds the low part in its second
/// instruction; MIPS16 code adds it to the address of its second.
mips_calculation calculator::gp_displacement() const {
  // With the function at 0x1000 and gp at 0x19000, the high part at 0x1000 sees 0x18000 and gives
  // 2. The low part at 0x1004 sees 0x17ffc, gets 4 back and gives 0x8000, which counts as -0x8000;
  // 0x20000 - 0x8000 is 0x18000 again.
  const quv_vma distance = addend_ + context_.gp - place();
  switch (type_) {
  case R_MIPS_HI16: return masked(mips_elf_high(distance));
  case R_MIPS_LO16: return masked(distance + instruction_size);
  // Both MIPS16 halves count from the second instruction. The high part sits 4 bytes before it and
  // so takes 4 off, while the low part is there already.
  case R_MIPS16_HI16: return masked(mips_elf_high(distance - instruction_size));
  case R_MIPS16_LO16: return masked(distance);
  default: return {unsupported};
  }
}

/// An earlier link has taken its own gp value off the addends of local symbols.
mips_calculation calculator::gp_relative(quv_vma addend) const {
  return checked(symbol_ + addend + (global_ == nullptr ? context_.gp0 : 0) - context_.gp, 16);
}

mips_calculation calculator::address_word() const {
  quv_section *section = context_.input.section;
  const bool is_dynamic =
      info().shared || (global_ != nullptr && !global_->needs_static_resolution &&
                        mips_address_is_left_to_loader(info(), *global_));
  // No dynamic relocation is made without a symbol, for a section that is not loaded and so is out
  // of the loader's reach, or for an undefined weak symbol that the loader will not see.
  if (!is_dynamic || reloc_.symbol_index == STN_UNDEF || !(section->flags & SEC_ALLOC) ||
      (global_ != nullptr && global_->is_invisible_undefweak())) {
    return masked(type_ == R_MIPS_REL32 ? addend_ : target());
  }
  const auto word = mips_elf_create_dynamic_relocation(
      info(), {section, reloc_.offset, type_, global_, reloc_.symbol_section, symbol_, addend_});
  return word ? masked(*word) : mips_calculation{failed};
}

mips_calculation calculator::jump() const {
  const quv_vma destination =
      is_local() ? target() : symbol_ + signed_addend(mips_jump_region_bits);
  mips_calculation result = masked(destination >> 2);
  result.off_word_boundary = (destination & 2) != 0;
  if (is_local()) return result;
  // A jump keeps the upper address bits of its delay slot, so the exclusive or must leave none of
  // them set. From 0x0ffffffc the delay slot is at 0x10000000: 0x10000100 can be reached,
  // 0x0ffffff0 cannot.
  const bool leaves_region =
      mips_narrow(input(), destination ^ (place() + instruction_size)) >> mips_jump_region_bits;
  // An undefined weak symbol counts as 0, often in another region; that alone must not fail the
  // link.
  if (leaves_region && global_->type != quv_link_hash_undefweak) result.outcome = overflow;
  return result;
}

mips_calculation calculator::branch() const {
  // The field counts instructions, so 16 bits of it span 18 bits of bytes, and the check comes
  // before the shift. A distance of 0x1fffc fits and is stored as 0x7fff; 0x20000 overflows.
  mips_calculation result = checked(symbol_ + signed_addend(18) - place(), 18);
  // Replaces the value alone, so an overflow found above still stands.
  result.value = masked(result.value >> reloc_.howto->rightshift).value;
  return result;
}

mips_calculation calculator::leave_to_vxworks_loader() const {
  mips_elf_append_dynamic_relocation(info(), global_->dynamic_index, type_, place(), addend_);
  if (mips_is_readonly(context_.input.section)) info().dt_flags |= DF_TEXTREL;
  return {value, 0};
}

/// A global symbol's GOT word holds the symbol's own address, which the loader may change, so
/// there is no word for an offset from it. A page relocation adds its offset in the instruction
/// that pairs with it.
bool calculator::global_word_takes_addend() const {
  if (addend_ == 0 || type_ == R_MIPS_GOT_PAGE) return true;
  _quv_error_handler(
      _("%B: %A+0x%lx: %s against `%s' has an addend, which its GOT entry cannot hold"), input(),
      context_.input.section, reloc_.offset, reloc_.howto->name, global_->string);
  return quv_fail(quv_error_bad_value);
}

std::optional<quv_vma> calculator::global_got_index() const {
  if (!global_word_takes_addend()) return std::nullopt;
  const auto index = mips_elf_global_got_index(info(), input(), global_);
  // With dynamic sections the word is filled when the symbol is written.
  if (index && !table().dynamic_sections_made) {
    mips_store_word(info().output_quv, table().got_section, *index, symbol_);
  }
  return index;
}

std::optional<quv_vma> calculator::got_index() const {
  // The module's entry belongs to no symbol, hence the empty key and the value 0.
  if (type_ == R_MIPS_TLS_LDM) return mips_tls_got_index(info(), input(), {}, got_tls_ldm, 0);
  if (type_ == R_MIPS_TLS_GD || type_ == R_MIPS_TLS_GOTTPREL) {
    const uint8_t kind = type_ == R_MIPS_TLS_GD ? got_tls_gd : got_tls_ie;
    // A global symbol's entry is found by the symbol alone. A local one's key includes the addend,
    // so two addends to one local symbol need two entries.
    if (global_) {
      if (!global_word_takes_addend()) return std::nullopt;
      return mips_tls_got_index(info(), input(), {.symbol = global_}, kind, symbol_);
    }
    const mips_got_key key{nullptr, input(), reloc_.symbol_index, reloc_.explicit_addend};
    return mips_tls_got_index(info(), input(), key, kind, target());
  }
  if (table().vxworks_mode && mips_is_call(type_) && global_ && global_->has_plt_offset()) {
    // The slot lies outside the GOT section, yet is given as an offset from its start, because
    // got_offset() adds that start back. The subtraction may wrap around, and the addition undoes
    // it.
    return mips_vxworks_plt_slot(info(), mips_plt_index(info(), *global_)) -
           quv_output_address(table().got_section);
  }

  // The GOT16 of an input's own symbol has a low part to go with it; that of a global one has not.
  const bool wants_page = type_ == R_MIPS_GOT_PAGE
                              ? uses_page()
                              : mips_is_got16(type_) && !global_ && !table().vxworks_mode;
  // Addresses near each other share such a word: 0x12345678 uses the word for 0x12340000, and its
  // low part adds 0x5678.
  if (wants_page) return mips_elf_local_got_index(info(), input(), page_of(target()));
  return has_global_word() ? global_got_index()
                           : mips_elf_local_got_index(info(), input(), target());
}

mips_calculation calculator::got_offset() const {
  const auto index = got_index();
  if (!index) return {failed};
  const quv_vma offset = address_of(table().got_section) + *index - context_.gp;
  // A high and low pair reaches a GOT of any size that 32 bits can span, so neither half is
  // checked. The single-instruction types below must have their word within a signed 16-bit offset
  // of gp.
  if (type_ == R_MIPS_GOT_HI16 || type_ == R_MIPS_CALL_HI16) return masked(mips_elf_high(offset));
  if (type_ == R_MIPS_GOT_LO16 || type_ == R_MIPS_CALL_LO16) return masked(offset);
  return checked(offset, 16);
}

}  // namespace

mips_calculation mips_elf_calculate_relocation(const mips_section_context &context,
                                               const mips_relocation &reloc, bool is_intermediate) {
  return calculator(context, reloc).calculate(is_intermediate);
}

const char *mips_relocation_symbol_name(quv *input, const mips_relocation &reloc) {
  if (reloc.global != nullptr) return reloc.global->string;
  // With no symbol of either kind, messages use the name of the undefined section.
  if (reloc.local == nullptr) return quv_und_section.name;
  return quv_elf_sym_name(input, elf_tdata(input)->symtab_hdr, *reloc.local, reloc.symbol_section);
}
