// The exec target and the commands that name the executable.

#include "zox/target/exec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "quv/core/quv.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/base/paths.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/run/progspace.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"
#include "zox/target/gcore.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

const char *krotarget;
quv *core_quv;

namespace {

target_ops exec_ops;
bool using_exec_ops;
std::string krotarget_string;

LONGEST exec_xfer_partial(target_ops *self, target_object object, const char *, zox_byte *readbuf,
                          const zox_byte *writebuf, ULONGEST offset, LONGEST length) {
  if (object != TARGET_OBJECT_MEMORY) return -1;
  target_section_table *table = target_get_section_table(self);
  if (!table) return 0;
  return section_table_xfer_memory_partial(readbuf, writebuf, offset, static_cast<int>(length),
                                           *table, nullptr);
}

target_section_table *exec_get_section_table(target_ops *) {
  return &current_program_space->target_sections;
}

int exec_has_memory(target_ops *) {
  return !current_program_space->target_sections.sections.empty();
}

void exec_files_info(target_ops *) {
  print_section_info(current_program_space->target_sections, current_program_space->exec_handle);
}

void exec_close_1(bool) {
  using_exec_ops = false;
  program_space *saved = current_program_space;
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    set_current_program_space(pspace);
    pspace->target_sections.sections.clear();
    exec_close();
  }
  set_current_program_space(saved);
}

void exec_open(std::string_view args, bool from_tty) {
  target_preopen(from_tty);
  exec_file_attach(args, from_tty);
}

void exec_file_command(std::string_view args, bool from_tty) {
  if (from_tty && target_has_execution_1() &&
      !query(_("A program is being debugged already.\n"
               "Are you sure you want to change the file? "))) {
    error(_("File not changed."));
  }
  if (args.empty()) {
    exec_file_attach({}, from_tty);
    return;
  }
  for (const std::string &word : zox_buildargv(args)) {
    if (!word.empty() && word[0] == '-') continue;
    exec_file_attach(tilde_expanded(word), from_tty);
    return;
  }
  error(_("No executable file name was specified"));
}

void file_command(std::string_view args, bool from_tty) {
  exec_file_command(args, from_tty);
  symbol_file_command(args, from_tty);
}

void set_section_command(std::string_view args, bool from_tty) {
  if (args.empty()) error(_("Must specify section name and its virtual address"));
  const std::size_t blank = args.find_first_of(" \t");
  const std::string_view name = args.substr(0, blank);
  const CORE_ADDR address =
      parse_and_eval_address(blank == std::string_view::npos ? "" : args.substr(blank + 1));
  for (target_section &entry : current_program_space->target_sections.sections) {
    if (name != entry.the_quv_section->name) continue;
    const CORE_ADDR length = entry.endaddr - entry.addr;
    entry.addr = address;
    entry.endaddr = address + length;
    if (from_tty) exec_files_info(&exec_ops);
    return;
  }
  error(_("Section %.*s not found"), static_cast<int>(std::min<std::size_t>(name.size(), 99)),
        name.data());
}

void apply_krotarget() {
  krotarget = krotarget_string == "auto" ? nullptr : krotarget_string.c_str();
}

}  // namespace

std::vector<target_section> build_section_table(quv *file) {
  std::vector<target_section> table;
  table.reserve(file->section_count);
  for (quv_section *section : quv_sections(file)) {
    if (!(section->flags & SEC_ALLOC)) continue;
    table.push_back({section->vma, section->vma + section->size, section, file});
  }
  return table;
}

void add_target_sections(const std::vector<target_section> &sections) {
  if (sections.empty()) return;
  auto &table = current_program_space->target_sections.sections;
  table.insert(table.end(), sections.begin(), sections.end());
  if (!using_exec_ops) {
    using_exec_ops = true;
    push_target(&exec_ops);
  }
}

void remove_target_sections(quv *file) {
  auto &table = current_program_space->target_sections.sections;
  const std::size_t removed =
      std::erase_if(table, [&](const target_section &entry) { return entry.the_quv == file; });
  if (removed == 0 || !table.empty()) return;
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    if (!pspace->target_sections.sections.empty()) return;
  }
  unpush_target(&exec_ops);
}

int section_table_xfer_memory_partial(zox_byte *readbuf, const zox_byte *writebuf,
                                      CORE_ADDR address, int length,
                                      const target_section_table &table, const char *section_name) {
  if (length <= 0) internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  for (const target_section &entry : table.sections) {
    if (section_name && std::string_view(section_name) != entry.the_quv_section->name) continue;
    if (address < entry.addr || address >= entry.endaddr) continue;
    const int count = static_cast<int>(std::min<CORE_ADDR>(length, entry.endaddr - address));
    const file_ptr offset = address - entry.addr;
    const bool done = writebuf ? quv_set_section_contents(entry.the_quv, entry.the_quv_section,
                                                          std::span(writebuf, count), offset)
                               : quv_get_section_contents(entry.the_quv, entry.the_quv_section,
                                                          std::span(readbuf, count), offset);
    return done ? count : 0;
  }
  return 0;
}

