// Looking through an input section's relocations for what the link will have to provide.

#include "quv/core/intl.h"
#include "quv/elf/link/gc.h"
#include "quv/link/general_way.h"
#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/fields.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/link/stubs.h"

namespace {

bool has_compact_form(unsigned type) {
  return mips_is_address_word(type) || type == R_MIPS_26 || type == R_MIPS_GPREL16 ||
         type == R_MIPS_LITERAL || type == R_MIPS_GPREL32;
}

bool uses_got(unsigned type) {
  switch (type) {
  case R_MIPS_GOT_DISP:
  case R_MIPS_GOT_PAGE:
  case R_MIPS_GOT_OFST:
  case R_MIPS_GOT_HI16:
  case R_MIPS_GOT_LO16:
  case R_MIPS_TLS_GD:
  case R_MIPS_TLS_LDM:
  case R_MIPS_TLS_GOTTPREL: return true;
  default: return mips_is_got16(type) || mips_is_call(type);
  }
}

// What a plain relocation (see `reloc_scanner::scan_plainly`) does to its symbol, but for a word
// that may become dynamic.

void require_plain_static_resolution(mips_elf_link_hash_entry &symbol, unsigned type) {
  symbol.needs_static_resolution = true;
  if (type != R_MIPS_26) symbol.address_equality_needed = true;
}

void mark_plain_reference(mips_elf_link_hash_entry &symbol, unsigned type, bool is_pic,
                          bool is_stub_section) {
  if (type == R_MIPS_26 && !is_pic) symbol.nonpic_branch_reference = true;
  symbol.non_call_reference = true;
  if (!is_stub_section) symbol.needs_mips16_fn_stub = true;
}

/// Counts a word of `section` that holds the address of a global symbol, which the loader may
/// have to write: whether it is needed after all is known only once the symbol has been resolved.
bool count_address_word(quv_link_info &info, quv *input, const quv_section *section,
                        mips_elf_link_hash_entry &symbol) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (table.dynamic_owner == nullptr) table.dynamic_owner = input;
  ++symbol.dynamic_reloc_count;
  symbol.has_readonly_dynamic_reloc |= mips_is_readonly(section);
  return table.rel_dyn_section != nullptr || mips_elf_rel_dyn_section(info) != nullptr;
}

/// Rather than have the loader write to its read-only data, non-PIC code gets a copy or a PLT
/// entry.
bool section_prefers_copy(const quv_link_info &info, const quv *input, const quv_section *section) {
  return !info.nocopyreloc && !mips_is_pic(input) && mips_is_readonly(section);
}

class reloc_scanner {
public:
  reloc_scanner(quv *input, quv_link_info &info, quv_section *section,
                std::span<const elf_internal_rela> relocs, bool is_stub_section)
      : input_(input), info_(info), table_(mips_hash_table(info)), section_(section),
        records_(relocs), symbols_(input),
        symbol_count_(elf_entry_count(elf_tdata(input)->symtab_hdr)),
        is_stub_section_(is_stub_section), has_compact_forms_(mips_sgi_compat(input)),
        is_pic_(mips_is_pic(input)),
        may_be_plain_(!info.shared && !table_.vxworks_mode && !has_compact_forms_ &&
                      !quv_link_takes_general_way()),
        plain_words_may_be_dynamic_(may_be_plain_ && (section->flags & SEC_ALLOC) &&
                                    !prefers_copy()) {}

  /// Scans the relocation at `position` and those after it.
  bool scan_from(size_t position) {
    for (position_ = position; position_ < records_.size(); ++position_) {
      if (!scan()) return false;
    }
    return true;
  }

private:
  const elf_internal_rela &record() const { return records_[position_]; }
  mips_got_needs &got_needs() const { return mips_got_needs_of(info_, input_); }
  mips_got_key local_key() const {
    return {.input = input_, .symbol_index = index_, .addend = record().r_addend};
  }
  bool names(std::string_view name) const { return symbol_ != nullptr && name == symbol_->key(); }
  /// What the general way asks of the section's relocations, made on first need: most sections
  /// need none of it.
  mips_section_relocs &relocs() {
    if (!relocs_) relocs_.emplace(section_, records_);
    return *relocs_;
  }

