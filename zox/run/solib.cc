// The shared-library list of each program space, kept in step with what the back end reports.

#include "zox/run/solib.h"

#include <fcntl.h>
#include <regex.h>
#include <unistd.h>

#include "pallum/scope.h"
#include "quv/core/arch.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/base/paths.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/interpreter.h"
#include "zox/cli/settings.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/run/progspace.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/section_addresses.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symfile.h"
#include "zox/target/remote_services.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"

target_so_ops null_so_ops;
target_so_ops *current_target_so_ops = nullptr;
bool auto_solib_add = true;
std::string solib_search_path;

namespace {

zoxarch_data_handle *solib_data = nullptr;

solib *&so_list_head(program_space *pspace) { return pspace->so_list; }

const target_so_ops &ops() { return *solib_ops(target_zoxarch); }

/// An optional regular expression over library names.
class name_pattern {
public:
  explicit name_pattern(const char *text) {
    if (!text || !*text) return;
    if (int code = regcomp(&compiled_, text, REG_NOSUB)) {
      char message[256];
      regerror(code, &compiled_, message, sizeof message);
      error(_("Invalid regexp: %s"), message);
    }
    active_ = true;
  }
  name_pattern(const name_pattern &) = delete;
  ~name_pattern() {
    if (active_) regfree(&compiled_);
  }
  bool given() const { return active_; }
  bool matches(const std::string &name) const {
    return !active_ || regexec(&compiled_, name.c_str(), 0, nullptr, 0) == 0;
  }

private:
  regex_t compiled_{};
  bool active_ = false;
};

void free_so(solib *library) {
  std::unique_ptr<solib> owned(library);
  if (library->handle) zox_quv_unref(library->handle);
  ops().free_so(library);
}

void solib_map_sections(solib *library) {
  const std::string expanded = tilde_expanded(library->name);
  quv *file = ops().quv_open(expanded);
  library->handle = zox_quv_ref(file);
  if (std::string_view(file->filename).size() >= 512) {
    error(_("Shared library file name is too long."));
  }
  library->name = file->filename;
  library->sections = build_section_table(file);
  if (library->sections.empty() && quv_get_error() != quv_error_no_error) {
    error(_("Can't find the file sections in `%s': %s"), file->filename,
          quv_errmsg(quv_get_error()));
  }
  for (target_section &section : library->sections) {
    ops().relocate_section_addresses(library, &section);
    if (library->addr_low == 0 && library->addr_high == 0 &&
        std::string_view(section.the_quv_section->name) == ".text") {
      library->addr_low = section.addr;
      library->addr_high = section.endaddr;
    }
  }
}

bool same_library(solib *ours, solib *theirs) {
  if (ops().same) return ops().same(ours, theirs) != 0;
  return ours->reported_name == theirs->reported_name;
}

void update_solib_list(bool from_tty, target_ops *) {
  solib *reported = ops().current_sos();
  inferior *current = current_inferior();
  if (target_has_execution() && !ptid_equal(inferior_ptid, null_ptid) && current->attach_flag &&
      !current_program_space->symfile_object_file) {
    catch_errors([&] { ops().open_symbol_file_object(&from_tty); },
                 "Error reading attached process's symbol file.\n");
  }

  solib **link = &so_list_head(current_program_space);
  while (solib *ours = *link) {
    solib **theirs = &reported;
    while (*theirs && !same_library(ours, *theirs)) theirs = &(*theirs)->next;
    if (*theirs) {
      solib *duplicate = *theirs;
      *theirs = duplicate->next;
      free_so(duplicate);
      link = &ours->next;
      continue;
    }
    observer_notify_solib_unloaded(ours);
    *link = ours->next;
    if (ours->objfile && !(ours->objfile->flags & OBJF_USERLOADED)) free_objfile(ours->objfile);
    if (ours->handle) remove_target_sections(ours->handle);
    free_so(ours);
  }

  *link = reported;
  for (solib *library = reported; library; library = library->next) {
    library->from_tty = from_tty;
    library->pspace = current_program_space;
    catch_errors([&] { solib_map_sections(library); },
                 "Error while mapping shared library sections:\n");
    add_target_sections(library->sections);
    observer_notify_solib_loaded(library);
  }
}

bool solib_read_symbols(solib *library, symfile_add_flags flags) {
  const bool verbose = (flags & SYMFILE_VERBOSE) || info_verbose;
  if (library->symbols_loaded) {
    if (verbose) printf_unfiltered(_("Symbols already loaded for %s\n"), library->name.c_str());
    return false;
  }
  if (!library->handle) {
    if (verbose) printf_unfiltered(_("Symbol file not found for %s\n"), library->name.c_str());
    return false;
  }
  const exception_record failure = catch_exception(uiout, [&] {
    for (objfile *file : all_objfiles()) {
      if (file->name == library->name) {
        library->objfile = file;
        return;
      }
    }
    const section_addr_info addresses =
        build_section_addr_info_from_section_table(library->sections);
    library->objfile = symbol_file_add_from_quv(library->handle, flags, &addresses, OBJF_SHARED);
  });
  if (failure.reason < 0) {
    exception_fprintf(zox_stderr, failure, _("Error while reading shared library symbols:\n"));
    return false;
  }
  if (verbose) printf_unfiltered(_("Loaded symbols for %s\n"), library->name.c_str());
  library->symbols_loaded = true;
  return true;
}

/// Joins a directory list entry and a name, as the search of a path does.
found_library search_path_for(const std::string &path, std::string_view name) {
  found_library found;
  found.descriptor = openp(path.c_str(), openp_try_given_first, name, O_RDONLY, &found.path);
  if (found.descriptor < 0) found.path.clear();
  return found;
}

quv *solib_quv_fopen(const std::string &path, int descriptor) {
  quv *file = remote_filename_p(path) ? remote_quv_open(path, krotarget)
                                      : quv_fdopenr(path, krotarget, descriptor);
  if (!file) {
    if (descriptor >= 0) close(descriptor);
    error(_("Could not open `%s' as an executable file: %s"), path.c_str(),
          quv_errmsg(quv_get_error()));
  }
  return file;
}

void sharedlibrary_command(std::string_view args, bool from_tty) {
  dont_repeat();
  const std::string pattern(args);
  solib_add(args.empty() ? nullptr : pattern.c_str(), from_tty, nullptr, true);
}

void info_sharedlibrary_command(std::string_view args, bool) {
  const std::string text(args);
  name_pattern pattern(text.c_str());
  update_solib_list(false, nullptr);
  zoxarch *arch = target_zoxarch;
  const int address_width = zoxarch_ptr_bit(arch) / 4 + 3;

  int rows = 0;
  for (solib *library = master_so_list(); library; library = library->next) {
    if (!library->name.empty() && pattern.matches(library->name)) ++rows;
  }
  bool missing_debug_information = false;
  {
    table_scope table(uiout, 4, rows, "SharedLibraryTable");
    ui_out_table_header(uiout, address_width, align_left, "from", "From");
    ui_out_table_header(uiout, address_width, align_left, "to", "To");
    ui_out_table_header(uiout, 11, align_left, "syms-read", "Syms Read");
    ui_out_table_header(uiout, 0, align_none, "name", "Shared Object Library");
    ui_out_table_body(uiout);
    const bool machine = ui_out_is_mi_like_p(interp_ui_out(top_level_interpreter()));
    for (solib *library = master_so_list(); library; library = library->next) {
      if (library->name.empty() || !pattern.matches(library->name)) continue;
      tuple_scope tuple(uiout, "lib");
      if (library->addr_high != 0) {
        ui_out_field_core_addr(uiout, "from", arch, library->addr_low);
        ui_out_field_core_addr(uiout, "to", arch, library->addr_high);
      } else {
        ui_out_field_skip(uiout, "from");
        ui_out_field_skip(uiout, "to");
      }
      const char *read = "No";
      if (library->symbols_loaded) {
        if (machine || (library->objfile && objfile_has_symbols(library->objfile))) {
          read = "Yes";
        } else {
          read = "Yes (*)";
          missing_debug_information = true;
        }
      }
      ui_out_field_string(uiout, "syms-read", read);
      ui_out_field_string(uiout, "name", library->name);
      ui_out_text(uiout, "\n");
    }
  }
  if (rows == 0) {
    ui_out_message(uiout, 0, "%s",
                   pattern.given() ? _("No shared libraries matched.\n")
                                   : _("No shared libraries loaded at this time.\n"));
  } else if (missing_debug_information) {
    ui_out_message(uiout, 0, "%s", _("(*): Shared library is missing debugging information.\n"));
  }
}

void reload_shared_libraries(bool from_tty) {
  no_shared_libraries({}, from_tty);
  if (target_has_execution()) solib_create_inferior_hook(from_tty);
  solib_add(nullptr, false, nullptr, auto_solib_add);
  reinit_frame_cache();
}

void fill_null_so_ops() {
  null_so_ops.relocate_section_addresses = [](solib *, target_section *) {};
  null_so_ops.free_so = [](solib *library) { library->private_info = nullptr; };
  null_so_ops.clear_solib = [] {};
  null_so_ops.solib_create_inferior_hook = [](bool) {};
  null_so_ops.special_symbol_handling = [] {};
  null_so_ops.current_sos = []() -> solib * { return nullptr; };
  null_so_ops.open_symbol_file_object = [](bool *) { return 0; };
  null_so_ops.in_dynsym_resolve_code = [](CORE_ADDR) { return 0; };
  null_so_ops.quv_open = solib_quv_open;
}

}  // namespace