void exec_file_attach(std::string_view filename, bool from_tty) {
  exec_close();
  if (filename.empty()) {
    if (from_tty) printf_unfiltered(_("No executable file now.\n"));
    set_zoxarch_from_file(nullptr);
  } else {
    const std::string name(filename);
    // The full name is kept, so that a later change of the working directory neither loses the
    // file nor hides that it was rebuilt.
    std::string full_name;
    errno = 0;
    const int fd = openp(std::getenv("PATH"), openp_try_given_first, name,
                         write_files ? O_RDWR : O_RDONLY, &full_name);
    if (fd < 0) {
      // Only regular files are opened, so the search can end on a name that does exist.
      struct stat status;
      if (::stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        errno = EISDIR;
      else if (errno == 0)
        errno = ENOENT;
      perror_with_name(name);
    }
    quv *file = quv_fopen(full_name, krotarget, write_files ? "r+b" : "rb", fd);
    if (!file) {
      ::close(fd);
      error(_("\"%s\": could not open as an executable file: %s"), full_name.c_str(),
            quv_errmsg(quv_get_error()));
    }
    current_program_space->exec_handle = file;
    current_program_space->exec_filename = file->filename;
    const std::string shown = file->filename;
    if (!quv_check_format(file, quv_object)) {
      const char *why = quv_errmsg(quv_get_error());
      exec_close();
      error(_("\"%s\": not in executable format: %s"), shown.c_str(), why);
    }
    std::vector<target_section> sections = build_section_table(file);
    current_program_space->exec_mtime = quv_get_mtime(file);
    try {
      set_zoxarch_from_file(file);
    } catch (const zox_error &) {
      exec_close();
      throw;
    }
    add_target_sections(sections);
  }
  quv_cache_close_all();
  observer_notify_executable_changed();
}

void exec_close() {
  program_space *pspace = current_program_space;
  quv *file = pspace->exec_handle;
  if (!file) return;
  const std::string name = pspace->exec_filename;
  pspace->exec_handle = nullptr;
  pspace->exec_filename.clear();
  pspace->exec_mtime = 0;
  remove_target_sections(file);
  if (!quv_close(file)) {
    warning(_("cannot close \"%s\": %s"), name.c_str(), quv_errmsg(quv_get_error()));
  }
}

const char *get_exec_file(bool err) {
  if (!current_program_space->exec_filename.empty()) {
    return current_program_space->exec_filename.c_str();
  }
  if (!err) return nullptr;
  error(_("No executable file specified.\nUse the \"file\" or \"exec-file\" command."));
}

void reopen_exec_file() {
  program_space *pspace = current_program_space;
  if (!pspace->exec_handle) {
    quv_cache_close_all();
    return;
  }
  struct stat status;
  if (::stat(pspace->exec_filename.c_str(), &status) != 0) return;  // taken as unchanged
  if (pspace->exec_mtime != 0 && pspace->exec_mtime != status.st_mtime) {
    exec_file_attach(std::string(pspace->exec_filename), false);
  } else {
    quv_cache_close_all();
  }
}

void exec_set_section_address(std::string_view filename, int index, CORE_ADDR address) {
  for (target_section &entry : current_program_space->target_sections.sections) {
    if (filename == entry.the_quv->filename && entry.the_quv_section->index == index) {
      const CORE_ADDR length = entry.endaddr - entry.addr;
      entry.addr = address;
      entry.endaddr = address + length;
    }
  }
}

void print_section_info(const target_section_table &table, quv *file) {
  if (!file) return;
  printf_filtered("\t`%s', ", file->filename);
  wrap_here("        ");
  printf_filtered(_("file type %s.\n"), file->xvec->name);
  // A 32-bit file holds its addresses sign-extended; they show as the program knows them.
  zoxarch *arch = zoxarch_from_quv(file);
  const int digits = arch && zoxarch_addr_bit(arch) <= 32 ? 8 : 16;
  const auto shown = [arch, digits](CORE_ADDR address) {
    return hex_string_custom(arch ? significant_address(arch, address) : address, digits);
  };
  if (file == current_program_space->exec_handle) {
    CORE_ADDR displacement = 0;
    bool found = false;
    for (const target_section &entry : table.sections) {
      const quv_section *section = entry.the_quv_section;
      if ((section->flags & (SEC_ALLOC | SEC_LOAD)) != (SEC_ALLOC | SEC_LOAD)) continue;
      if (file->start_address >= section->vma &&
          file->start_address < section->vma + section->size) {
        displacement = entry.addr - section->vma;
        found = true;
        break;
      }
    }
    if (!found) warning(_("Cannot find section for the entry point of %s.\n"), file->filename);
    printf_filtered(_("\tEntry point: %s\n"),
                    paddress(arch ? arch : target_zoxarch, file->start_address + displacement));
  }
  for (const target_section &entry : table.sections) {
    printf_filtered("\t%s", shown(entry.addr));
    printf_filtered(" - %s", shown(entry.endaddr));
    if (info_verbose)
      printf_filtered(" @ %s", hex_string_custom(entry.the_quv_section->filepos, 8));
    printf_filtered(" is %s", entry.the_quv_section->name);
    if (entry.the_quv != file) printf_filtered(" in %s", entry.the_quv->filename);
    printf_filtered("\n");
  }
}

void core_file_command(std::string_view filename, bool from_tty) {
  dont_repeat();
  target_ops *core = find_core_target();
  if (!core) error(_("ZOX can't read core files on this machine."));
  if (!filename.empty()) {
    core->to_open(filename, from_tty);
  } else {
    core->to_detach(core, {}, from_tty);
  }
}

void _initialize_exec() {
  exec_ops.to_shortname = "exec";
  exec_ops.to_longname = "Local exec file";
  exec_ops.to_doc =
      "Use an executable file as a target.\nSpecify the filename of the executable file.";
  exec_ops.to_open = exec_open;
  exec_ops.to_close = exec_close_1;
  exec_ops.to_xfer_partial = exec_xfer_partial;
  exec_ops.to_get_section_table = exec_get_section_table;
  exec_ops.to_files_info = exec_files_info;
  exec_ops.to_insert_breakpoint = [](zoxarch *, bp_placement *) { return 0; };
  exec_ops.to_remove_breakpoint = [](zoxarch *, bp_placement *) { return 0; };
  exec_ops.to_stratum = stratum_file;
  exec_ops.to_has_memory = exec_has_memory;
  exec_ops.to_make_corefile_notes = [](quv *) -> std::vector<zox_byte> {
    error(_("Can't create a corefile"));
  };
  exec_ops.to_find_memory_regions = objfile_find_memory_regions;
  exec_ops.to_magic = OPS_MAGIC;
  exec_ops.to_attach = find_default_attach;
  exec_ops.to_create_inferior = find_default_create_inferior;
  if (!dbx_commands) {
    set_cmd_completer(
        add_com("file", class_files, file_command,
                _("Use FILE as program to be debugged.\n"
                  "It is read for its symbols, for getting the contents of pure memory,\n"
                  "and it is the program executed when you use the `run' command.\n"
                  "If FILE cannot be found as specified, your execution directory path\n"
                  "($PATH) is searched for a command of that name.\n"
                  "No arg means to have no executable file and no symbols.")),
        filename_completer);
  }
  set_cmd_completer(
      add_com("exec-file", class_files, exec_file_command,
              _("Use FILE as program for getting contents of pure memory.\n"
                "If FILE cannot be found as specified, your execution directory path\n"
                "is searched for a command of that name.\n"
                "No arg means have no executable file.")),
      filename_completer);
  add_com("section", class_files, set_section_command,
          _("Change the base address of section SECTION of the exec file to ADDR.\n"
            "This can be used if the exec file does not contain section addresses,\n"
            "(such as in the a.out format), or when the addresses specified in the\n"
            "file itself are wrong.  Each section must be changed separately.  The\n"
            "``info files'' command lists all the sections and their addresses."));
  add_setshow_boolean_cmd("write", class_support, write_files, setlist, showlist,
                          {.set_doc = _("Set writing into executable and core files."),
                           .show_doc = _("Show writing into executable and core files."),
                           .shown_as = _("Writing into executable and core files is %s.\n")});
  add_target(&exec_ops);
}

void _initialize_core() {
  set_cmd_completer(
      add_com("core-file", class_files, core_file_command,
              _("Use FILE as core dump for examining memory and registers.\n"
                "No arg means have no core file.  This command has been superseded by the\n"
                "`target core' and `detach' commands.")),
      filename_completer);
  const char *from_environment = std::getenv("KROTARGET");
  krotarget_string = from_environment ? from_environment : "auto";
  apply_krotarget();
  add_setshow_string_noescape_cmd(
      "krotarget", class_files, krotarget_string, setlist, showlist,
      {.set_doc = _("Set the current QUV target."),
       .show_doc = _("Show the current QUV target."),
       .help_doc = _("Use `set krotarget auto' to specify automatic detection."),
       .shown_as = _("The current QUV target is \"%s\".\n"),
       .on_set = [](bool) { apply_krotarget(); }});
}
