/*
 * Drives the layout of a link from opening the output to setting its start address, as one fixed
 * run of steps. They pass little to each other directly: state travels through link_info, expld,
 * script_commands and the hash table, so a step relies on what earlier ones left there. Loading
 * gathers the garbage collection roots, placing ties input sections to output sections, and sizing
 * follows once the section index is gone. The closing checks and the entry point read the
 * addresses that result, so they come last.
 */
#include "jov/layout/passes.h"

#include <algorithm>
#include <limits>

#include "jov/emulation/emulation.h"
#include "jov/inputs/input_files.h"
#include "jov/layout/constructor_sets.h"
#include "jov/layout/insertion.h"
#include "jov/layout/placement.h"
#include "jov/layout/sizing.h"
#include "jov/messages.h"
#include "jov/output/link_map.h"
#include "jov/output/output_file.h"
#include "jov/script/commands.h"
#include "jov/script/evaluate.h"
#include "jov/script/memory_regions.h"
#include "jov/script/program_headers.h"
#include "jov/script/versions.h"
#include "pallum/process.h"
#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/core/queries.h"
#include "quv/core/target.h"
#include "quv/elf/backend.h"
#include "quv/link/already_linked.h"
#include "quv/link/link_hash.h"

namespace {

constexpr const char *default_entry_symbol = "start";
constexpr const char *entry_section = ".text";

quv *output() { return link_info.output_quv; }

void load_inputs() {
  quv_section_already_linked_table_init();
  lang_load_inputs();
  // This replaces the whole list, so the entry symbol has to be added after it. Both are in place
  // before the after_open hook runs.
  link_info.gc_roots = undefined_names();
  if (const auto &entry = script_commands.entry_symbol)
    link_info.gc_roots.push_back(entry->c_str());
  jov_emulation->after_open();
  quv_section_already_linked_table_free();
}

// The merge runs even when mismatches are not to be reported, since it may also fill in the
// output's own data. A silent handler then hides the library's messages and a failure is passed
// over. The handler is shared by the whole program, so the old one is put back before returning.
void merge_private_data(quv *input) {
  const quv_error_handler_type handler = quv_get_error_handler();
  if (!command_line.warn_mismatch) quv_set_error_handler([](const char *, va_list) {});
  if (!output()->xvec->_quv_merge_private_quv_data(input, output()) && command_line.warn_mismatch) {
    einfo(_("%P%X: failed to merge target specific data of file %B\n"), input);
  }
  quv_set_error_handler(handler);
}

void check_compatibility(quv *input) {
  const bool compatible =
      quv_arch_get_compatible(input, output(), command_line.accept_unknown_input_arch) != nullptr;
  const bool keeps_relocations =
      (link_info.relocatable || link_info.emit_relocs) && (input->flags & HAS_RELOC) != 0;
  // Relocations that stay in the output cannot be carried from one format to another, so this ends
  // the link whatever warn_mismatch says, and is tested before that option is looked at.
  if (keeps_relocations && (!compatible || quv_get_flavour(input) != quv_get_flavour(output()))) {
    fatal_error(
        _("%P%F: Relocatable linking with relocations from format %s (%B) to format %s (%B) is not supported\n"),
        quv_get_target(input), input, quv_get_target(output()), output());
  }
  if (!compatible && command_line.warn_mismatch) {
    einfo(_("%P%X: %s architecture of input file `%B' is incompatible with %s output\n"),
          quv_printable_name(input), input, quv_printable_name(output()));
  }
  if (compatible && input->section_count > 0) merge_private_data(input);
}

void collect_garbage(const wild_section_index &index) {
  lang_for_each_wild(statement_list, [&](const lang_wild_statement &wild) {
    if (!wild.keep_sections) return;
    // The marks have to be set before the collector is called below, as they stand for the
    // script's KEEP patterns.
    for (const wild_match &match : index.select(wild)) match.section->flags |= SEC_KEEP;
  });
  // Excluding a section is left to the final link.
  if (link_info.relocatable) {
    for (const quv *input : quv_link_inputs(link_info)) {
      for (quv_section *section : quv_sections(input)) {
        // Debugging sections keep their exclusion. The flags are cleared before the collector
        // runs, so any exclusion that it sets itself survives.
        if ((section->flags & SEC_DEBUGGING) == 0) section->flags &= ~SEC_EXCLUDE;
      }
    }
  }
  if (link_info.gc_sections && !output()->xvec->_quv_gc_sections(output(), link_info)) {
    fatal_error(_("%P%F: failed to remove unused sections: %E\n"));
  }
}

void define_common(quv_link_hash_entry *symbol) {
  // Size and owner are read first because defining the symbol ends its life as a common one, and
  // the link map still wants both.
  const quv_size_type size = symbol->common.size;
  quv *owner = symbol->common.section->owner;
  if (!output()->xvec->_quv_define_common_symbol(output(), link_info, symbol)) {
    fatal_error(_("%P%F: Could not define common symbol `%T': %E\n"), symbol->string);
  }
  if (config.map_file != nullptr) map_common_symbol(symbol->string, size, owner);
}

/// --sort-common tells alignments apart up to 16 bytes when descending, and 32 when ascending.
int common_rank(const quv_link_hash_entry *symbol) {
  const int power = static_cast<int>(symbol->common_alignment_power);
  // Equal ranks together with the stable sort leave the commons in the order of the hash table
  // traversal.
  if (config.sort_common == common_order::unsorted) return 0;
  // Descending negates the rank so that an ascending sort puts large alignments first: powers 3, 6
  // and 4 rank as -3, -4 and -4, which gives 6, 4, 3. The powers 6 and 4 tie and keep their order.
  return config.sort_common == common_order::descending ? -std::min(power, 4) : std::min(power, 5);
}

void allocate_commons() {
  if (command_line.no_define_common ||
      (link_info.relocatable && !command_line.force_common_definition))
    return;
  // All commons are gathered before any is defined, since the sort needs the full list and the
  // table is not changed while it is walked.
  std::vector<quv_link_hash_entry *> commons;
  quv_link_hash_traverse(link_info.hash, [&](quv_link_hash_entry *entry) {
    quv_link_hash_entry *symbol = quv_link_skip_warning(entry);
    if (symbol->type == quv_link_hash_common) commons.push_back(symbol);
    return true;
  });
  std::ranges::stable_sort(commons, {}, common_rank);
  std::ranges::for_each(commons, define_common);
}

// The order matters. Marks and commons are settled before patterns claim sections; orphans are
// whatever still has no output section after that, and they come after the INSERT moves so that
// they are fitted into the rearranged layout.
void place_sections(wild_section_index &index) {
  collect_garbage(index);
  allocate_commons();
  update_wild_statements();
  map_input_to_output_sections(index);
  process_insert_statements();
  lang_place_orphans(index);
  if (link_info.relocatable) return;

  if (!output()->xvec->_quv_merge_sections(output(), link_info)) {
    fatal_error(_("%P%F: failed to merge sections: %E\n"));
  }
  if (quv_section *text = quv_get_section_by_name(output(), ".text")) {
    // The configuration has the last word here, over whatever the inputs made of the flag.
    text->flags = config.text_read_only ? text->flags | SEC_READONLY : text->flags & ~SEC_READONLY;
  }
}

/// Whether any bytes lie between DATA_SEGMENT_ALIGN and DATA_SEGMENT_RELRO_END.
bool has_relro_sections() {
  bool found = false;
  const auto examine = [&found](lang_statement &statement) {
    if (const auto *input = statement.get_if<lang_input_section>()) {
      const quv_section *section = input->section;
      found |= section->size != 0 && is_loadable(section) &&
               (section->output_section->flags & SEC_EXCLUDE) == 0;
    }
  };
  // The walk follows siblings from the start statement up to, but not including, the end one, and
  // looks for input sections among their children. With no start statement the answer is false.
  for (lang_statement *statement = expld.dataseg.relro_start_stat;
       statement != nullptr && statement != expld.dataseg.relro_end_stat;
       statement = statement->next) {
    if (const lang_statement_list *children = children_of(*statement))
      lang_for_each_statement(*children, examine);
  }
  return found;
}

// The lookup creates nothing, so a name that nobody refers to adds no symbol, and one that is
// already defined keeps its value.
void define_if_wanted(const std::string &name, quv_vma value) {
  quv_link_hash_entry *symbol = quv_link_hash_lookup(link_info.hash, name, false, false, true);
  if (symbol != nullptr && symbol->type == quv_link_hash_undefined)
    symbol->define(&quv_abs_section, value);
}

void assign_addresses() {
  lang_record_phdrs();
  // Relro can only be turned off here, never on, and this has to happen before the sections are
  // sized.
  if (link_info.relro && !link_info.relocatable) link_info.relro = has_relro_sections();
  lang_size_sections(nullptr, !command_line.relax);
  jov_emulation->after_allocation();

  // An output section .data at 0x2000 of size 0x30 gives .startof..data the value 0x2000 and
  // .sizeof..data the value 0x30. A partial link leaves such names undefined, as its addresses are
  // not final.
  if (!link_info.relocatable) {
    for (const quv_section *section : quv_sections(output())) {
      define_if_wanted(concat(".startof.", section->name), section->vma);
      define_if_wanted(concat(".sizeof.", section->name), section->size);
    }
  }
  const scoped_restore last_walk(expld.check_assertions, true);
  lang_do_assignments();
}

void check_section_addresses() {
  std::vector<const quv_section *> loaded;
  for (const quv_section *section : quv_sections(output())) {
    // Leaving out empty sections also keeps the subtraction of one in last_address from going
    // below the start.
    if ((section->flags & SEC_LOAD) != 0 && is_loadable(section) && section->size != 0)
      loaded.push_back(section);
  }
  if (loaded.size() < 2) return;
  // Load addresses count here, not run-time ones. The id settles ties, so the order of messages
  // does not vary.
  std::ranges::sort(
      loaded, {}, [](const quv_section *section) { return std::pair(section->lma, section->id); });

  const auto last_address = [](const quv_section *section) {
    return section->lma + section->size - 1;
  };
  // With an earlier section at 0x1000 of size 0x100, the last address is 0x10ff: a later one at
  // 0x1100 passes, and one at 0x10f0 is reported.
  for (size_t i = 1; i < loaded.size(); ++i) {
    const quv_section *earlier = loaded[i - 1], *later = loaded[i];
    if (later->lma > last_address(earlier)) continue;
    einfo(_("%X%P: section %s loaded at [%V,%V] overlaps section %s loaded at [%V,%V]\n"),
          later->name, later->lma, last_address(later), earlier->name, earlier->lma,
          last_address(earlier));
  }
  for (const lang_memory_region &region : lang_memory_regions) {
    // Only regions already reported as full get the total: origin 0x1000, length 0x100 and current
    // 0x1120 give 32 bytes.
    if (!region.had_full_message) continue;
    einfo(_("%X%P: region `%s' overflowed by %ld bytes\n"), region.name,
          region.current - (region.origin + region.length));
  }
}

/// The addresses that the output's class can hold. A 32-bit class of a target that sign-extends
/// its addresses also has the top 2 GB of the 64-bit space, as the sign-extended form of its upper
/// half.
struct address_space {
  quv_vma top_of_low = ~quv_vma{0};
  std::optional<quv_vma> bottom_of_high;
  quv_size_type largest_file = std::numeric_limits<file_ptr>::max();