const target_so_ops *solib_ops(zoxarch *arch) {
  return static_cast<const target_so_ops *>(zoxarch_data(arch, solib_data));
}

void set_solib_ops(zoxarch *arch, target_so_ops *table) {
  deprecated_set_zoxarch_data(arch, solib_data, table);
}

void free_so_list(solib *list) {
  while (list) {
    solib *next = list->next;
    free_so(list);
    list = next;
  }
}

solib *master_so_list() { return so_list_head(current_program_space); }

found_library solib_find(std::string_view in_path) {
  std::string path(in_path);
  const bool absolute = !path.empty() && path.front() == '/';
  std::string candidate = path;
  if (!zox_sysroot.empty() && absolute) {
    std::string root = zox_sysroot;
    while (!root.empty() && root.back() == '/') root.pop_back();
    candidate = root + path;
  }
  found_library found;
  if (remote_filename_p(candidate)) {
    // Read through the stub; there is no descriptor to open here.
    found.path = candidate;
    found.descriptor = -1;
    return found;
  }
  found.descriptor = open(candidate.c_str(), O_RDONLY);
  if (found.descriptor >= 0) {
    found.path = candidate;
    return found;
  }
  std::string relative = path;
  if (absolute) relative.erase(0, relative.find_first_not_of('/'));
  if (!solib_search_path.empty()) {
    found = search_path_for(solib_search_path, relative);
    if (found.descriptor >= 0) return found;
    const std::size_t slash = relative.rfind('/');
    if (slash != std::string::npos) {
      found = search_path_for(solib_search_path, std::string_view(relative).substr(slash + 1));
      if (found.descriptor >= 0) return found;
    }
  }
  if (ops().find_and_open) {
    found.descriptor = ops().find_and_open(relative.c_str(), O_RDONLY, &found.path);
    if (found.descriptor >= 0) return found;
    found.path.clear();
  }
  if (zox_sysroot.empty()) {
    for (const char *variable : {"PATH", "LD_LIBRARY_PATH"}) {
      const std::optional<std::string_view> list = current_inferior()->environment.get(variable);
      if (!list) continue;
      found = search_path_for(std::string(*list), relative);
      if (found.descriptor >= 0) return found;
    }
  }
  return {};
}

