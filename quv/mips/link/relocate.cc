// Applying the relocations of an input section, or in a relocatable link adjusting their addends.

#include <algorithm>
#include <array>

#include "quv/core/intl.h"
#include "quv/elf/link/relocs.h"
#include "quv/elf/symbols.h"
#include "quv/link/general_way.h"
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

constexpr size_t relocs_per_n64_record = 3;

bool is_gp_relative(unsigned type) {
  return type == R_MIPS_GPREL16 || type == R_MIPS16_GPREL || type == R_MIPS_GPREL32 ||
         type == R_MIPS_LITERAL;
}

/// The type of a relocation record of the class.
template <bool Is64>
unsigned type_of(quv_vma info) {
  return Is64 ? elf64_r_type(info) : elf32_r_type(info);
}

/// Whether the relocation after `position` takes the result of the one there as its addend. Asked
/// of nearly every relocation by the plain walk, where left out of line it costs more than the
/// test.
template <bool Is64>
inline bool continues(std::span<const elf_internal_rela> relocs, size_t position) {
  const size_t next = position + 1;
  return next < relocs.size() && relocs[next].r_offset == relocs[position].r_offset &&
         !mips_is_marker(type_of<Is64>(relocs[next].r_info));
}

/// The part of an addend that a REL relocation's field holds.
quv_vma field_part(const reloc_howto_struct &howto, quv_vma addend) {
  if (mips_is_hi16(howto.type) || mips_is_got16(howto.type)) return mips_elf_high(addend);
  if (howto.type == R_MIPS_HIGHER) return mips_elf_higher(addend);
  if (howto.type == R_MIPS_HIGHEST) return mips_elf_highest(addend);
  return addend >> howto.rightshift;
}

/// What a relocation of a plain type takes from its howto; see `plain_walk`. A row is filled when
/// its type is first met, since most sections hold a few relocations of a few types.
struct plain_howto {
  enum class kind : uint8_t { unseen, plain, not_plain };
  uint32_t src_mask = 0;
  uint32_t dst_mask = 0;
  uint8_t rightshift = 0;
  kind is = kind::unseen;
  bool is_rel = false;  ///< The addend is in the field.
};

/// Above the plain types; its row of a table of them is of no type.
constexpr unsigned plain_type_limit = R_MIPS_LO16 + 1;

}  // namespace

/// What a plain relocation takes from its howto, by form (REL or RELA) and type.
struct mips_plain_howtos {
  std::array<std::array<plain_howto, plain_type_limit + 1>, 2> rows = {};
};

namespace {

/// The rows of the plain types' howtos, kept from one input to the next: they depend only on the
/// back end's table of howtos, and an output's inputs nearly always share one.
struct plain_howto_cache {
  using source = decltype(elf_backend_data::mips_rtype_to_howto);
  source howtos = nullptr;
  mips_plain_howtos table;

  mips_plain_howtos &for_howtos(source wanted) {
    if (howtos != wanted) {
      howtos = wanted;
      table = {};
    }
    return table;
  }
};

/// A symbol against which relocations of the plain types can be plain, with its address.
struct plain_target {
  mips_elf_link_hash_entry *symbol = nullptr;
  quv_vma address = 0;
};
/// The index of no symbol: relocations hold at most 32 bits of one.
constexpr size_t no_symbol_at_hand = SIZE_MAX;

/// The walk over one section's relocations that applies the plain ones (see `table`). It is made
/// for every relocated section before anything else, from what its input shares with the input's
/// other sections, since most sections need nothing more.
class plain_walk {
public:
  plain_walk(const mips_relocated_input &facts, const elf_relocation_input &input)
      : facts_(facts), input_(input) {
    const elf_internal_shdr &first = elf_rel_hdr(input.section);
    first_table_size_ = elf_entry_count(first) * facts.relocs_per_record;
    first_is_rel_ = first.sh_entsize == facts.sizes->sizeof_rel;
  }

  /// Applies the plain relocations from `position` on, and answers the position of the first that
  /// is not one (or the count); that one is left unchanged for the general way, reports included.
  size_t from(size_t position) {
    const bool is_big = facts_.order == byte_order::big;
    if (facts_.is_64) {
      return is_big ? from<byte_order::big, true>(position)
                    : from<byte_order::little, true>(position);
    }
    return is_big ? from<byte_order::big, false>(position)
                  : from<byte_order::little, false>(position);
  }

private:
  template <byte_order Order, bool Is64>
  size_t from(size_t position);
  template <byte_order Order, bool Is64>
  size_t table(size_t position, size_t end);
  bool is_rel(size_t position) const;
  plain_target find_target(size_t index) const;
  static void note_target(mips_elf_link_hash_entry &symbol);
  static bool is_target(const mips_elf_link_hash_entry &symbol);
  bool is_plain_howto(plain_howto &row, unsigned type, bool is_rel) const;