  bool scan();
  bool scan_plainly();
  bool scan_by_type();
  bool scan_got_use();
  bool record_call();
  bool record_tls(uint8_t kind);
  bool record_page();
  bool can_become_dynamic() const;
  bool prefers_copy() const;
  bool scan_address_word();
  bool reserve_dynamic_relocation();
  void require_static_resolution() const;
  void mark_symbol() const;
  bool check_position_independence() const;

  quv *input_;
  quv_link_info &info_;
  mips_elf_link_hash_table &table_;
  quv_section *section_;
  std::span<const elf_internal_rela> records_;
  std::optional<mips_section_relocs> relocs_;
  const elf_link_symbol_finder symbols_;
  size_t symbol_count_;
  bool is_stub_section_;
  bool has_compact_forms_;  ///< The output keeps a compact copy of some relocations.
  bool is_pic_;
  bool may_be_plain_;  ///< See `scan_plainly`.
  /// What `can_become_dynamic` answers for a plain relocation, but for the symbol's name.
  bool plain_words_may_be_dynamic_;
  byte_vector contents_buffer_;

  // The relocation at hand.
  size_t position_ = 0;
  unsigned type_ = R_MIPS_NONE;
  size_t index_ = STN_UNDEF;
  mips_elf_link_hash_entry *symbol_ = nullptr;  ///< Null for a local one.
};

bool reloc_scanner::scan() {
  type_ = relocs().type(position_);
  index_ = relocs().symbol_index(position_);
  if (index_ != STN_UNDEF && index_ >= symbol_count_) {
    _quv_error_handler(_("%B: Malformed reloc detected for section %s"), input_, section_->name);
    return quv_fail(quv_error_bad_value);
  }
  symbol_ = index_ != STN_UNDEF ? mips_entry(symbols_(index_)) : nullptr;
  if (may_be_plain_ && symbol_ != nullptr && mips_is_plain_type(type_)) return scan_plainly();

  if (!scan_by_type()) return false;
  if (symbol_ != nullptr) {
    mark_symbol();
    if (is_gott_symbol(info_, symbol_) && !reserve_dynamic_relocation()) return false;
  }
  return !info_.shared || check_position_independence();
}

/// The general way for a HI16, LO16, 26 or 32 relocation against a global symbol, less what cannot
/// apply to it outside shared objects, VxWorks and compact relocations: no GOT, no marker, no
/// position-independence check, and none of the call types that `mark_symbol` tells apart.
bool reloc_scanner::scan_plainly() {
  // Of the question whether the loader could take the word, only the name is left to ask of
  // each; the rest holds for the whole section.
  if (type_ == R_MIPS_32 && plain_words_may_be_dynamic_ && !names("__gnu_local_gp")) {
    if (!scan_address_word()) return false;
  } else {
    require_plain_static_resolution(*symbol_, type_);
  }
  mark_plain_reference(*symbol_, type_, is_pic_, is_stub_section_);
  return true;
}

bool reloc_scanner::scan_by_type() {
  if (uses_got(type_)) return scan_got_use();
  if (has_compact_forms_ && has_compact_form(type_))
    table_.compact_rel_size += mips_compact_entry_size;
  if (mips_is_address_word(type_) && can_become_dynamic()) return scan_address_word();
  if (type_ != R_MIPS_JALR) require_static_resolution();

  if (type_ == R_MIPS_GNU_VTINHERIT) {
    return quv_elf_gc_record_vtinherit(input_, section_, symbol_, record().r_offset);
  }
  if (type_ == R_MIPS_GNU_VTENTRY && symbol_ != nullptr) {
    // A record without an addend has the entry's offset in the place of its own.
    const quv_vma entry = relocs().is_rel(position_) ? record().r_offset : record().r_addend;
    return quv_elf_gc_record_vtentry(input_, section_, symbol_, entry);
  }
  return true;
}

