#include "quv/mips/link/abi_flags.h"

#include <algorithm>
#include <vector>

#include "formats/mips_elf.h"
#include "pallum/byte_writer.h"
#include "quv/core/byte_access.h"
#include "quv/core/intl.h"
#include "quv/elf/attributes.h"
#include "quv/elf/link/elf_link.h"
#include "quv/elf/object.h"
#include "quv/link/already_linked.h"
#include "quv/link/link_order.h"
#include "quv/mips/link/table.h"

namespace {

/// Whether a section's name is `wanted`, seen without measuring the name first: most differ
/// within a character or two.
bool mips_is_named(const char *name, std::string_view wanted) {
  for (const char c : wanted) {
    if (*name++ != c) return false;
  }
  return *name == '\0';
}

struct abi_flags {
  uint8_t isa_level = 0;
  uint8_t isa_revision = 0;
  uint8_t gpr_size = 0;
  uint8_t cpr1_size = 0;
  uint8_t cpr2_size = 0;
  uint8_t fp_abi = MIPS_ABI_FP_ANY;
  uint32_t isa_extension = 0;
  uint32_t ases = 0;
  uint32_t flags1 = 0;
  uint32_t flags2 = 0;
};

/// The version of the record that is understood.
constexpr uint16_t known_version = 0;

/// What an input's section says: an error, or a record if it holds one that is understood.
struct read_result {
  bool ok = true;
  std::optional<abi_flags> record;
};

read_result read_abi_flags(quv_section *section) {
  quv *input = section->owner;
  const auto contents = quv_malloc_and_get_section(input, section);
  if (!contents) return {.ok = false};
  byte_reader in = quv_reader(input, *contents);
  const uint16_t version = in.u16();
  const abi_flags record{.isa_level = in.u8(),
                         .isa_revision = in.u8(),
                         .gpr_size = in.u8(),
                         .cpr1_size = in.u8(),
                         .cpr2_size = in.u8(),
                         .fp_abi = in.u8(),
                         .isa_extension = in.u32(),
                         .ases = in.u32(),
                         .flags1 = in.u32(),
                         .flags2 = in.u32()};
  if (in.overran() || contents->size() != MIPS_ABIFLAGS_SIZE || version != known_version) {
    _quv_error_handler(_("%B: warning: `%A' is not one record of version 0 and is ignored"), input,
                       section);
    return {};
  }
  return {.record = record};
}

/// Of two floating-point ABIs, the one that code of both runs with, if there is one.
std::optional<uint8_t> joint_fp_abi(uint8_t first, uint8_t second) {
  const auto is_joined_by_xx = [](uint8_t abi) {
    return abi == MIPS_ABI_FP_DOUBLE || abi == MIPS_ABI_FP_64R || abi == MIPS_ABI_FP_64A;
  };
  if (first == MIPS_ABI_FP_ANY) return second;
  if (second == MIPS_ABI_FP_ANY || first == second) return first;
  if (first == MIPS_ABI_FP_XX && is_joined_by_xx(second)) return second;
  if (second == MIPS_ABI_FP_XX && is_joined_by_xx(first)) return first;
  const auto uses_64_bit_registers = [](uint8_t abi) {
    return abi == MIPS_ABI_FP_64R || abi == MIPS_ABI_FP_64A;
  };
  if (uses_64_bit_registers(first) && uses_64_bit_registers(second)) return MIPS_ABI_FP_64R;
  return std::nullopt;
}

/// Where the ABIs clash the first is kept. An input whose attributes name its ABI has been judged
/// by their merge already; one that says it only here is warned of here.
void combine_fp_abi(abi_flags &merged, const abi_flags &record, const quv_section *piece) {
  if (const std::optional<uint8_t> both = joint_fp_abi(merged.fp_abi, record.fp_abi)) {
    merged.fp_abi = *both;
  } else if (quv_elf_get_obj_attr_int(piece->owner, OBJ_ATTR_GNU, ATTR_TAG_MIPS_ABI_FP) ==
             MIPS_ABI_FP_ANY) {
    _quv_error_handler(_("%B: warning: floating-point ABI %d of `%A' does not go with %d of the "
                         "inputs before it"),
                       piece->owner, piece, record.fp_abi, merged.fp_abi);
  }
}

void combine(abi_flags &merged, const abi_flags &record, const quv_section *piece) {
  merged.isa_level = std::max(merged.isa_level, record.isa_level);
  merged.isa_revision = std::max(merged.isa_revision, record.isa_revision);
  merged.gpr_size = std::max(merged.gpr_size, record.gpr_size);
  merged.cpr1_size = std::max(merged.cpr1_size, record.cpr1_size);
  merged.cpr2_size = std::max(merged.cpr2_size, record.cpr2_size);
  combine_fp_abi(merged, record, piece);
  if (merged.isa_extension == 0) merged.isa_extension = record.isa_extension;
  merged.ases |= record.ases;
  merged.flags1 |= record.flags1;
  merged.flags2 |= record.flags2;
}

/// Inputs without a record say their level only in the header's flags, which the output's
/// combine.
void raise_to_architecture(abi_flags &merged, uint32_t e_flags) {
  struct level {
    uint32_t architecture;
    uint8_t isa_level, isa_revision;
  };
  constexpr level levels[] = {
      {E_MIPS_ARCH_1, 1, 0},   {E_MIPS_ARCH_2, 2, 0},     {E_MIPS_ARCH_3, 3, 0},
      {E_MIPS_ARCH_4, 4, 0},   {E_MIPS_ARCH_5, 5, 0},     {E_MIPS_ARCH_32, 32, 1},
      {E_MIPS_ARCH_64, 64, 1}, {E_MIPS_ARCH_32R2, 32, 2}, {E_MIPS_ARCH_64R2, 64, 2},
  };
  const auto found = std::ranges::find(levels, e_flags & EF_MIPS_ARCH, &level::architecture);
  if (found == std::end(levels)) return;
  merged.isa_level = std::max(merged.isa_level, found->isa_level);
  merged.isa_revision = std::max(merged.isa_revision, found->isa_revision);
}

byte_vector write_abi_flags(const quv *output, const abi_flags &record) {
  byte_vector contents;
  byte_writer out(contents, quv_byte_order(output));
  out.u16(known_version);
  for (const uint8_t byte : {record.isa_level, record.isa_revision, record.gpr_size,
                             record.cpr1_size, record.cpr2_size, record.fp_abi}) {
    out.u8(byte);
  }
  for (const uint32_t word : {record.isa_extension, record.ases, record.flags1, record.flags2}) {
    out.u32(word);
  }
  return contents;
}

/// The final link merges the register masks of the duplicates that this pass discards, which it
/// finds here rather than by searching every input. A section of another type that takes the
/// name first leaves the input to that search.
void note_register_record(quv_section *section, const quv_link_info &info) {
  if (info.output_quv == nullptr ||
      info.output_quv->xvec->_section_already_linked != _quv_mips_elf_section_already_linked) {
    return;
  }
  for (const quv_section *earlier = section->prev; earlier != nullptr; earlier = earlier->prev) {
    if (mips_is_named(earlier->name, ".reginfo")) return;
  }
  mips_hash_table(info).register_records.push_back(section);
}

/// A kept ".MIPS.abiflags" of the wrong size gives way to one of the right size.
bool replaced_odd_abi_flags(quv_section *section) {
  const auto is_abi_flags = [](const quv_section *candidate) {
    return (candidate->flags & SEC_LINK_ONCE) && !(candidate->flags & SEC_GROUP) &&
           mips_is_named(candidate->name, ".MIPS.abiflags");
  };
  std::vector<quv_section *> &recorded = quv_section_already_linked_table_lookup(section->name);
  const auto kept = std::ranges::find_if(recorded, is_abi_flags);
  if (kept == recorded.end() || (*kept)->size == MIPS_ABIFLAGS_SIZE) return false;
  quv_section *odd = *kept;
  _quv_error_handler(_("%B: duplicate section `%A' has different size"), odd->owner, odd);
  quv_discard_duplicate_section(odd, section);
  *kept = section;
  return true;
}

}  // namespace

