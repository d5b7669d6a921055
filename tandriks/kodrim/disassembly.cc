// Choosing the instruction printer for a file, and the sections to give it.

#include <algorithm>

#include "pallum/scope.h"
#include "tandriks/kodrim/section_listing.h"

namespace {

constexpr unsigned shortest_skipped_zero_run = 8;
constexpr unsigned shortest_shown_final_zero_run = 3;

/// Relocations at one address keep their order, since they compose.
quv_reloc_list in_address_order(quv_reloc_list relocations) {
  std::ranges::stable_sort(relocations, {}, &arelent::address);
  return relocations;
}

// Changes the file itself, so whatever asks for its architecture afterwards gets the imposed one.
void impose_machine(quv *file, const std::string &name) {
  const quv_arch_info *architecture = quv_scan_arch(name);
  if (architecture == nullptr) fatal(_("Can't use supplied machine %s"), name.c_str());
  quv_set_arch_info(file, architecture);
}

/// A forced byte order is for the instructions alone: the file's tables are still read in its own.
print_insn_fn choose_printer(quv *file, quv_endian order) {
  quv_target reordered = *file->xvec;
  reordered.byteorder = order;
  // Declared after the copy and so destroyed before it: the file's own target vector is back in
  // place before the local one goes away.
  const scoped_restore vector(file->xvec, &reordered);
  return disassembler(file);
}

void describe_target(listing_context &context, quv_endian order) {
  const quv *file = context.object.file;
  disassemble_info &info = context.info;
  info.target_flavour = quv_get_flavour(file);
  info.target_arch = quv_get_arch(file);
  info.target_mach = quv_get_mach(file);
  info.printer_options = context.object.settings.disassembler_options;
  info.octets_per_unit = quv_octets_per_byte(file);
  info.zero_run_min = shortest_skipped_zero_run;
  info.zero_run_min_at_end = shortest_shown_final_zero_run;
  info.insn_byte_order = order;
  info.group_byte_order = order;
  info.sorted_table = context.names.symbols().all();
  disassemble_init_for_target(info);
}

bool is_disassembled(const dump_object &object, const quv_section *section) {
  constexpr flagword code = SEC_CODE | SEC_HAS_CONTENTS;
  // Naming sections with -j lifts the need for code flags, so a data section can be disassembled
  // by name alone. Otherwise both flags must be set, which leaves out code sections that have no
  // contents.
  const bool any_kind = object.settings.disassemble_all || !object.settings.only_list.empty();
  return (any_kind || (section->flags & code) == code) && object.process_section_p(section);
}

void disassemble_section(listing_context &context, quv_section *section,
                         const std::optional<quv_reloc_list> &dynamic_relocations) {
  const dump_object &object = context.object;
  const offset_range range = object.window_of(section);
  // Tested before reading, so a section outside the address range cannot cause a read failure.
  if (range.start >= range.stop) return;
  const std::optional<byte_vector> contents = object.read_section(section);
  if (!contents) return;
  // Tests whether dynamic relocations were asked for, not whether there are any: an empty list
  // still takes this path and the section's own are not read. Dynamic relocations carry addresses
  // rather than section offsets, hence the section's vma beside them.
  if (dynamic_relocations) {
    return list_section(context, section, *contents, range, {*dynamic_relocations, section->vma});
  }
  quv_reloc_list relocations;
  // Failing to read relocations is fatal, so they are read only when they will be shown or the
  // instruction printer wants them.
  if ((section->flags & SEC_RELOC) &&
      (object.settings.dump_reloc_info || context.info.wants_relocations)) {
    relocations = in_address_order(object.read_relocations(section));
  }
  list_section(context, section, *contents, range, {relocations});
}

}  // namespace

void disassemble_object(const dump_object &object) {
  const dump_settings &settings = object.settings;
  quv *file = object.file;
  // Must precede choose_printer and describe_target, which both work from the file's architecture.
  if (settings.machine) impose_machine(file, *settings.machine);
  const quv_endian order =
      settings.endian != QUV_ENDIAN_UNKNOWN ? settings.endian : file->xvec->byteorder;
  const print_insn_fn printer = choose_printer(file, order);
  // Only this display is given up: the failure goes into the exit status and the caller carries on
  // with what is left.
  if (printer == nullptr) {
    non_fatal(_("Can't disassemble for architecture %s\n"),
              quv_printable_arch_mach(quv_get_arch(file), 0));
    object.run.exit_status = EXIT_FAILURE;
    return;
  }

  listing_context context{object, printer, {}, address_names(object), source_lines(object)};
  // Fills in the info that all sections share, so it has to run before the first is listed. It
  // takes the sorted symbols from the context's names, which must exist by then.
  describe_target(context, order);
  std::optional<quv_reloc_list> dynamic_relocations;
  // Read once for the whole file, then handed to each section in turn.
  if (settings.dump_dynamic_reloc_info) {
    dynamic_relocations = in_address_order(object.read_dynamic_relocations());
  }
  for (quv_section *section : quv_sections(file)) {
    if (is_disassembled(object, section))
      disassemble_section(context, section, dynamic_relocations);
  }
}