  const mips_relocated_input &facts_;
  const elf_relocation_input &input_;
  size_t first_table_size_;  ///< The relocations of the first relocation section.
  bool first_is_rel_;

  /// The symbol that the last plain relocation had: a high part's low part usually follows it.
  size_t index_at_hand_ = no_symbol_at_hand;
  plain_target target_at_hand_;
};

class section_relocator {
public:
  section_relocator(quv_link_info &info, const elf_relocation_input &input,
                    const mips_relocated_input &facts, plain_walk &plain)
      : info_(info), input_(input), file_(input.input), section_(input.section),
        is_final_(!info.relocatable), keeps_addends_(info.relocatable || info.emit_relocs),
        symbols_(facts.symbols), relocs_(section_, input.relocs, *facts.sizes),
        address_(quv_output_address(section_)), input_facts_(facts), plain_(plain) {}

  /// Relocates from `first` on; those before it are done.
  bool relocate_all(size_t first) {
    const size_t count = relocs_.size();
    for (position_ = first; position_ < count; ++position_) {
      // A value saved for the next relocation is taken only by the general way.
      if (input_facts_.may_be_plain && !saved_addend_ && position_ != first) {
        position_ = plain_.from(position_);
        if (position_ == count) break;
      }
      if (!relocate()) return false;
    }
    return true;
  }

private:
  elf_internal_rela &record() const { return input_.relocs[position_]; }
  const reloc_howto_struct &howto() const { return *reloc_.howto; }
  const char *symbol_name() const { return mips_relocation_symbol_name(file_, reloc_); }

  /// Whether the next relocation takes the result of the one at hand as its addend.
  bool is_continued() const {
    return relocs_.is_64() ? continues<true>(input_.relocs, position_)
                           : continues<false>(input_.relocs, position_);
  }

  bool relocate();
  bool find_symbol();
  bool find_field();
  std::optional<unsigned> composed_field_size();
  void discard();
  void read_addend();
  void adjust_kept_addend();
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
  mips_section_relocs relocs_;
  const quv_vma address_;  ///< Of the section.
  /// Whether its relocations can be plain ones (see `plain_walk`), and its byte order.
  const mips_relocated_input &input_facts_;
  plain_walk &plain_;

  /// What only the general way needs, made when it first takes a relocation: most sections need
  /// none of it.
  struct general_tools {
    mips_howto_cache howtos;
    mips_section_context context;
  };
  std::optional<general_tools> general_;
  general_tools &general() {
    if (!general_) {
      general_.emplace(
          general_tools{.howtos = mips_howto_cache(file_),
                        .context = {.info = info_,
                                    .input = input_,
                                    .address = address_,
                                    .gp = mips_elf_input_gp(info_, file_),
                                    .gp0 = elf_tdata(file_)->gp,
                                    .is_stub_section = section_allows_mips16_refs_p(section_)}});
    }
    return *general_;
  }

  /// The global symbol that the general way last looked up, and its index.
  size_t global_index_ = no_symbol_at_hand;
  mips_elf_link_hash_entry *global_at_hand_ = nullptr;