quv *solib_quv_open(const std::string &path) {
  const found_library found = solib_find(path);
  if (found.path.empty()) perror_with_name(path.c_str());
  quv *file = solib_quv_fopen(found.path, found.descriptor);
  if (!quv_check_format(file, quv_object)) {
    const quv_error_type failure = quv_get_error();
    quv_close(file);
    error(_("`%s': not in executable format: %s"), found.path.c_str(), quv_errmsg(failure));
  }
  const quv_arch_info *target_arch = zoxarch_quv_arch_info(target_zoxarch);
  if (target_arch && !target_arch->compatible(target_arch, file->arch_info)) {
    warning(_("`%s': Shared library architecture %s is not compatible with target "
              "architecture %s."),
            found.path.c_str(), file->arch_info->printable_name, target_arch->printable_name);
  }
  return file;
}

void solib_add(const char *pattern_text, bool from_tty, target_ops *target, bool readsyms) {
  name_pattern pattern(pattern_text);
  update_solib_list(from_tty, target);
  bool any_matched = false;
  bool loaded_any = false;
  const symfile_add_flags flags = SYMFILE_DEFER_BREAKPOINTS | (from_tty ? SYMFILE_VERBOSE : 0);
  for (solib *library = master_so_list(); library; library = library->next) {
    if (!pattern.matches(library->name)) continue;
    any_matched = true;
    if (readsyms || libpthread_name_p(library->name)) {
      loaded_any |= solib_read_symbols(library, flags);
    }
  }
  if (loaded_any) breakpoint_re_set();
  if (from_tty && pattern.given() && !any_matched) {
    printf_unfiltered(_("No loaded shared libraries match the pattern `%s'.\n"), pattern_text);
  }
  if (loaded_any) {
    reinit_frame_cache();
    ops().special_symbol_handling();
  }
}

