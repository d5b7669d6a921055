/*
 * Turns installation prefixes into an ordered list of directories and finds files in them. `add`
 * passes each prefix through `update_path`, which may move it to another root, so `set_std_prefix`
 * has to come before the prefixes are added: stored entries are not translated again. The lookups
 * build the list anew at each call and take the first acceptable match, so the order of entries
 * and forms decides which file wins.
 */
#include "yrc/search_paths.h"

#include "pallum/files.h"
#include "yrc/messages.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string std_prefix = KALDRUNEX_PREFIX;

/// Replaces a leading "@KEY" by the variable KEY_ROOT, or "$KEY" by KEY, whose value may have one
/// too.
std::string translate_name(std::string name) {
  // A variable may name itself, as YRC_ROOT=@YRC does, and would be replaced for ever; the limit
  // turns that into an error.
  constexpr int most_replacements = 64;
  for (int round = 0; name.starts_with('@') || name.starts_with('$'); ++round) {
    if (round == most_replacements)
      fatal(_("the installation path '%s' refers to itself"), name.c_str());
    const bool is_root = name[0] == '@';
    const size_t end = std::min(name.find('/'), name.size());
    const char *value =
        std::getenv(concat(name.substr(1, end - 1), is_root ? "_ROOT" : "").c_str());
    // With YRC_ROOT unset, "@YRC/lib" becomes `std_prefix` + "/lib", whereas an unset "$KEY" falls
    // back to the built-in prefix. A variable that is set but empty counts as a value.
    name.replace(0, end, value ? value : is_root ? std_prefix : KALDRUNEX_PREFIX);
  }
  return name;
}

/// Where the component that "../" at `parent` would undo begins; nothing if there is none to undo.
std::optional<size_t> component_before(std::string_view path, size_t parent) {
  // For "/a/b/../c" `parent` is 5, the index of "..", and the result is 3, where "b" begins. A "."
  // on the way is passed over, so "a/./../b" gives 0.
  for (size_t start = parent; start > 0;) {
    size_t last = path.find_last_not_of('/', start - 1);
    if (last == path.npos) break;
    start = path.rfind('/', last) + 1;
    if (path[start] != '.') return start;
  }
  return std::nullopt;
}

std::string with_slash(const std::string &directory) {
  return directory.empty() || directory == "." ? "" : directory + "/";
}

std::optional<std::string> first_acceptable(const std::vector<std::string> &directories,
                                            const std::string &name, int mode) {
  auto acceptable = [&](const std::string &path) {
    // Execute permission on a directory means that it can be searched, so a directory would
    // otherwise pass for a program.
    return access(path.c_str(), mode) == 0 && !(mode == X_OK && is_directory(path));
  };
  if (is_absolute_path(name)) return acceptable(name) ? std::optional(name) : std::nullopt;
  // The two are joined without a separator, so each directory must bring its own trailing slash.
  for (const std::string &directory : directories)
    if (acceptable(directory + name)) return directory + name;
  return std::nullopt;
}

}  // namespace

void set_std_prefix(std::string prefix) { std_prefix = std::move(prefix); }

std::string update_path(std::string path, const char *component) {
  // The character after the prefix must end a component: with "/opt/k" as the prefix, "/opt/kit"
  // is left as it is.
  if (component && path.starts_with(std_prefix) &&
      (path.size() == std_prefix.size() || path[std_prefix.size()] == '/'))
    path = translate_name(
        concat(component[0] == '$' ? "" : "@", component, path.substr(std_prefix.size())));

  for (size_t slash; (slash = path.find("/../")) != path.npos;) {
    // An existing directory may be a symbolic link, whose ".." is not the textual parent, so the
    // loop stops there and leaves the rest of the path unchanged.
    if (access(path.substr(0, slash + 1).c_str(), X_OK) == 0) break;
    std::optional<size_t> start = component_before(path, slash + 1);
    if (!start) break;
    // Repeated slashes after ".." go too: "/a/b/..//c" becomes "/a/c".
    path.erase(*start, path.find_first_not_of('/', slash + 3) - *start);
  }
  return path;
}

bool is_directory(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string_view without_extension(std::string_view path) {
  // The test on the last component keeps a dot in a directory from being taken: "a.d/b" comes back
  // whole, and "a.d/b.c" gives "a.d/b".
  return contains(lbasename(path), '.') ? path.substr(0, path.rfind('.')) : path;
}

void prefix_search_list::add(prefix_entry entry) {
  entry.prefix = update_path(entry.prefix, entry.component);
  // An entry from an option goes before the first that is not from one, so such entries precede
  // the rest and keep their own order.
  auto place = entry.from_option ? std::ranges::find(entries_, false, &prefix_entry::from_option)
                                 : entries_.end();
  entries_.insert(place, std::move(entry));
}

std::vector<std::string> prefix_search_list::directories(const multilib_choice &multilib) const {
  const std::string variant = with_slash(multilib.directory),
                    os_variant = with_slash(multilib.os_directory);
  std::vector<std::string> forms;
  // The variant's directories come first, then the plain ones that they stood in for.
  for (bool plain : {false, true}) {
    auto add_form = [&](const std::string &base, const std::string &subdirectory) {
      // The second pass adds a base only where the first appended a subdirectory to it; without a
      // variant the first pass has already listed the base, and it would appear twice. For a bare
      // prefix "/p/" and variant "64", "/p/64/" comes in the first pass and "/p/" in the second.
      if (!plain || !subdirectory.empty()) forms.push_back(plain ? base : base + subdirectory);
    };
    for (const prefix_entry &entry : entries_) {
      add_form(entry.prefix + machine_suffix, variant);
      if (entry.forms == prefix_forms::versioned_and_machine)
        add_form(entry.prefix + just_machine_suffix, variant);
      if (entry.forms == prefix_forms::versioned_and_bare)
        add_form(entry.prefix, entry.os_multilib ? os_variant : variant);
    }
  }
  return forms;
}

std::vector<std::string>
prefix_search_list::library_directories(const multilib_choice &multilib) const {
  std::vector<std::string> forms = directories(multilib);
  if (multilib.abi_directory.empty()) return forms;
  std::vector<std::string> with_abi;
  for (std::string &form : forms) {
    std::string own = concat(form, multilib.abi_directory, "/");
    // Only ABI folders that exist are listed, and the form is moved from last because `own` is
    // built from it.
    if (is_directory(own)) with_abi.push_back(std::move(own));
    with_abi.push_back(std::move(form));
  }
  return with_abi;
}

std::optional<std::string>
prefix_search_list::find_readable(const std::string &name, const multilib_choice &multilib) const {
  return first_acceptable(library_directories(multilib), name, R_OK);
}

std::optional<std::string> prefix_search_list::find_program(const std::string &name) const {
  // Programs are looked up without a library variant, since they do not depend on it.
  return first_acceptable(directories(), name, X_OK);
}