  // The relocation at hand.
  size_t position_ = 0;
  bool is_rel_ = false;
  mips_relocation reloc_;
  quv_byte *field_ = nullptr;
  unsigned field_size_ = 0;
  quv_byte *doubleword_ = nullptr;  ///< For an o32 R_MIPS_64, whose field is the low word of this.
  std::optional<quv_vma> saved_addend_;
};

/// Whether a relocation of the first relocation section's form keeps its addend in its field; the
/// rest are of the second's.
bool plain_walk::is_rel(size_t position) const {
  if (position < first_table_size_) return first_is_rel_;
  const elf_internal_shdr *second = elf_rare_data(*elf_data(input_.section)).rel_hdr2;
  return second != nullptr && second->sh_entsize == facts_.sizes->sizeof_rel;
}

/// Most of a static link is HI16, LO16, 26 and 32 relocations against symbols that the output
/// defines, whose values are the plain sums of the general way below, with none of its detours:
/// no stub, no mode change, no pairing of REL high parts, no dynamic relocation, no overflow.
template <byte_order Order, bool Is64>
size_t plain_walk::from(size_t position) {
  // Only an ELF64 record holds more than one relocation.
  if (!Is64 && facts_.relocs_per_record != 1) return position;
  // The relocations of each relocation section are of one form, so each table is walked apart.
  const size_t count = input_.relocs.size();
  for (const size_t table_end : {std::min(first_table_size_, count), count}) {
    if (position < table_end) position = table<Order, Is64>(position, table_end);
    if (position < table_end) break;
  }
  return position;
}

/// The plain walk over the relocations from `position` to `end`, all of one table. Kept out of
/// line: merged into the general way's loop, the walk loses registers that it needs for every
/// relocation.
template <byte_order Order, bool Is64>
[[gnu::noinline]] size_t plain_walk::table(size_t position, size_t end) {
  // What the walk needs is copied out of the members first: a write to a field could otherwise be
  // taken to change any of them.
  const size_t relocs_per_record = facts_.relocs_per_record;
  const std::span<const elf_internal_rela> relocs = input_.relocs;
  const mutable_byte_span section_contents = input_.contents;
  const quv_section *section = input_.section;
  const bool is_allocated = (section->flags & SEC_ALLOC) != 0;
  const quv_vma address = quv_output_address(section);
  size_t index_at_hand = index_at_hand_;
  plain_target target_at_hand = target_at_hand_;

  // Only the first relocation of an ELF64 record has a symbol.
  size_t slot = Is64 ? position % relocs_per_record : 0;
  const bool is_rel = this->is_rel(position);
  plain_howto *const howtos = facts_.plain_howtos->rows[is_rel].data();
  for (; position < end; ++position) {
    const elf_internal_rela &rec = relocs[position];
    const unsigned type = type_of<Is64>(rec.r_info);
    size_t index = Is64 ? elf64_r_sym(rec.r_info) : elf32_r_sym(rec.r_info);
    if (Is64) {
      if (slot != 0) index = STN_UNDEF;
      if (++slot == relocs_per_record) slot = 0;
    }
    plain_howto &howto = howtos[std::min(type, plain_type_limit)];
    if (howto.is != plain_howto::kind::plain && !is_plain_howto(howto, type, is_rel)) {
      // The general way does nothing for an empty relocation either.
      if (type == R_MIPS_NONE && index == STN_UNDEF) continue;
      break;
    }
    // `STN_UNDEF` is never at hand, so it is always looked up, and found wanting.
    if (index != index_at_hand) {
      const plain_target found = find_target(index);
      if (found.symbol == nullptr) break;
      index_at_hand = index;
      target_at_hand = found;
    }
    const mips_elf_link_hash_entry &symbol = *target_at_hand.symbol;
    // A word can be left to the loader, and a jump to a symbol made local is worked out as a local
    // one's.
    if (type == R_MIPS_32 && !symbol.needs_static_resolution && is_allocated) break;
    if (type == R_MIPS_26 && symbol.made_local) break;
    if (continues<Is64>(relocs, position)) break;
    if (!range_fits(rec.r_offset, word_size, section_contents.size())) break;

    quv_byte *field = section_contents.data() + rec.r_offset;
    // No MIPS16 field is plain, so none needs unshuffling.
    const quv_vma contents = load<uint32_t>(field, Order);
    const quv_vma addend =
        howto.is_rel ? (contents & howto.src_mask) << howto.rightshift : rec.r_addend;
    quv_vma value = target_at_hand.address + addend;
    if (type == R_MIPS_HI16) value = mips_elf_high(value);
    if (type == R_MIPS_26) {
      const quv_vma destination =
          target_at_hand.address +
          (howto.is_rel ? sign_extend(addend, mips_jump_region_bits) : addend);
      const quv_vma delay_slot = address + rec.r_offset + word_size;
      // The region as an address of the class: a 32-bit link's addresses may have their signs
      // extended.
      constexpr unsigned address_bits = Is64 ? 64 : 32;
      if (sign_extend(destination ^ delay_slot, address_bits) >> mips_jump_region_bits != 0) {
        break;
      }
      value = destination >> 2;
    }
    store<uint32_t>(field, (contents & ~howto.dst_mask) | (value & howto.dst_mask), Order);
  }
  index_at_hand_ = index_at_hand;
  target_at_hand_ = target_at_hand;
  return position;
}

/// Whether the type's relocations of a form can be plain, its howto's row filled if the type has
/// not been met before. The plain types' howtos are the same for every relocation of a form.
bool plain_walk::is_plain_howto(plain_howto &row, unsigned type, bool is_rel) const {
  static_assert(R_MIPS_32 < plain_type_limit && R_MIPS_26 < plain_type_limit &&
                R_MIPS_HI16 < plain_type_limit && R_MIPS_LO16 < plain_type_limit);
  if (row.is == plain_howto::kind::unseen) {
    row.is = plain_howto::kind::not_plain;
    // A REL high part's addend is completed by its low part's, which the short way leaves to the
    // general one.
    if (!mips_is_plain_type(type) || (is_rel && type == R_MIPS_HI16)) return false;
    const reloc_howto_struct *howto = facts_.howtos(type, !is_rel);
    // The short way reads and writes a word; any other field is left to the general one.
    constexpr quv_vma word_mask = 0xffffffff;
    if (howto == nullptr || quv_get_reloc_size(howto) != word_size ||
        (howto->src_mask | howto->dst_mask) > word_mask) {
      return false;
    }
    row = {.src_mask = static_cast<uint32_t>(howto->src_mask),
           .dst_mask = static_cast<uint32_t>(howto->dst_mask),
           .rightshift = static_cast<uint8_t>(howto->rightshift),
           .is = plain_howto::kind::plain,
           .is_rel = is_rel};
  }
  return row.is == plain_howto::kind::plain;
}

/// The symbol of a relocation against `index` if one of the plain types can be plain; no symbol if
/// not. In line: a run against one symbol is short (the halves of an address), so most runs start
/// with a lookup, and a call would cost the walk as much again in saved registers.
inline plain_target plain_walk::find_target(size_t index) const {
  if (index == STN_UNDEF ||
      (index < input_.local_sections.size() && input_.local_sections[index] != nullptr)) {
    return {};
  }
  mips_elf_link_hash_entry *symbol = mips_entry(facts_.symbols(index));
  if (symbol == nullptr) return {};
  // Most symbols are the targets of several relocations, in several sections.
  if (!symbol->is_plain_target_known) note_target(*symbol);
  if (!symbol->is_plain_target) return {};
  return {symbol, symbol->address()};
}

/// Settles once whether the symbol can be a plain target; out of line, since it is asked once.
[[gnu::noinline]] void plain_walk::note_target(mips_elf_link_hash_entry &symbol) {
  symbol.is_plain_target_known = true;
  symbol.is_plain_target = is_target(symbol);
}

/// Whether relocations of the plain types against the symbol can be plain: it is defined in a
/// section that reaches the output, is not given by an expression, which each relocation against
/// it readies anew, and has nothing that the general way would detour through.
bool plain_walk::is_target(const mips_elf_link_hash_entry &symbol) {
  return symbol.is_defined() && symbol.symbol_type != STT_RELC && symbol.symbol_type != STT_SRELC &&
         symbol.def.section->output_section != nullptr &&
         !quv_is_discarded_section(symbol.def.section) && !elf_st_is_mips16(symbol.st_other) &&
         symbol.rare().fn_stub_section == nullptr && symbol.rare().la25_stub == nullptr &&
         !mips_names_gp_symbol(symbol.string);
}

bool section_relocator::relocate() {
  const size_t index = relocs_.symbol_index(position_);
  if (index == STN_UNDEF && relocs_.type(position_) == R_MIPS_NONE) return true;

  const std::optional<quv_vma> saved = std::exchange(saved_addend_, std::nullopt);
  const elf_internal_rela &rec = record();
  is_rel_ = relocs_.is_rel(position_);
  const auto [found, field_size] = general().howtos.find(relocs_.type(position_), !is_rel_);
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
  // Relocations often come in runs against one symbol, such as the halves of an address.
  if (index != global_index_) {
    global_index_ = index;
    global_at_hand_ = mips_entry(symbols_(index));
  }
  reloc_.global = global_at_hand_;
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
  if (is_continued()) {
    const std::optional<unsigned> size = composed_field_size();
    if (!size) return false;
    field_size_ = std::min(field_size_, *size);
  }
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

/// The size of the field of a composed relocation: that of its last part, the only one that writes
/// it. An earlier part may be wider (`R_MIPS_SUB` is a doubleword) but has no bytes of its own.
std::optional<unsigned> section_relocator::composed_field_size() {
  size_t last = position_ + 1;
  while (relocs_.is_64() ? continues<true>(input_.relocs, last)
                         : continues<false>(input_.relocs, last)) {
    ++last;
  }
  const auto [found, size] = general().howtos.find(relocs_.type(last), !relocs_.is_rel(last));
  if (found == nullptr) return std::nullopt;
  return size;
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
void section_relocator::adjust_kept_addend() {
  if (reloc_.global != nullptr || !relocs_.starts_record(position_)) return;
  if (is_gp_relative(howto().type))
    record().r_addend += general().context.gp0 - elf_tdata(info_.output_quv)->gp;
  if (reloc_.local == nullptr || elf_st_type(reloc_.local->st_info) != STT_SECTION) return;

  if (!info_.relocatable && reloc_.symbol_section->output_section != nullptr) {
    quv_section *holder = reloc_.symbol_section;
    _quv_elf_rela_local_sym(info_.output_quv, *reloc_.local, holder, record());
  }
  record().r_addend += reloc_.symbol_section->output_offset;
}

bool section_relocator::resolve() {
  const bool is_intermediate = is_continued();
  const mips_calculation result =
      mips_elf_calculate_relocation(general().context, reloc_, is_intermediate);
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
  const quv_vma delay_slot = address_ + reloc_.offset + word_size;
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

/// What the relocation of every section of `file` shares, worked out for its first one.
const mips_relocated_input &facts_of_input(quv_link_info &info, const quv *file) {
  mips_relocated_input &facts = mips_hash_table(info).relocated_input;
  if (facts.file == file) return facts;
  // The contents of a file of another machine can be copied, but not relocated.
  if (!is_mips_elf(file)) {
    facts = {.file = file, .is_mips = false};
    return facts;
  }
  const elf_size_info &sizes = elf_sizes(file);
  const auto howtos = elf_backend(file).mips_rtype_to_howto;
  thread_local plain_howto_cache plain_howtos;
  // Only a final link that keeps no relocations for the output can take the plain walk.
  facts = {.file = file,
           .is_mips = true,
           .order = quv_byte_order(file),
           .may_be_plain = !info.relocatable && !info.emit_relocs && !info.shared &&
                           (elf_header(file).e_flags & EF_MIPS_MACH) != E_MIPS_MACH_9000 &&
                           !quv_link_takes_general_way(),
           .is_64 = sizes.arch_size != 32,
           .has_n64_records = sizes.int_rels_per_ext_rel == relocs_per_n64_record,
           .relocs_per_record = sizes.int_rels_per_ext_rel,
           .sizes = &sizes,
           .symbols = elf_link_symbol_finder(file),
           .howtos = howtos,
           .plain_howtos = &plain_howtos.for_howtos(howtos)};
  return facts;
}

/// No special symbol of the n64 ABI stands for a value that this link can supply, so a record
/// whose second type takes one cannot be applied, nor copied to a relocatable output.
bool takes_no_special_symbol(const elf_relocation_input &input, const mips_relocated_input &facts) {
  if (!facts.has_n64_records) return true;
  for (size_t i = 0; i + relocs_per_n64_record <= input.relocs.size(); i += relocs_per_n64_record) {
    const auto record = input.relocs.subspan(i, relocs_per_n64_record);
    if (const std::optional<size_t> special = mips_elf64_used_special_symbol(record)) {
      _quv_error_handler(_("%s(%s): relocation %d has unsupported special symbol %ld"),
                         input.input->filename, input.section->name,
                         static_cast<int>(i / relocs_per_n64_record), *special);
      return quv_fail(quv_error_bad_value);
    }
  }
  return true;
}

/// The relocations from `first` on, which the plain walk left. Out of line, so that the sections
/// that the walk relocates whole are not made to pay for the general way's frame.
[[gnu::noinline]] bool relocate_generally(quv_link_info &info, const elf_relocation_input &input,
                                          const mips_relocated_input &facts, plain_walk &plain,
                                          size_t first) {
  return section_relocator(info, input, facts, plain).relocate_all(first);
}

}  // namespace

elf_relocate_result _quv_mips_elf_relocate_section(quv *, quv_link_info &info,
                                                   const elf_relocation_input &input) {
  const mips_relocated_input &facts = facts_of_input(info, input.input);
  if (!facts.is_mips) {
    const bool ok =
        input.relocs.empty() || (input.ready_symbols(0) && quv_fail(quv_error_wrong_format));
    return ok ? elf_relocate_result::done : elf_relocate_result::failed;
  }
  // Most sections are relocated by the plain walk alone, whose symbols need no readying. The
  // records of the n64 ABI are checked before anything is applied, and so readied first.
  const bool readies_first = !facts.may_be_plain || facts.has_n64_records;
  if (readies_first && !(input.ready_symbols(0) && takes_no_special_symbol(input, facts))) {
    return elf_relocate_result::failed;
  }
  plain_walk plain(facts, input);
  const size_t first_general = facts.may_be_plain ? plain.from(0) : 0;
  const bool ok = first_general == input.relocs.size() ||
                  ((readies_first || input.ready_symbols(first_general)) &&
                   relocate_generally(info, input, facts, plain, first_general));
  return ok ? elf_relocate_result::done : elf_relocate_result::failed;
}