bool reloc_scanner::scan_got_use() {
  if (table_.dynamic_owner == nullptr) table_.dynamic_owner = input_;
  if (!mips_elf_create_got_section(table_.dynamic_owner, info_)) return false;
  if (table_.vxworks_mode && !info_.shared) {
    _quv_error_handler(_("%B: GOT reloc at 0x%lx not expected in executables"), input_,
                       record().r_offset);
    return quv_fail(quv_error_bad_value);
  }

  switch (type_) {
  case R_MIPS_GOT_OFST: return true;
  case R_MIPS_GOT_PAGE:
    if (symbol_ != nullptr) got_needs().paged_symbols.add({.symbol = symbol_}, got_tls_none);
    return record_page();
  case R_MIPS_TLS_GD: return record_tls(got_tls_gd);
  case R_MIPS_TLS_GOTTPREL:
    if (info_.shared) info_.dt_flags |= DF_STATIC_TLS;
    return record_tls(got_tls_ie);
  case R_MIPS_TLS_LDM:
    symbol_ = nullptr;
    got_needs().entries.add({}, got_tls_ldm);
    return true;
  }

  if (mips_is_call(type_)) return record_call();
  if (symbol_ != nullptr) {
    return mips_elf_record_global_got_symbol(info_, got_needs(), symbol_, got_tls_none);
  }
  if (type_ == R_MIPS_GOT_DISP || type_ == R_MIPS_GOT_LO16 ||
      (table_.vxworks_mode && mips_is_got16(type_))) {
    got_needs().entries.add(local_key(), got_tls_none);
  }
  return type_ == R_MIPS_GOT_DISP || record_page();
}

bool reloc_scanner::record_call() {
  if (symbol_ == nullptr && mips_is_call16(type_)) {
    _quv_error_handler(_("%B: CALL16 reloc at 0x%lx not against global symbol"), input_,
                       record().r_offset);
    return quv_fail(quv_error_bad_value);
  }
  if (symbol_ == nullptr) {
    if (type_ == R_MIPS_CALL_LO16) got_needs().entries.add(local_key(), got_tls_none);
    return true;
  }

  // VxWorks calls through ".got.plt", unless the function is the module's alone.
  if (table_.vxworks_mode && !symbol_->made_local) {
    got_needs().entries.add(local_key(), got_tls_none);
  } else if (!mips_elf_record_global_got_symbol(info_, got_needs(), symbol_, got_tls_none)) {
    return false;
  }
  symbol_->needs_plt_entry = true;
  symbol_->symbol_type = STT_FUNC;
  return true;
}

bool reloc_scanner::record_tls(uint8_t kind) {
  if (symbol_ != nullptr)
    return mips_elf_record_global_got_symbol(info_, got_needs(), symbol_, kind);
  got_needs().entries.add(local_key(), kind);
  return true;
}

bool reloc_scanner::record_page() {
  quv_signed_vma addend = record().r_addend;
  if (relocs().is_rel(position_)) {
    const auto contents = mips_elf_get_section_contents(section_, contents_buffer_);
    const reloc_howto_struct *howto = mips_checked_howto(input_, type_, false);
    if (!contents || howto == nullptr) return false;
    const quv_byte *field =
        mips_find_field(section_, *contents, record().r_offset, quv_get_reloc_size(howto));
    if (field == nullptr) return false;
    addend = mips_read_field(input_, *howto, field) & howto->src_mask;
    const auto low =
        mips_is_got16(type_) ? relocs().low_addend(position_, *contents) : std::nullopt;
    if (low) addend = (addend << 16) + *low;
  }
  mips_elf_record_got_page(got_needs(), index_, addend);
  return true;
}

bool reloc_scanner::can_become_dynamic() const {
  if (!(section_->flags & SEC_ALLOC)) return false;
  if (info_.shared) return true;
  if (symbol_ == nullptr || table_.vxworks_mode) return false;
  return !prefers_copy() && !names("__gnu_local_gp");
}

bool reloc_scanner::prefers_copy() const { return section_prefers_copy(info_, input_, section_); }

bool reloc_scanner::scan_address_word() {
  if (symbol_ == nullptr) return reserve_dynamic_relocation();
  return count_address_word(info_, input_, section_, *symbol_);
}

bool reloc_scanner::reserve_dynamic_relocation() {
  if (table_.dynamic_owner == nullptr) table_.dynamic_owner = input_;
  if (mips_is_readonly(section_)) info_.dt_flags |= DF_TEXTREL;
  return mips_elf_allocate_dynamic_relocations(info_, 1);
}

void reloc_scanner::require_static_resolution() const {
  if (symbol_ == nullptr) return;
  symbol_->needs_static_resolution = true;
  if (!mips_is_jump(type_) && type_ != R_MIPS_PC16) symbol_->address_equality_needed = true;
}

