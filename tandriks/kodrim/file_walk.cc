// Opening and identifying each file, and running the displays in their fixed order.

#include "tandriks/common/files.h"
#include "tandriks/common/targets.h"
#include "tandriks/debug_info/debug_info.h"
#include "tandriks/dwarf_dump/dwarf_dump.h"
#include "tandriks/kodrim/dump.h"

namespace {

void nonfatal(dump_run &run, const char *name) {
  quv_nonfatal(name);
  run.exit_status = EXIT_FAILURE;
}

// Shifts the sections in the open file itself, so every later display sees the moved addresses.
void adjust_addresses(const dump_object &object) {
  const quv_vma offset = object.settings.adjust_section_vma;
  for (quv_section *section : quv_sections(object.file)) {
    if (section->flags & SEC_DEBUGGING) continue;
    // The sum is made canonical again because it can cross into the upper half: on a
    // sign-extending 32-bit file, 0x7ffff000 + 0x2000 is 0x80001000, held as 0xffffffff80001000.
    section->vma = object.canonical_address(section->vma + offset);
    if (object.file->flags & HAS_RELOC)
      section->lma = object.canonical_address(section->lma + offset);
  }
}

quv_symbol_table read_static_symbols(quv *file) {
  // A file that declares no symbols gives an empty table; once it declares them, failing to read
  // them is fatal.
  if (!(file->flags & HAS_SYMS)) return {};
  const std::optional<quv_symbol_table> symbols = quv_canonicalize_symtab(file);
  if (!symbols) quv_fatal(file->filename);
  return *symbols;
}

quv_symbol_table read_dynamic_symbols(quv *file, bool asked_for) {
  if (const std::optional<quv_symbol_table> symbols = quv_canonicalize_dynamic_symtab(file)) {
    return *symbols;
  }
  // An invalid operation is taken to mean that the file has no dynamic symbols. That is fatal only
  // if they were asked for and the file is marked dynamic; if they were asked for on another file,
  // a message is enough. Any other error is fatal even when nobody asked.
  const bool has_none = quv_get_error() == quv_error_invalid_operation;
  if (!has_none || (asked_for && (file->flags & DYNAMIC))) quv_fatal(file->filename);
  if (asked_for) non_fatal(_("%s: not a dynamic object"), file->filename);
  return {};
}

// Reads just the tables that the chosen displays use, so a damaged table does not stop a dump that
// has no need of it.
void read_symbols(dump_object &object) {
  const dump_settings &settings = object.settings;
  if (settings.dump_symtab || settings.dump_reloc_info || settings.disassemble ||
      settings.dump_debugging || settings.dump_dwarf_section_info) {
    object.syms = read_static_symbols(object.file);
  }
  const bool wants_dynamic = settings.dump_dynamic_symtab || settings.dump_dynamic_reloc_info;
  // Disassembly reads dynamic symbols too, as a fallback for names, but does not count as asking
  // for them. A static file is then disassembled without a complaint.
  if (wants_dynamic || settings.disassemble) {
    object.dynsyms = read_dynamic_symbols(object.file, wants_dynamic);
  }
  if (settings.disassemble) {
    // Built from both tables, so it must follow them. Failure just leaves no synthetic symbols.
    object.synthsyms = quv_get_synthetic_symtab(object.file, object.syms, object.dynsyms)
                           .value_or(std::span<quv_symbol>());
  }
}

void dump_headers(const dump_object &object) {
  const dump_settings &settings = object.settings;
  quv *file = object.file;
  if (!settings.dump_debugging_tags) {
    object.out.printf(_("\n%s:     file format %s\n"), file->filename, quv_get_target(file));
  }
  if (settings.dump_ar_hdrs) print_arelt_descr(object.out, file, true);
  if (settings.dump_file_header) dump_file_header(object);
  if (settings.dump_private_headers) {
    // The target's printer writes straight to stdout, so the text still held in the buffer must go
    // out first or the two would appear out of order.
    object.out.flush();
    file->xvec->_quv_print_private_quv_data(file, stdout);
  }
  if (!settings.dump_debugging_tags) object.out.put('\n');
  if (settings.dump_section_headers) dump_section_headers(object);
}

void dump_converted_debugging(const dump_object &object) {
  object.out.flush();
  const std::shared_ptr<debug_handle> model = read_debugging_info(object.file, object.syms, true);
  // When no debugging information could be read there is no model, and this display leaves the
  // exit status alone. Only a failure to print counts here.
  if (model && !print_debugging_info(stdout, *model, object.file, object.syms, quv_demangle,
                                     object.settings.dump_debugging_tags)) {
    non_fatal(_("%s: printing debugging information failed"), object.file->filename);
    object.run.exit_status = EXIT_FAILURE;
  }
}

void dump_quv(dump_run &run, quv *file) {
  const dump_settings &settings = run.settings;
  dump_object object{run, settings, file, tool_output()};
  // Comes before the headers and symbols, so that both already reflect the moved sections.
  if (settings.adjust_section_vma != 0) adjust_addresses(object);
  dump_headers(object);
  // The symbol tables in the object are empty until this call, and the displays below depend on
  // them.
  read_symbols(object);
  if (settings.dump_symtab) dump_symbols(object, false);
  if (settings.dump_dynamic_symtab) dump_symbols(object, true);
  if (settings.dump_dwarf_section_info && !dump_dwarf(file, object.syms, settings.wide_output)) {
    run.exit_status = EXIT_FAILURE;
  }
  if (settings.dump_stab_section_info) dump_stabs(object);
  // A disassembly shows the relocations among the instructions.
  if (settings.dump_reloc_info && !settings.disassemble) dump_relocs(object);
  if (settings.dump_dynamic_reloc_info && !settings.disassemble) dump_dynamic_relocs(object);
  if (settings.dump_section_contents) dump_contents(object);
  if (settings.disassemble) disassemble_object(object);
  if (settings.dump_debugging) dump_converted_debugging(object);
}

void display_quv(dump_run &run, quv *file) {
  // A file is tried as a core file only if it was not recognized as an object. After any other
  // error it is checked as an object again, so the report concerns that format.
  const bool may_be_core =
      !quv_check_format(file, quv_object) && quv_get_error() == quv_error_file_not_recognized;
  if (check_format_or_report(file, may_be_core ? quv_core : quv_object)) {
    dump_quv(run, file);
  } else {
    run.exit_status = EXIT_FAILURE;
  }
}

void display_file(dump_run &run, const char *name) {
  // An empty file is turned away before it is opened. The run fails in its exit status but goes on
  // to the next name.
  if (get_file_size(name) < 1) {
    run.exit_status = EXIT_FAILURE;
    return;
  }
  const std::optional<std::string> &target = run.settings.target;
  const quv_ptr file(quv_openr(name, target ? target->c_str() : nullptr));
  if (!file) return nonfatal(run, name);
  // The archive check comes first; whatever is not an archive is treated as a single object or
  // core file.
  if (!quv_check_format(file.get(), quv_archive)) return display_quv(run, file.get());

  tool_output().printf(_("In archive %s:\n"), name);
  // The callback returns nothing, so a member that fails marks the exit status without stopping
  // the visit. The failure handled here is that of the walk itself.
  if (!visit_and_close_members(file.get(), [&](quv *member) { display_quv(run, member); })) {
    nonfatal(run, name);
  }
}

void report_unseen_sections(dump_run &run) {
  // One flag serves the whole list: a single match in any file is enough to return here, and names
  // are reported only when none matched. Without -j options the flag stays false, but the list is
  // empty and nothing is printed.
  if (run.selected_section_seen) return;
  const std::vector<std::string> &names = run.settings.only_list;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    non_fatal(_("Section '%s' mentioned in a -j option, but not found in any input file"),
              name->c_str());
    run.exit_status = EXIT_FAILURE;
  }
}

}  // namespace

int run_dumper(const dump_settings &settings) {
  // One run spans all the files, so a failure in an early file still shows in the final status
  // after later ones succeed.
  dump_run run{settings};
  if (settings.formats_info) {
    run.exit_status = display_info();
  } else {
    for (const std::string &name : settings.files) display_file(run, name.c_str());
  }
  report_unseen_sections(run);
  return run.exit_status;
}
