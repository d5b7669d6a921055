// The final link: the gp value, and the MIPS sections that are merged rather than joined.

#include <map>

#include "pallum/byte_writer.h"
#include "quv/core/intl.h"
#include "quv/core/io.h"
#include "quv/elf/link/elf_link.h"
#include "quv/link/link_order.h"
#include "quv/mips/link/abi_flags.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/link/stubs.h"
#include "quv/mips/mdebug.h"

namespace {

constexpr std::string_view gp_table_prefix = ".gptab";

std::optional<quv_vma> address_of_symbol(quv_link_info &info, std::string_view name) {
  const quv_link_hash_entry *entry = quv_link_hash_lookup(info.hash, name, false, false, true);
  if (entry == nullptr || entry->type != quv_link_hash_defined ||
      !entry->def.section->output_section) {
    return std::nullopt;
  }
  return entry->address();
}

quv_vma choose_gp(const quv *output, quv_link_info &info) {
  const bool vxworks = mips_hash_table(info).vxworks_mode;
  if (const auto gp = address_of_symbol(info, "_gp")) return *gp;
  if (const auto got = address_of_symbol(info, "_GLOBAL_OFFSET_TABLE_"); got && vxworks)
    return *got;
  if (!info.relocatable) return 0;

  quv_vma lowest = ~quv_vma{0};
  for (const quv_section *section : quv_sections(output)) {
    if (elf_section_flags(section) & SHF_MIPS_GPREL) lowest = std::min(lowest, section->vma);
  }
  return lowest + (vxworks ? 0 : mips_gp_offset);
}

/// Takes the input sections of an output section away from the ELF linker, which would copy them.
void drop_link_orders(quv_section *section) {
  for (const quv_link_order *order : quv_link_orders(section)) {
    if (order->is_indirect()) order->section->flags &= ~SEC_HAS_CONTENTS;
  }
  section->map_head.link_order = section->map_tail.link_order = nullptr;
}

/// The first bytes of a section where its input's stream holds them, as a read of its contents
/// would give them; nothing where they have to be read.
std::optional<byte_span> held_record(quv_section *section, size_t size) {
  quv *input = section->owner;
  if ((section->flags & (SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_CONSTRUCTOR)) != SEC_HAS_CONTENTS ||
      !range_fits(0, size, quv_get_section_limit(section)) || input->direction != read_direction ||
      input->xvec->_quv_get_section_contents != _quv_generic_get_section_contents) {
    return std::nullopt;
  }
  return quv_held_bytes(input, section->filepos, size);
}

bool add_register_masks(mips_reginfo &merged, quv_section *section) {
  // Every input has one, and most are held whole by their streams.
  std::array<quv_byte, MIPS_REGINFO32_SIZE> record;
  byte_span bytes = record;
  if (const std::optional<byte_span> held = held_record(section, record.size())) {
    bytes = *held;
  } else if (!quv_get_section_contents(section->owner, section, record, 0)) {
    return false;
  }
  const mips_reginfo masks = quv_mips_elf32_swap_reginfo_in(section->owner, bytes);
  merged.ri_gprmask |= masks.ri_gprmask;
  for (size_t i = 0; i < masks.ri_cprmask.size(); ++i) merged.ri_cprmask[i] |= masks.ri_cprmask[i];
  return true;
}

/// The registers that any input uses. The gp value is put in when the file is closed.
std::optional<byte_vector> merge_reginfo(const quv *output, const quv_link_info &info,
                                         const quv_section *section) {
  mips_reginfo merged;
  for (const quv_link_order *order : quv_link_orders(section)) {
    if (order->is_indirect() && !add_register_masks(merged, order->section)) return std::nullopt;
  }
  // All but the first were discarded as its duplicates. Loading noted most inputs' own, in
  // the order of the inputs; the others are looked up.
  const std::vector<quv_section *> &noted = mips_hash_table(info).register_records;
  size_t next_noted = 0;
  for (const quv *input : quv_link_inputs(info)) {
    quv_section *duplicate = next_noted < noted.size() && noted[next_noted]->owner == input
                                 ? noted[next_noted++]
                                 : quv_get_section_by_name(input, ".reginfo");
    if (duplicate == nullptr || duplicate->kept_section == nullptr) continue;
    if (!add_register_masks(merged, duplicate)) return std::nullopt;
  }
  byte_vector record(MIPS_REGINFO32_SIZE);
  quv_mips_elf32_swap_reginfo_out(output, merged, record);
  return record;
}

/// A GP table says, for each limit of small data, how many bytes its section would hold.
std::optional<byte_vector> merge_gp_tables(const quv *output, const quv_section *section) {
  std::map<uint32_t, uint32_t> growth;  // What each limit adds to the one below it.
  for (const quv_link_order *order : quv_link_orders(section)) {
    if (!order->is_indirect()) continue;
    const auto table = quv_malloc_and_get_section(order->section->owner, order->section);
    if (!table) return std::nullopt;
    byte_reader in = quv_reader(order->section->owner, *table);
    in.skip(MIPS_GPTAB_ENTRY_SIZE);
    for (uint32_t last = 0; in.holds(MIPS_GPTAB_ENTRY_SIZE);) {
      const uint32_t limit = in.u32();
      const uint32_t bytes = in.u32();
      growth[limit] += bytes - std::exchange(last, bytes);
    }
  }

  byte_vector merged;
  byte_writer out(merged, quv_byte_order(output));
  out.u32(elf_tdata(output)->gp_size);
  out.u32(0);
  uint32_t total = 0;
  for (const auto &[limit, bytes] : growth) {
    out.u32(limit);
    out.u32(total += bytes);
  }
  return merged;
}

/// A table is named after the section it describes, which without small data is the ordinary one.
bool name_gp_table(const quv *output, quv_section *section) {
  const std::string_view subject = section->name + gp_table_prefix.size();
  if (subject != ".sdata" && subject != ".sbss") {
    _quv_error_handler(_("%s: illegal section name `%s'"), output->filename, section->name);
    return quv_fail(quv_error_nonrepresentable_section);
  }
  if (quv_get_section_by_name(output, subject) == nullptr) {
    section->name = subject == ".sdata" ? ".gptab.data" : ".gptab.bss";
  }
  return true;
}

/// The output sections whose contents are worked out here.
class merged_sections {
public:
  merged_sections(quv *output, quv_link_info &info) : output_(output), info_(info) {}

