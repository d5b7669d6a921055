/*
 * Builds the command rows from "mi_cmds.def" as a constant array, indexes them by name in a hash
 * table, and scans options for the command handlers. `_initialize_mi_cmds` has to run before the
 * first `mi_lookup`, which until then meets only empty slots. Lookup and insertion both go through
 * `find_slot`, so they follow the same probe sequence.
 */
#include "zox/mi/mi_cmds.h"

#include <array>
#include <cstdint>

#include "zox/base/errors.h"

namespace {

constexpr mi_cmd mi_cmds[] = {
#define MI_COMMAND(name, cli, args, handler) {name, cli, args, handler},
#include "zox/mi/mi_cmds.def"
#undef MI_COMMAND
};

/// An open-addressing table of the rows, probed from the name's hash onwards.
constexpr int mi_table_size = 227;
std::array<const mi_cmd *, mi_table_size> mi_table{};

unsigned mi_hash(std::string_view name) {
  std::uint32_t hash = 0;
  for (const char c : name) {
    // Reducing at each step keeps the hash below the table size, so the product cannot overflow:
    // "ab" gives 97, then 97 * 64 + 98 = 6306, which leaves slot 177.
    hash = (hash * 64 + static_cast<std::uint32_t>(static_cast<signed char>(c))) % mi_table_size;
  }
  return hash;
}

/// The slot that holds the name, or the empty slot where it belongs.
const mi_cmd *&find_slot(std::string_view name) {
  for (unsigned slot = mi_hash(name);; slot = (slot + 1) % mi_table_size) {
    const mi_cmd *&entry = mi_table[slot];
    if (!entry || entry->name == name) return entry;
  }
}

[[noreturn]] void unknown_option(std::string_view prefix, std::string_view option) {
  error(_("%s: Unknown option ``%s''"), c_str(prefix), c_str(option));
}

}  // namespace

const mi_cmd *mi_lookup(std::string_view name) { return find_slot(name); }

void _initialize_mi_cmds() {
  // At least one slot has to stay empty, or `find_slot` would circle forever on an unknown name.
  static_assert(std::size(mi_cmds) < mi_table_size);
  for (const mi_cmd &row : mi_cmds) {
    const mi_cmd *&entry = find_slot(row.name);
    if (entry)
      internal_error(__FILE__, __LINE__, _("command `%s' appears to be duplicated"), row.name);
    entry = &row;
  }
}

int mi_getopt(std::string_view prefix, std::span<const std::string> argv,
              std::span<const mi_opt> options, int &optind, const std::string *&optarg) {
  const int argc = static_cast<int>(argv.size());
  if (optind < 0 || optind > argc)
    internal_error(__FILE__, __LINE__, _("mi_getopt_long: optind out of bounds"));
  if (optind == argc) return -1;

  const std::string &arg = argv[optind];
  optarg = nullptr;
  if (arg == "--") {
    ++optind;
    return -1;
  }
  if (!arg.starts_with('-')) return -1;

  const std::string_view name = std::string_view(arg).substr(1);
  for (const mi_opt &option : options) {
    if (name != option.name) continue;
    if (!option.arg_p) {
      ++optind;
      return option.index;
    }
    if (optind + 1 >= argc)
      error(_("%s: Option %s requires an argument"), c_str(prefix), arg.c_str());
    // The value is a pointer into `argv` and lives no longer than it does.
    optarg = &argv[optind + 1];
    optind += 2;
    return option.index;
  }
  unknown_option(prefix, name);
}

bool mi_valid_noargs(std::string_view prefix, std::span<const std::string> argv) {
  // With no options to match, a lone "--" still counts as no arguments: the scan steps over it and
  // ends at the size.
  int optind = 0;
  const std::string *optarg;
  while (mi_getopt(prefix, argv, {}, optind, optarg) >= 0) continue;
  return optind == static_cast<int>(argv.size());
}
