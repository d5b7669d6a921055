// The program's source files and line tables, and moving files to and from a remote target.

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/mi/mi_cmds.h"
#include "zox/output/ui_out.h"
#include "zox/remote/hostio.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab.h"

namespace {

// A missing file name is written as an empty string so that "file" is present in each tuple, while
// an unknown full name leaves its field out.
void source_file_tuple(const char *file, const char *fullname) {
  tuple_scope tuple(uiout);
  ui_out_field_string(uiout, "file", file ? file : "");
  if (fullname) ui_out_field_string(uiout, "fullname", fullname);
}

/// The file arguments of a target-file command, after options that must not be there.
std::span<const std::string> file_arguments(const char *prefix, std::span<const std::string> argv,
                                            size_t wanted, const char *usage) {
  // The table of options is empty, so there is no option to accept; the loop just moves optind to
  // the first file name. The returned span looks into argv and holds no copies, so it must not
  // outlive argv.
  int optind = 0;
  const std::string *optarg;
  while (mi_getopt(prefix, argv, {}, optind, optarg) >= 0) continue;
  std::span<const std::string> files = argv.subspan(optind);
  // The usage text goes through "%s", so a percent sign in it would not be taken as a format.
  if (files.size() != wanted) error("%s", usage);
  return files;
}

}  // namespace

void mi_cmd_file_list_exec_source_file(std::string_view, std::span<const std::string> argv) {
  if (!mi_valid_noargs("mi_cmd_file_list_exec_source_file", argv))
    error(_("mi_cmd_file_list_exec_source_file: Usage: No args"));
  // Picks a source position if there is none yet, so it must run before the position is read.
  // Without it a program that has not run yet could have nothing to report.
  set_default_source_symtab_and_line();
  const symtab_and_line position = get_current_source_symtab_and_line();
  // There may still be no position, as for a program without debug information, and the fields
  // below all read the symtab.
  if (!position.symtab) error(_("mi_cmd_file_list_exec_source_file: No symtab"));
  const char *fullname = symtab_to_fullname(position.symtab);
  ui_out_field_int(uiout, "line", position.line);
  ui_out_field_string(uiout, "file", position.symtab->filename);
  if (fullname) ui_out_field_string(uiout, "fullname", fullname);
  ui_out_field_int(uiout, "macro-info", position.symtab->macro_table ? 1 : 0);
}

void mi_cmd_file_list_exec_source_files(std::string_view, std::span<const std::string> argv) {
  if (!mi_valid_noargs("mi_cmd_file_list_exec_source_files", argv))
    error(_("mi_cmd_file_list_exec_source_files: Usage: No args"));
  list_scope files(uiout, "files");
  for (objfile *file : all_objfiles()) {
    // The first pass takes the files whose full symbols have been read; the second adds those
    // known from partial symbols.
    for (symtab *source = file->symtabs; source; source = source->next)
      source_file_tuple(source->filename, symtab_to_fullname(source));
  }
  for (objfile *file : all_objfiles()) {
    for (partial_symtab *partial = file->psymtabs; partial; partial = partial->next) {
      // A partial table that has been read in has its full table in the first pass, so it is
      // skipped here or the file would be listed twice. Names are not compared, so a file used by
      // two object files can still appear more than once.
      if (!partial->readin) source_file_tuple(partial->filename, psymtab_to_fullname(partial));
    }
  }
}

void mi_cmd_symbol_list_lines(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_symbol_list_lines: Usage: SOURCE_FILENAME"));
  symtab *source = lookup_symtab(argv[0]);
  if (!source) error(_("mi_cmd_symbol_list_lines: Unknown source file name."));
  // The architecture decides how the addresses are written. A table tied to no object file falls
  // back on the current one.
  zoxarch *arch = source->objfile ? source->objfile->arch : get_current_arch();
  // Opened before the test for a line table, so a known file without line data answers with an
  // empty list and not with an error.
  list_scope lines(uiout, "lines");
  if (!source->linetable) return;
  for (const linetable_entry &entry : source->linetable->items) {
    tuple_scope tuple(uiout);
    ui_out_field_core_addr(uiout, "pc", arch, entry.pc);
    ui_out_field_int(uiout, "line", entry.line);
  }
}

void mi_cmd_target_file_put(std::string_view, std::span<const std::string> argv) {
  const auto files = file_arguments("mi_cmd_target_file_put", argv, 2,
                                    _("mi_cmd_target_file_put: Usage: LOCAL_FILE REMOTE_FILE"));
  // The local name comes first here, while mi_cmd_target_file_get takes the remote name first.
  // Both calls pass source before destination.
  remote_file_put(files[0], files[1], false);
}

void mi_cmd_target_file_get(std::string_view, std::span<const std::string> argv) {
  const auto files = file_arguments("mi_cmd_target_file_get", argv, 2,
                                    _("mi_cmd_target_file_get: Usage: REMOTE_FILE LOCAL_FILE"));
  remote_file_get(files[0], files[1], false);
}

void mi_cmd_target_file_delete(std::string_view, std::span<const std::string> argv) {
  const auto files = file_arguments("mi_cmd_target_file_delete", argv, 1,
                                    _("mi_cmd_target_file_delete: Usage: REMOTE_FILE"));
  remote_file_delete(files[0], false);
}