  bool holds(quv_vma start, quv_size_type size) const {
    // Using the last byte rather than the end lets a range touch the very top: in a 32-bit space,
    // 0xfffffff0 with size 0x10 ends at 0xffffffff and fits, while size 0x11 does not. An empty
    // range counts as its start alone.
    const quv_vma last = size == 0 ? start : start + (size - 1);
    // A sum that wrapped past the top comes out below the start.
    if (last < start) return false;
    return last <= top_of_low || (bottom_of_high && start >= *bottom_of_high);
  }
};

/// The ELF vector whose class bounds the output's addresses: the output's own, or for an image
/// in another format (raw binary, S-records, hexadecimal records) that of the emulation, whose
/// code it holds.
const quv_target *addressing_vector() {
  if (quv_is_elf(output())) return output()->xvec;
  const quv_target *emulated = quv_find_target(config.default_target, nullptr);
  return emulated != nullptr && emulated->flavour == quv_target_elf_flavour ? emulated : nullptr;
}

address_space output_address_space() {
  const quv_target *vector = addressing_vector();
  // The defaults refuse only ranges that wrap and files beyond the reach of file_ptr.
  if (vector == nullptr || elf_backend(vector).size_info->arch_size != 32) return {};
  constexpr quv_vma top_of_32_bits = 0xffffffff;
  address_space space{.top_of_low = top_of_32_bits};
  // Only an ELF file keeps its offsets in the words of its class.
  if (quv_is_elf(output())) space.largest_file = top_of_32_bits;
  // With 64-bit addresses this is 0xffffffff80000000. A range that starts below it and runs into
  // it is not held.
  if (elf_backend(vector).sign_extend_vma) space.bottom_of_high = ~(top_of_32_bits >> 1);
  return space;
}

/// An output whose addresses would wrap, or whose file would be larger than its class can
/// describe, is refused before anything is written.
void check_address_space() {
  const address_space space = output_address_space();
  bool fits = true;
  quv_size_type image_size = 0;
  for (const quv_section *section : quv_sections(output())) {
    if (!space.holds(section->vma, section->size)) {
      einfo(_("%X%P: section `%s' at %V of size %V lies outside the output's address space\n"),
            section->name, section->vma, section->size);
      fits = false;
      continue;
    }
    if (!space.holds(section->lma, section->size)) {
      einfo(_("%X%P: section `%s' loaded at %V of size %V lies outside the output's address "
              "space\n"),
            section->name, section->lma, section->size);
      fits = false;
      continue;
    }
    if ((section->flags & SEC_HAS_CONTENTS) == 0) continue;
    // The total never exceeds largest_file, so the subtraction cannot wrap, whereas adding the
    // size first could.
    if (section->size > space.largest_file - image_size) {
      einfo(_("%X%P: section `%s' at %V of size %V makes the output file too large\n"),
            section->name, section->vma, section->size);
      fits = false;
      continue;
    }
    image_size += section->size;
  }
  // Leaving only after the loop lets every offending section be reported in one run.
  if (!fits) xexit(1);
}

/// A library or a partial link needs no entry point, unless the user has asked for one.
bool warns_about_missing_entry() {
  // A shared library whose script names an entry stays silent, but one given an entry on the
  // command line is warned about. An output both shared and executable does need an entry.
  const bool needs_none = (link_info.relocatable && !link_info.gc_sections) ||
                          (link_info.shared && !link_info.executable);
  return script_commands.entry_symbol && (!needs_none || script_commands.entry_from_cmdline);
}

void set_entry_point() {
  if (link_info.relocatable && link_info.gc_sections && link_info.gc_roots.empty()) {
    fatal_error(_("%P%F: gc-sections requires either an entry or an undefined symbol\n"));
  }
  const std::string name = script_commands.entry_symbol.value_or(default_entry_symbol);
  const quv_link_hash_entry *symbol =
      quv_link_hash_lookup(link_info.hash, name, false, false, true);
  // A symbol wins over a number of the same spelling. One whose section has no output section has
  // no address in this output, so the search goes on to the number and then to the start of .text.
  if (symbol != nullptr && symbol->is_defined() && symbol->def.section->output_section != nullptr) {
    quv_set_start_address(output(), symbol->address());
  } else if (const std::optional<quv_vma> number = entry_as_number(name)) {
    quv_set_start_address(output(), *number);
  } else if (const quv_section *text = quv_get_section_by_name(output(), entry_section)) {
    if (warns_about_missing_entry())
      einfo(_("%P: warning: cannot find entry symbol %s; defaulting to %V\n"), name, text->vma);
    quv_set_start_address(output(), text->vma);
  } else if (warns_about_missing_entry()) {
    einfo(_("%P: warning: cannot find entry symbol %s; not setting start address\n"), name);
  }
}

}  // namespace

void lang_process() {
  lang_finalize_dynamic_list();
  open_output();
  jov_emulation->create_output_section_statements();
  load_inputs();
  for (quv *input : quv_link_inputs(link_info)) check_compatibility(input);
  if (const char *version = command_line.version_exports_section)
    lang_do_version_exports_section(version);
  jovctor_build_sets();
  {
    // Sections are found by name through the index until they are sized.
    wild_section_index index;
    place_sections(index);
    jov_emulation->before_allocation(index);
  }
  assign_addresses();
  jov_emulation->finish();
  // This ends the run if a load address range wraps, so the overlap check after it can add size to
  // address freely.
  check_address_space();
  if (*command_line.check_section_addresses) check_section_addresses();
  set_entry_point();
}
