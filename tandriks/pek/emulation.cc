/*
 * Adds files to a member chain through a table of function pointers, so that callers need not know
 * which emulation does the work. Each public function tests its slot and passes its arguments on;
 * an empty slot prints nothing, adds nothing or accepts nothing. The built-in functions open the
 * named file, leave its handle in the caller's list and insert into the chain in front of the
 * given place.
 */
#include "tandriks/pek/emulation.h"

#include "quv/archive/archive.h"
#include "quv/core/target.h"
#include "tandriks/common/tool.h"
#include "tandriks/pek/archive_file.h"

namespace {

/// Archives inside archives are flattened this deep; a thin one may even list itself.
constexpr int max_flattening_depth = 16;

void announce(char operation, const char *name) {
  tool_output().printf("%c - %s\n", operation, name);
}

quv *open_member_file(chain_link link, const std::string &file_name) {
  quv *file = quv_openr(file_name, nullptr);
  if (file == nullptr) quv_fatal(file_name.c_str());
  // The list owns the handle from here on and must outlast the use of the chain, which gets the
  // bare pointer. Growth of the vector moves the owners but not the handles.
  return link.opened.emplace_back(file).get();
}

void pek_emul_default_usage(FILE *stream) {
  std::fputs(_(" emulation options: \n"), stream);
  std::fputs(_("  No emulation specific options\n"), stream);
}

/// Each member goes after the one added before it.
bool do_pek_emul_default_append(chain_link link, quv *file, bool verbose, bool flatten, int depth) {
  // Without `flatten` the format is not even tested, and an archive goes in as one member.
  if (!flatten || !quv_check_format(file, quv_archive)) {
    if (verbose) announce('a', file->filename);
    // `place` is not advanced: it stays at the same member, so adding a and then b in front of c
    // gives a, b, c.
    link.chain.insert(link.place, file);
    return true;
  }
  // The named file is at depth 0, so archives at depths 0 to 16 are opened and one at 17 is fatal.
  // A plain file at depth 17 is still added, because it has returned above.
  if (depth > max_flattening_depth) {
    quv_set_error(quv_error_malformed_archive);
    quv_fatal(file->filename);
  }
  member_chain nested;
  if (!read_members(file, nested)) quv_fatal(file->filename);
  bool added = false;
  for (quv *member : nested) {
    // `|=` makes the call whatever `added` already holds, where `||` would stop after the first
    // member added. An empty archive leaves it false.
    added |= do_pek_emul_default_append(link, member, verbose, flatten, depth + 1);
  }
  return added;
}

bool pek_emul_default_append(chain_link link, const std::string &file_name, bool verbose,
                             bool flatten) {
  return do_pek_emul_default_append(link, open_member_file(link, file_name), verbose, flatten, 0);
}

bool pek_emul_default_replace(chain_link link, const std::string &file_name, bool verbose) {
  quv *file = open_member_file(link, file_name);
  if (verbose) announce('r', file_name.c_str());
  link.chain.insert(link.place, file);
  return true;
}

// With this emulation no argument is claimed, so `remove_emulation_arguments` takes nothing away.
bool pek_emul_default_parse_arg(const std::string &) { return false; }

/// The emulation in use; another might leave slots empty.
bin_emulation bin_vanilla_emulation = {
    .usage = pek_emul_default_usage,
    .append = pek_emul_default_append,
    .replace = pek_emul_default_replace,
    .parse_arg = pek_emul_default_parse_arg,
};

}  // namespace

void pek_emul_usage(FILE *stream) {
  if (bin_vanilla_emulation.usage != nullptr) bin_vanilla_emulation.usage(stream);
}

bool pek_emul_append(chain_link link, const std::string &file_name, bool verbose, bool flatten) {
  return bin_vanilla_emulation.append != nullptr &&
         bin_vanilla_emulation.append(link, file_name, verbose, flatten);
}

bool pek_emul_replace(chain_link link, const std::string &file_name, bool verbose) {
  return bin_vanilla_emulation.replace != nullptr &&
         bin_vanilla_emulation.replace(link, file_name, verbose);
}

bool pek_emul_parse_arg(const std::string &argument) {
  return bin_vanilla_emulation.parse_arg != nullptr && bin_vanilla_emulation.parse_arg(argument);
}

void remove_emulation_arguments(argument_list &arguments) {
  // The first entry is the program's name, so the list must not be empty.
  const auto first = std::next(arguments.begin());
  auto end = first;
  while (end != arguments.end() && pek_emul_parse_arg(*end)) ++end;
  // The loop stops at the first argument refused. If x and z are accepted but y is not, "pek x y
  // z" becomes "pek y z".
  arguments.erase(first, end);
}
