/*
 * Turns an input statement into an open handle, and a script's name into text on the scanner.
 * `jovfile_open_file` sends an input either through the library search or to one attempt at its
 * name, and `jovfile_try_open_quv` keeps a candidate only if it suits the link. Scripts are tried
 * as named, then along `search_directories`, then among the installed ones. The decisions and
 * messages read the last error left by a failed step, so nothing put in between may disturb it.
 */
#include "jov/inputs/search_path.h"

#include <sys/stat.h>

#include <cerrno>

#include "jov/emulation/emulation.h"
#include "jov/messages.h"
#include "jov/output/output_file.h"
#include "jov/script/parse.h"
#include "jov/script/scanner.h"
#include "pallum/config.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/core/io.h"

namespace {

// The empty suffix stays first, so that every directory is tried without a suffix before an added
// one counts. With "x" added, the archive name "foo" is looked for as libfoo.a everywhere, and
// only then as libfoox.a.
std::vector<std::string> architecture_suffixes{""};

// True makes the search pass over the file. The answer rests on the error that the failed format
// check in `is_incompatible` has just left. Opening the script also pushes it on the scanner.
bool is_script_for_other_target(const std::string &path, lang_input_statement &input) {
  if (!input.search_dirs_flag || quv_get_error() != quv_error_file_not_recognized ||
      jov_emulation->unrecognized_file(input)) {
    return false;
  }
  jovfile_open_command_file(path);
  return !script_suits_target(lang_get_output_target());
}

/// An archive is judged by its first member. Loading reports whatever else is wrong with a file.
bool is_incompatible(std::string_view path, lang_input_statement &input) {
  // A dynamic input that is not being searched for is taken unexamined. One that is neither
  // dynamic nor searched for still goes on, because the fatal error for a dynamic object in a
  // static link applies to it too.
  if (input.dynamic && !input.search_dirs_flag) return false;
  quv *file = input.handle;
  quv *examined =
      quv_check_format(file, quv_archive) ? quv_openr_next_archived_file(file, nullptr) : file;
  // Without a first member there is nothing to judge by, and the archive is accepted.
  if (examined == nullptr) return false;
  if (!quv_check_format(examined, quv_object))
    return examined == file && is_script_for_other_target(std::string(path), input);

  if (!input.dynamic && (file->flags & DYNAMIC) != 0) {
    fatal_error(_("%F%P: attempted static link of dynamic object `%s'\n"), path);
  }
  // The architecture matters only during a search, where a later directory may hold a better
  // match. A file given by its exact name is kept here whatever its architecture.
  return input.search_dirs_flag && !quv_arch_get_compatible(examined, link_info.output_quv,
                                                            command_line.accept_unknown_input_arch);
}

// The suffix becomes part of the file name only for archives: "m" with an empty suffix is tried as
// DIR/libm.a. Other names are tried as they stand first, and an absolute one is never joined to a
// directory.
bool jovfile_open_file_search(const std::string &suffix, lang_input_statement &input) {
  const std::string name(input.filename);
  if (!input.is_archive) {
    if (jovfile_try_open_quv(name, input)) return true;
    if (is_absolute_path(name)) return false;
  }
  const std::string file_name = input.is_archive ? concat("lib", name, suffix, ".a") : name;
  for (const search_directory &directory : search_directories) {
    // The emulation's dynamic candidate comes before the plain one within a single directory, not
    // across all of them. An archive in an earlier directory therefore wins over a shared library
    // in a later one.
    if (input.dynamic && !link_info.relocatable &&
        jov_emulation->open_dynamic_archive(suffix, directory, input)) {
      return true;
    }
    if (jovfile_try_open_quv(concat(directory.name, "/", file_name), input)) return true;
  }
  return false;
}

bool search_for(lang_input_statement &input) {
  for (const std::string &suffix : architecture_suffixes) {
    if (jovfile_open_file_search(suffix, input) ||
        jov_emulation->find_potential_libraries(suffix, input)) {
      // Cleared only after success, since `is_incompatible` reads the flag for each candidate
      // while the search is running.
      input.search_dirs_flag = false;
      return true;
    }
  }
  einfo(_("%P: cannot find %s\n"), input.local_sym_name());
  return false;
}

bool open_as_named(lang_input_statement &input) {
  if (jovfile_try_open_quv(input.filename, input)) return true;
  if (input.filename != input.local_sym_name()) {
    einfo(_("%P: cannot find %s (%s): %E\n"), input.filename, input.local_sym_name());
  } else {
    einfo(_("%P: cannot find %s: %E\n"), input.local_sym_name());
  }
  return false;
}

// `stat` follows symbolic links, so a link to a directory counts as well.
bool check_for_scripts_dir(const std::string &directory) {
  struct stat status;
  return stat((directory + "/jovscripts").c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// The directory that holds "jovscripts", also when the installation has been moved.
std::optional<std::string> find_scripts_dir() {
  constexpr const char *programs = KALDRUNEX_PREFIX "/bin";
  constexpr const char *tool_programs = KALDRUNEX_PREFIX "/" KALDRUNEX_TARGET "/bin";
  constexpr const char *tool_libraries = KALDRUNEX_PREFIX "/" KALDRUNEX_TARGET "/lib";
  // The places relative to the running program precede the configured path, so that a moved
  // installation finds its own scripts even where the old directory still exists.
  for (const std::optional<std::string> &candidate :
       {make_relative_prefix(program_name, programs, tool_libraries),
        make_relative_prefix(program_name, tool_programs, tool_libraries),
        std::optional<std::string>(tool_libraries),
        make_relative_prefix(program_name, programs, programs)}) {
    if (candidate && check_for_scripts_dir(*candidate)) return candidate;
  }
  return std::nullopt;
}

/// A script that only turns up after the output has taken its name is read as the inputs are:
/// see `refuse_if_replaced`.
unique_stream open_script(const std::string &path) {
  unique_stream stream = open_stream(path, "r");
  // The inputs' files may hold the descriptors the process is allowed.
  while (!stream && (errno == EMFILE || errno == ENFILE) && quv_cache_give_up_a_descriptor()) {
    // Each round gives up one descriptor and tries again. The loop ends when the open succeeds,
    // when it fails for another reason, or when the cache has nothing left to give up.
    stream = open_stream(path, "r");
  }
  struct stat status;
  if (!stream || link_info.output_quv == nullptr || fstat(fileno(stream.get()), &status) != 0 ||
      !is_the_output(status))
    return stream;
  refuse_if_replaced(path);
  errno = ENOENT;  // There was no such file until this link made it.
  return nullptr;
}

// False means that the script could not be opened; a failure while reading it ends the run. The
// scanner is given `name`, while `script_paths` records the path that was really opened.
bool try_open_script(const std::string &path, const std::string &name) {
  unique_stream stream = open_script(path);
  if (!stream) quv_set_error(quv_error_system_call);
  if (config.trace_file_tries) {
    info_msg(stream ? _("opened script file %s\n") : _("cannot find script file %s\n"), path);
  }
  if (!stream) return false;
  const std::optional<std::string> text = read_whole_stream(stream.get());
  if (!text) fatal_error(_("%F%P: read in flex scanner failed\n"));
  saved_script = std::make_shared<const std::string>(*text);
  script_paths.push_back(path);
  lex_push_file(*text, name);
  return true;
}

void open_in_scripts_dir(const std::string &name) {
  const std::optional<std::string> directory = find_scripts_dir();
  if (directory && try_open_script(concat(*directory, "/", name), name)) return;
  fatal_error(_("%P%F: cannot open linker script file %s: %E\n"), name);
}

}  // namespace

void jovfile_add_library_path(std::string_view name, origin from) {
  if (from == origin::script && config.nostdlib) return;
  consume(name, '=');  // It stands for the system root, and this linker has none.
  search_directories.push_back({std::string(name), from});
}

void jovfile_add_arch(std::string_view name) { architecture_suffixes.push_back(lower_case(name)); }

void jovfile_open_file(lang_input_statement &input) {
  // A second call does nothing, so a missing file is reported once.
  if (input.handle != nullptr || input.missing_file) return;
  input.missing_file = !(input.search_dirs_flag ? search_for(input) : open_as_named(input));
}

bool jovfile_try_open_quv(std::string_view path, lang_input_statement &input) {
  quv_ptr file(open_input_file(path, input.target));
  if (config.trace_file_tries) {
    info_msg(file ? _("attempt to open %s succeeded\n") : _("attempt to open %s failed\n"), path);
  }
  if (!file && quv_get_error() == quv_error_invalid_target) {
    fatal_error(_("%F%P: invalid QUV target `%s'\n"), input.target);
  }
  if (!file) return false;

  // Lent to the statement while `file` still owns it, because `is_incompatible` finds the handle
  // there.
  input.handle = file.get();
  if (is_incompatible(path, input)) {
    if (command_line.warn_search_mismatch) {
      einfo(_("%P: skipping incompatible %s when searching for %s\n"), path,
            input.local_sym_name());
    }
    // `file` closes the handle on return, so the statement must not keep pointing to it.
    input.handle = nullptr;
    return false;
  }
  input.handle = file.release();
  input.set_path(path);
  return true;
}

void jovfile_open_command_file(const std::string &name) {
  if (try_open_script(name, name)) return;
  for (const search_directory &directory : search_directories) {
    if (try_open_script(concat(directory.name, "/", name), name)) return;
  }
  open_in_scripts_dir(name);
}

void jovfile_open_default_command_file(const std::string &name) {
  errno = ENOENT;  // the reason to give when there is no directory to look in
  quv_set_error(quv_error_system_call);
  open_in_scripts_dir(name);
}