std::optional<byte_vector> mips_merge_abi_flags(const quv *output, const quv_link_info &info,
                                                const quv_section *section) {
  if (section->size != MIPS_ABIFLAGS_SIZE) return std::nullopt;
  std::vector<quv_section *> pieces;
  for (const quv_link_order *order : quv_link_orders(section)) {
    if (order->is_indirect()) pieces.push_back(order->section);
  }
  // All but the first were discarded as its duplicates.
  for (const quv *input : quv_link_inputs(info)) {
    quv_section *duplicate = quv_get_section_by_name(input, section->name);
    if (duplicate != nullptr && duplicate->kept_section != nullptr) pieces.push_back(duplicate);
  }

  abi_flags merged;
  bool any = false;
  for (quv_section *piece : pieces) {
    const read_result read = read_abi_flags(piece);
    if (!read.ok) return std::nullopt;
    if (!read.record) continue;
    combine(merged, *read.record, piece);
    any = true;
  }
  if (!any) return std::nullopt;
  raise_to_architecture(merged, elf_header(output).e_flags);
  return write_abi_flags(output, merged);
}

void _quv_mips_elf_section_already_linked(quv *input, quv_section *section, quv_link_info &info) {
  // Asked of every link-once input section, so the names are compared a character at a time
  // rather than measured first.
  const char *name = section->name;
  // The reader gives this type to ".reginfo" alone.
  if (elf_section_type(section) == SHT_MIPS_REGINFO) {
    note_register_record(section, info);
  } else if ((section->flags & (SEC_LINK_ONCE | SEC_GROUP)) == SEC_LINK_ONCE &&
             mips_is_named(name, ".MIPS.abiflags") && section->size == MIPS_ABIFLAGS_SIZE &&
             !quv_is_abs_section(section->output_section) && replaced_odd_abi_flags(section)) {
    return;
  }
  _quv_elf_section_already_linked(input, section, info);
}