  bool gather(quv_section *section) {
    const std::string_view name = section->name;
    if (name == ".reginfo") return keep(section, merge_reginfo(output_, info_, section));
    if (name == ".MIPS.abiflags") {
      std::optional<byte_vector> merged = mips_merge_abi_flags(output_, info_, section);
      return !merged || keep(section, std::move(merged));
    }
    if (name == ".mdebug") {
      mdebug_ = _quv_mips_elf_gather_mdebug(output_, info_, section);
      drop_link_orders(section);
      return mdebug_ != nullptr;
    }
    return !name.starts_with(".gptab.") || gather_gp_table(section);
  }

  bool write() const {
    for (const auto &[section, contents] : contents_) {
      if (!(section->flags & SEC_HAS_CONTENTS)) continue;
      if (!quv_set_section_contents(output_, section, contents, 0)) return false;
    }
    return mdebug_ == nullptr || mdebug_->write();
  }

private:
  bool keep(quv_section *section, std::optional<byte_vector> contents) {
    if (!contents) return false;
    drop_link_orders(section);
    contents_.emplace_back(section, std::move(*contents));
    return true;
  }

  bool gather_gp_table(quv_section *section) {
    if (!info_.relocatable) {
      drop_link_orders(section);
      quv_section_list_remove(output_, section);
      --output_->section_count;
      return true;
    }
    if (!name_gp_table(output_, section) || !keep(section, merge_gp_tables(output_, section))) {
      return false;
    }
    section->size = contents_.back().second.size();
    return true;
  }

  quv *output_;
  quv_link_info &info_;
  std::vector<std::pair<quv_section *, byte_vector>> contents_;
  std::unique_ptr<mips_mdebug_output> mdebug_;
};

}  // namespace

bool _quv_mips_elf_final_link(quv *output, quv_link_info &info) {
  mips_elf_sort_dynamic_symbols(output, info);
  mips_elf_write_la25_stubs(info);
  if (elf_tdata(output)->gp == 0) elf_tdata(output)->gp = choose_gp(output, info);

  merged_sections merged(output, info);
  for (quv_section *section : quv_sections(output)) {
    if (!merged.gather(section)) return false;
  }
  return quv_elf_final_link(output, info) && merged.write();
}