void reloc_scanner::mark_symbol() const {
  if (mips_relocation_needs_la25_stub(is_pic_, type_)) symbol_->nonpic_branch_reference = true;
  if (!table_.vxworks_mode && !mips_is_call(type_) && type_ != R_MIPS_JALR) {
    symbol_->non_call_reference = true;
  }
  if (type_ != R_MIPS16_26 && type_ != R_MIPS16_CALL16 && !is_stub_section_) {
    symbol_->needs_mips16_fn_stub = true;
  }
}

bool reloc_scanner::check_position_independence() const {
  const bool is_upper_part =
      mips_is_hi16(type_) || type_ == R_MIPS_HIGHER || type_ == R_MIPS_HIGHEST;
  const bool is_displacement = index_ == STN_UNDEF || (!mips_new_abi(input_) && names("_gp_disp"));
  const bool is_gott = symbol_ != nullptr && is_gott_symbol(info_, symbol_);
  if (!mips_is_jump(type_) && (!is_upper_part || is_displacement || is_gott)) return true;

  _quv_error_handler(
      _("%B: relocation %s against `%s' can not be used when making a shared object; recompile with -fPIC"),
      input_, elf_backend(input_).mips_rtype_to_howto(type_, true)->name,
      symbol_ ? symbol_->string : "a local symbol");
  return quv_fail(quv_error_bad_value);
}

/// What the plain way needs to know of an input, the same for each of its sections. It follows
/// from the input's vector (its record sizes, and whether it takes compact relocations) and its
/// header's flags alone, so the answer for the last pair met serves the sections that follow, of
/// that input and of every input like it.
struct input_kind {
  const quv_target *xvec = nullptr;
  uint32_t e_flags = 0;
  /// Each record of the file is one relocation, and none is compact.
  bool has_plain_records = false;
  bool is_64 = false;
  bool is_pic = false;
};

const input_kind &kind_of(const quv *input) {
  // Relocations are scanned on one thread, as the inputs are added.
  static input_kind last;
  const uint32_t e_flags = elf_header(input).e_flags;
  if (input->xvec != last.xvec || e_flags != last.e_flags) [[unlikely]] {
    const elf_size_info &sizes = elf_sizes(input);
    last = {.xvec = input->xvec,
            .e_flags = e_flags,
            .has_plain_records = sizes.int_rels_per_ext_rel == 1 && !mips_sgi_compat(input),
            .is_64 = sizes.arch_size != 32,
            .is_pic = mips_is_pic(input)};
  }
  return last;
}

/// Whether the relocations of an input of `kind` may be taken the plain way (see
/// `reloc_scanner::scan_plainly`): outside shared objects, VxWorks and compact relocations, where
/// each record of the file is one relocation, as outside n64.
bool may_scan_plainly(const input_kind &kind, const quv_link_info &info) {
  return !info.shared && !mips_hash_table(info).vxworks_mode && !info.hash->takes_general_way &&
         kind.has_plain_records;
}

/// The general way for the relocations of a section from `position` on, which takes plain ones
/// as `scan_plainly_where_possible` does. Out of line, so that the plain way does not make room for
/// it.
[[gnu::noinline]] bool scan_generally_from(quv *input, quv_link_info &info, quv_section *section,
                                           std::span<const elf_internal_rela> records,
                                           bool is_stub_section, size_t position) {
  return reloc_scanner(input, info, section, records, is_stub_section).scan_from(position);
}

/// What a plain relocation of `type` (HI16, LO16 or 26) does to its symbol, as
/// `require_plain_static_resolution` and `mark_plain_reference` do it: with the section's facts
/// made constants, the flags that a type sets are set together.
template <bool IsPic, bool IsStubSection>
[[gnu::always_inline]] inline void mark_plain_static(mips_elf_link_hash_entry &symbol,
                                                     unsigned type) {
  if (type == R_MIPS_26) {
    symbol.needs_static_resolution = true;
    if constexpr (!IsPic) symbol.nonpic_branch_reference = true;
    symbol.non_call_reference = true;
    if constexpr (!IsStubSection) symbol.needs_mips16_fn_stub = true;
  } else {
    symbol.needs_static_resolution = true;
    symbol.non_call_reference = true;
    if constexpr (!IsStubSection) symbol.needs_mips16_fn_stub = true;
    symbol.address_equality_needed = true;
  }
}