void clear_solib() {
  if (quv *exec = current_program_space_exec_quv();
      exec && quv_get_flavour(exec) != quv_target_aout_flavour) {
    disable_breakpoints_in_shlibs();
  }
  solib *&list = so_list_head(current_program_space);
  while (solib *library = list) {
    list = library->next;
    observer_notify_solib_unloaded(library);
    if (library->handle) remove_target_sections(library->handle);
    free_so(library);
  }
  ops().clear_solib();
}

void no_shared_libraries(std::string_view, bool) {
  clear_solib();
  objfile_purge_solibs();
}

void solib_create_inferior_hook(bool from_tty) { ops().solib_create_inferior_hook(from_tty); }

int in_solib_dynsym_resolve_code(CORE_ADDR pc) { return ops().in_dynsym_resolve_code(pc); }

bool solib_keep_data_in_core(CORE_ADDR address, unsigned long size) {
  return ops().keep_data_in_core && ops().keep_data_in_core(address, size) != 0;
}

symbol *solib_global_lookup(const objfile *file, const char *name, const char *linkage_name,
                            domain_enum domain) {
  return ops().global_lookup ? ops().global_lookup(file, name, linkage_name, domain) : nullptr;
}

bool solib_contains_address_p(const solib *library, CORE_ADDR address) {
  for (const target_section &section : library->sections) {
    if (section.addr <= address && address < section.endaddr) return true;
  }
  return false;
}

const char *solib_name_from_address(program_space *pspace, CORE_ADDR address) {
  for (solib *library = so_list_head(pspace); library; library = library->next) {
    if (solib_contains_address_p(library, address)) return library->name.c_str();
  }
  return nullptr;
}

bool libpthread_name_p(std::string_view name) {
  return name.find("/libpthread") != std::string_view::npos;
}

/// The operations of a target without shared libraries, which every architecture starts with.
void _initialize_null_solib() {
  fill_null_so_ops();
  if (!current_target_so_ops) current_target_so_ops = &null_so_ops;
}

void _initialize_solib() {
  solib_data =
      zoxarch_data_register_pre_init([](zoxarch *) -> void * { return current_target_so_ops; });

  add_com("sharedlibrary", class_files, sharedlibrary_command,
          _("Load shared object library symbols for files matching REGEXP."));
  add_info("sharedlibrary", info_sharedlibrary_command,
           _("Status of loaded shared object libraries."));
  add_com("nosharedlibrary", class_files, no_shared_libraries,
          _("Unload all shared object library symbols."));

  add_setshow_boolean_cmd(
      "auto-solib-add", class_support, auto_solib_add, setlist, showlist,
      {.set_doc = _("Set autoloading of shared library symbols."),
       .show_doc = _("Show autoloading of shared library symbols."),
       .help_doc = _("If \"on\", symbols from all shared object libraries will be loaded\n"
                     "automatically when the inferior begins execution, when the dynamic linker\n"
                     "informs zox that a new library has been loaded, or when attaching to the\n"
                     "inferior.  Otherwise, symbols must be loaded manually, using "
                     "`sharedlibrary'."),
       .shown_as = _("Autoloading of shared library symbols is %s.\n")});
  add_setshow_filename_cmd(
      "sysroot", class_support, zox_sysroot, setlist, showlist,
      {.set_doc = _("Set an alternate system root."),
       .show_doc = _("Show the current system root."),
       .help_doc = _("The system root is used to load absolute shared library symbol files.\n"
                     "For other (relative) files, you can add directories using\n"
                     "`set solib-search-path'."),
       .on_set = reload_shared_libraries});
  add_alias_cmd("solib-absolute-prefix", "sysroot", class_support, alias_kind::listed, setlist);
  add_alias_cmd("solib-absolute-prefix", "sysroot", class_support, alias_kind::listed, showlist);
  add_setshow_optional_filename_cmd(
      "solib-search-path", class_support, solib_search_path, setlist, showlist,
      {.set_doc = _("Set the search path for loading non-absolute shared library symbol files."),
       .show_doc = _("Show the search path for loading non-absolute shared library symbol files."),
       .help_doc = _("This takes precedence over the environment variables PATH and "
                     "LD_LIBRARY_PATH."),
       .shown_as =
           _("The search path for loading non-absolute shared library symbol files is %s.\n"),
       .on_set = reload_shared_libraries});
}
