// Finding the shared libraries that the link's shared libraries need. They are looked for where the
// loader would look, so the directories of -L do not count.
#include <algorithm>

#include "jov/emulation/elf.h"
#include "jov/inputs/input_files.h"
#include "jov/inputs/search_path.h"
#include "jov/messages.h"
#include "jov/output/output_file.h"
#include "pallum/files.h"
#include "pallum/text.h"
#include "quv/elf/link/elf_link.h"

namespace {

/// The class stays only with a library that has turned out not to be needed.
bool is_unused(const quv *library) {
  // A null library counts as used, so a need that has no known origin is still followed.
  return library != nullptr && (quv_elf_get_dyn_lib_class(library) & lib_as_needed) != 0;
}

std::string_view library_name(const quv *library) {
  const char *soname = quv_elf_get_dt_soname(library);
  return soname != nullptr ? soname : lbasename(library->filename);
}

/// Whether `name` begins like "libc.so.1" up to its version.
bool is_version_of(std::string_view name, std::string_view needed) {
  constexpr std::string_view version_mark = ".so.";
  // For "libc.so.6" the mark is at 4 and the first 8 characters, "libc.so.", are compared, so
  // "libc.so.5" matches. "libc.so.6" matches as well: a caller that wants a different version must
  // compare the names itself.
  const size_t mark = needed.find(version_mark);
  return !contains(needed, '/') && mark != needed.npos &&
         name.starts_with(needed.substr(0, mark + version_mark.size()));
}

bool provides(const lang_input_statement &input, std::string_view name) {
  const char *soname = quv_elf_get_dt_soname(input.handle);
  // The two names differ once a search has replaced the given name by a path. An input asked for
  // as -lfoo and found as /lib/libfoo.so then answers to "libfoo.so", while a path given outright
  // must match in full or by its soname.
  const bool was_searched_for = input.filename != input.local_sym_name();
  return input.filename == name ||
         (was_searched_for && lbasename(std::string_view(input.filename)) == name) ||
         (soname != nullptr && soname == name);
}

/// One that is in use is preferred.
const lang_input_statement *input_providing(std::string_view name) {
  // Remembers the first unused match and gives it just when the whole chain has no used one.
  const lang_input_statement *unused = nullptr;
  for (const lang_input_statement *input : input_file_chain) {
    if (input->handle == nullptr || !provides(*input, name)) continue;
    if (!is_unused(input->handle)) return input;
    if (unused == nullptr) unused = input;
  }
  return unused;
}

/// Whether the candidate needs another version of a library that is in the link.
bool has_version_conflict(quv *candidate) {
  // No list means that reading failed, which is fatal; an empty list means that the candidate
  // needs nothing and cannot conflict.
  const std::optional<std::vector<needed_entry>> needs = quv_elf_get_quv_needed_list(candidate);
  if (!needs) fatal_error(_("%F%P:%B: quv_elf_get_quv_needed_list failed: %E\n"), candidate);
  return std::ranges::any_of(input_file_chain, [&](const lang_input_statement *input) {
    if (input->handle == nullptr || (input->handle->flags & DYNAMIC) == 0) return false;
    const std::string_view present = library_name(input->handle);
    return std::ranges::any_of(*needs, [&](const needed_entry &need) {
      // With "libc.so.5" in the link, a candidate that needs "libc.so.6" conflicts, and one that
      // needs "libc.so.5" does not.
      return present != need.name && is_version_of(present, need.name);
    });
  });
}

/// Whether the file is in the link under another name. Warns of other versions on the way.
bool is_already_linked(const struct stat &candidate, const needed_entry &need) {
  for (const lang_input_statement *input : input_file_chain) {
    if (input->handle == nullptr || is_unused(input->handle)) continue;
    // A failure here concerns some other input, so it is reported and the search goes on. For the
    // candidate itself, try_needed treats it as fatal.
    const std::optional<struct stat> status = quv_stat(input->handle);
    if (!status) {
      einfo(_("%P:%B: quv_stat failed: %E\n"), input->handle);
    } else if (status->st_dev == candidate.st_dev && status->st_ino == candidate.st_ino &&
               candidate.st_ino != 0) {
      // Equal device and inode numbers mean one file, whatever the paths say. An inode number of 0
      // is not taken as proof.
      return true;
    } else if (const std::string_view present = library_name(input->handle);
               is_version_of(present, need.name)) {
      einfo(_("%P: warning: %s, needed by %B, may conflict with %s\n"), need.name, need.by,
            present);
    }
  }
  return false;
}

void add_needed_library(quv *library, const needed_entry &need) {
  // A library marked lib_no_add_needed hands that mark on to what it needs, so the restriction
  // reaches down the whole chain of needs.
  const bool may_be_recorded =
      need.by == nullptr || (quv_elf_get_dyn_lib_class(need.by) & lib_no_add_needed) == 0;
  quv_elf_set_dt_needed_name(library, lbasename(library->filename));
  quv_elf_set_dyn_lib_class(
      library, may_be_recorded ? lib_dt_needed : lib_dt_needed | lib_no_needed | lib_no_add_needed);
  if (!library->xvec->_quv_link_add_symbols(library, link_info))
    fatal_error(_("%F%B: could not read symbols: %E\n"), library);
}

/// With `force`, a version conflict does not rule the candidate out.
bool try_needed(const std::string &path, const needed_entry &need, bool force) {
  const quv *output = link_info.output_quv;
  quv_ptr candidate(open_input_file(path, quv_get_target(output)));
  // The format check comes first, as the flags and the needs mean something just for a recognised
  // object. A static object or one of another target is passed over quietly, and the search can go
  // on to the next path.
  if (!candidate || !quv_check_format(candidate.get(), quv_object) ||
      (candidate->flags & DYNAMIC) == 0 || candidate->xvec != output->xvec ||
      (!force && has_version_conflict(candidate.get()))) {
    return false;
  }
  const std::optional<struct stat> status = quv_stat(candidate.get());
  if (!status) fatal_error(_("%F%P:%B: quv_stat failed: %E\n"), candidate.get());
  if (config.trace_files) info_msg(_("found %s at %s\n"), lbasename(path.c_str()), path);
  // Releasing the candidate keeps it open for the rest of the link. If the file is linked already,
  // the candidate is closed on return, and the result is still true because the need is met.
  if (!is_already_linked(*status, need)) add_needed_library(candidate.release(), need);
  return true;
}

// The order is the order of preference, since the caller stops at the first path that is accepted.
std::vector<std::string> candidate_paths(std::string_view name) {
  std::vector<std::string> paths;
  if (is_absolute_path(name)) {
    paths.emplace_back(name);
  } else if (command_line.rpath_link && !command_line.rpath_link->empty()) {
    for (const std::string_view directory :
         split(*command_line.rpath_link, config.rpath_separator)) {
      // An empty entry between two separators gives the bare name, which is looked up in the
      // current directory.
      paths.push_back(concat(directory, directory.empty() ? "" : "/", name));
    }
  }
  for (const search_directory &directory : search_directories) {
    if (directory.from == origin::script) paths.push_back(concat(directory.name, "/", name));
  }
  return paths;
}

void load_needed_library(const needed_entry &need) {
  const lang_input_statement *input = input_providing(need.name);
  if (input != nullptr && !is_unused(input->handle)) return;
  if (config.trace_files) info_msg(_("%s needed by %B\n"), need.name, need.by);
  // A library that was given but found unused is tried first at its own path, and a version
  // conflict does not rule it out.
  if (input != nullptr && try_needed(std::string(input->filename), need, true)) return;
  // The first round passes over candidates with a version conflict, so a later directory with a
  // fitting library beats an earlier one without. The second round takes the first that can be
  // linked at all.
  for (const bool force : {false, true}) {
    for (const std::string &path : candidate_paths(need.name)) {
      if (try_needed(path, need, force)) return;
    }
  }
  einfo(_("%P: warning: %s, needed by %B, not found (try using -rpath or -rpath-link)\n"),
        need.name, need.by);
}

}  // namespace

void load_needed_libraries() {
  // The list grows during the loop, so it is held by reference and walked by index. Appending to a
  // deque leaves references to its elements valid, which the entry being worked on relies on.
  const std::deque<needed_entry> &needs = quv_elf_get_needed_list(link_info);
  string_set seen;
  // Each library that is loaded adds its own needs to the list.
  for (size_t i = 0; i < needs.size(); ++i) {
    // The requester is tested before the name is noted. A need of an unused library therefore does
    // not hide the same need of a used one further on.
    if (!is_unused(needs[i].by) && seen.emplace(needs[i].name).second)
      load_needed_library(needs[i]);
  }
}