/// The loop of `scan_plainly_where_possible` for one kind of section; answers the position of the
/// first relocation that the plain way does not take, or `records.size()`, or -1 after a failure.
template <bool Is64, bool IsPic, bool IsStubSection>
ptrdiff_t scan_plain_records(quv *input, quv_link_info &info, quv_section *section,
                             std::span<const elf_internal_rela> records,
                             bool words_may_be_dynamic) {
  const elf_link_symbol_finder symbols(input);
  const size_t symbol_count = elf_entry_count(elf_tdata(input)->symtab_hdr);
  for (size_t position = 0; position < records.size(); ++position) {
    const quv_vma r_info = records[position].r_info;
    const unsigned type = Is64 ? elf64_r_type(r_info) : elf32_r_type(r_info);
    const size_t index = Is64 ? elf64_r_sym(r_info) : elf32_r_sym(r_info);
    mips_elf_link_hash_entry *symbol =
        mips_is_plain_type(type) && index != STN_UNDEF && index < symbol_count
            ? mips_entry(symbols(index))
            : nullptr;
    if (symbol == nullptr) return static_cast<ptrdiff_t>(position);
    if (type != R_MIPS_32) {
      mark_plain_static<IsPic, IsStubSection>(*symbol, type);
      continue;
    }
    if (words_may_be_dynamic && symbol->key() != "__gnu_local_gp") {
      if (!count_address_word(info, input, section, *symbol)) return -1;
    } else {
      require_plain_static_resolution(*symbol, type);
    }
    mark_plain_reference(*symbol, type, IsPic, IsStubSection);
  }
  return static_cast<ptrdiff_t>(records.size());
}

/// Scans a section's relocations when the plain way may apply: a relocation that the general way
/// would hand to `scan_plainly` is taken here as that takes it, with what holds for the whole
/// section kept at hand. The general way is made ready only at the first of the others, and takes
/// the section's relocations from there on.
bool scan_plainly_where_possible(quv *input, quv_link_info &info, quv_section *section,
                                 std::span<const elf_internal_rela> records, bool is_stub_section,
                                 const input_kind &kind) {
  const bool is_64 = kind.is_64;
  const bool is_pic = kind.is_pic;
  // As `section_prefers_copy`, with the input's kind at hand.
  const bool prefers_copy = !info.nocopyreloc && !is_pic && mips_is_readonly(section);
  const bool words_may_be_dynamic = (section->flags & SEC_ALLOC) && !prefers_copy;
  const auto scan = [&]<bool IsStubSection>() {
    if (is_64) {
      return is_pic ? scan_plain_records<true, true, IsStubSection>(input, info, section, records,
                                                                    words_may_be_dynamic)
                    : scan_plain_records<true, false, IsStubSection>(input, info, section, records,
                                                                     words_may_be_dynamic);
    }
    return is_pic ? scan_plain_records<false, true, IsStubSection>(input, info, section, records,
                                                                   words_may_be_dynamic)
                  : scan_plain_records<false, false, IsStubSection>(input, info, section, records,
                                                                    words_may_be_dynamic);
  };
  const ptrdiff_t stop =
      is_stub_section ? scan.template operator()<true>() : scan.template operator()<false>();
  if (stop < 0) return false;
  const auto position = static_cast<size_t>(stop);
  if (position == records.size()) return true;
  return scan_generally_from(input, info, section, records, is_stub_section, position);
}

}  // namespace

bool _quv_mips_elf_check_relocs(quv *input, quv_link_info &info, quv_section *section,
                                std::span<const elf_internal_rela> relocs) {
  if (info.relocatable) return true;
  // Every MIPS16 stub section is one of these, so the rest, nearly all, need not be offered; nor
  // need ".pdr", the one of them not named ".mips16.*", which comes with every function.
  const bool allows_mips16_refs = section_allows_mips16_refs_p(section);
  if (allows_mips16_refs && section->name[1] == 'm' &&
      !mips16_register_stub(input, info, section, relocs)) {
    return false;
  }
  if ((section->flags & SEC_EXCLUDE) && allows_mips16_refs) return true;
  if (const input_kind &kind = kind_of(input); may_scan_plainly(kind, info)) {
    return scan_plainly_where_possible(input, info, section, relocs, allows_mips16_refs, kind);
  }
  return scan_generally_from(input, info, section, relocs, allows_mips16_refs, 0);
}
