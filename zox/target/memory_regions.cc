// Memory regions and the "mem" commands.

#include "zox/target/memory_regions.h"

#include <algorithm>

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/scanning.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"

namespace {

// Keeps two lists of memory regions, the target's and the user's, and answers which attributes
// apply at an address. One flag picks the list in force. The target's list is fetched lazily and
// kept until it is invalidated. The first "mem", "enable mem", "disable mem" or "delete mem"
// command copies it into the user's list and works on that copy from then on, until "mem auto"
// switches back. Lookups scan the list in force, skip disabled regions and make up a region for an
// address in a gap.
constexpr mem_attrib default_mem_attrib{};
constexpr mem_attrib unknown_mem_attrib{.mode = MEM_NONE};

std::vector<mem_region> target_mem_region_list;
std::vector<mem_region> user_mem_region_list;
bool mem_use_target = true;
// True once the target has been asked, even when it answered with an empty map, so an empty list
// alone does not cause another fetch.
bool target_mem_regions_valid;
int mem_number;
bool inaccessible_by_default = true;
// Backs the reference that `lookup_mem_region` returns for a gap. There is only one, so a caller
// that needs the region past another lookup must copy it.
mem_region made_up_region;
cmd_list mem_set_cmdlist;
cmd_list mem_show_cmdlist;

std::vector<mem_region> &regions_in_force() {
  return mem_use_target ? target_mem_region_list : user_mem_region_list;
}

void require_target_regions() {
  if (mem_use_target && !target_mem_regions_valid) {
    // Set before the fetch, so a lookup made while the target is being asked uses the list as it
    // stands and does not start a second fetch.
    target_mem_regions_valid = true;
    target_mem_region_list = target_memory_map();
  }
}

void require_user_regions(bool from_tty) {
  if (!mem_use_target) return;
  // Nothing is fetched here. The user's list starts as a copy of the target regions known at this
  // moment, and later changes to either list do not reach the other.
  mem_use_target = false;
  if (!target_mem_region_list.empty() && from_tty) {
    warning(_("Switching to manual control of memory regions; use \"mem auto\" to fetch regions "
              "from the target again."));
  }
  user_mem_region_list = target_mem_region_list;
}

bool contains(const mem_region &n, CORE_ADDR address) {
  return address >= n.lo && (address < n.hi || n.hi == 0);
}

void mem_command(std::string_view args, bool from_tty) {
  if (args.empty()) error_no_arg("No mem");
  if (args == "auto") {
    if (mem_use_target) return;
    user_mem_region_list.clear();
    mem_use_target = true;
    return;
  }
  // Switches to the user's list before the arguments are parsed, so even a command that then fails
  // leaves manual control in force.
  require_user_regions(from_tty);
  std::vector<std::string> words;
  // Arguments are cut at spaces and tabs, so an address expression must be written without blanks.
  for (std::string_view rest = args; !(rest = skip_blanks(rest)).empty();) {
    const std::size_t end = rest.find_first_of(" \t");
    words.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  if (words.empty()) error(_("no lo address"));
  const CORE_ADDR lo = parse_and_eval_address(words[0]);
  if (words.size() < 2) error(_("no hi address"));
  const CORE_ADDR hi = parse_and_eval_address(words[1]);
  mem_attrib attrib = default_mem_attrib;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::string &word = words[i];
    // Both bounds must be multiples of the access size. For "mem 0x1002 0x2000 32", 0x1002 % 4 is
    // 2 and the command is refused. An open end of 0 passes for any width.
    auto aligned = [&](CORE_ADDR size, const char *message) {
      if (lo % size || hi % size) error("%s", message);
    };
    if (word == "rw") {
      attrib.mode = MEM_RW;
    } else if (word == "ro") {
      attrib.mode = MEM_RO;
    } else if (word == "wo") {
      attrib.mode = MEM_WO;
    } else if (word == "8") {
      attrib.width = MEM_WIDTH_8;
    } else if (word == "16") {
      aligned(2, _("region bounds not 16 bit aligned"));
      attrib.width = MEM_WIDTH_16;
    } else if (word == "32") {
      aligned(4, _("region bounds not 32 bit aligned"));
      attrib.width = MEM_WIDTH_32;
    } else if (word == "64") {
      aligned(8, _("region bounds not 64 bit aligned"));
      attrib.width = MEM_WIDTH_64;
    } else if (word == "cache") {
      attrib.cache = true;
    } else if (word == "nocache") {
      attrib.cache = false;
    } else {
      error(_("unknown attribute: %s"), word.c_str());
    }
  }
  if (lo >= hi && hi != 0) {
    printf_unfiltered(_("invalid memory region: low >= high\n"));
    return;
  }
  std::vector<mem_region> &list = user_mem_region_list;
  // Finds the first region that starts at or after `lo`, which is also the place to insert and
  // keep the list sorted. The two neighbours are enough to check: in a sorted list without
  // overlaps, a new region can't reach a farther one without also hitting the nearer.
  const auto at = std::lower_bound(list.begin(), list.end(), lo,
                                   [](const mem_region &r, CORE_ADDR low) { return r.lo < low; });
  auto overlaps = [&](const mem_region &n) {
    // A region without upper bound is covered only by another without one.
    const bool covers = lo <= n.lo && (hi == 0 || (n.hi != 0 && hi >= n.hi));
    // Three cases: the new region starts inside `n`, ends inside `n`, or covers it whole. Ranges
    // that only touch do not overlap, so [0x1000, 0x2000) and [0x2000, 0x3000) can both exist.
    return contains(n, lo) || (hi > n.lo && (hi <= n.hi || n.hi == 0)) || covers;
  };
  if ((at != list.begin() && overlaps(*(at - 1))) || (at != list.end() && overlaps(*at))) {
    printf_unfiltered(_("overlapping memory region\n"));
    return;
  }
  mem_region region;
  region.lo = lo;
  region.hi = hi;
  region.number = ++mem_number;
  region.attrib = attrib;
  list.insert(at, region);
}

template <typename Operation>
void for_numbered_regions(std::string_view args, Operation operation) {
  std::string_view rest = args;
  while (!(rest = skip_blanks(rest)).empty()) {
    std::size_t end = 0;
    while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
    // The whole word must be digits, so "3x" is refused. Numbers to the left of a bad word have
    // already been acted on by then.
    if (end == 0 || (end < rest.size() && rest[end] != ' ' && rest[end] != '\t')) {
      error(_("Arguments must be memory region numbers."));
    }
    const int number = leading_int(rest.substr(0, end));
    rest.remove_prefix(end);
    std::vector<mem_region> &list = regions_in_force();
    // Searches anew for each number because the operation may erase an element, which invalidates
    // iterators into the vector.
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const mem_region &r) { return r.number == number; });
    if (found == list.end()) {
      printf_unfiltered(_("No memory region number %d.\n"), number);
      continue;
    }
    operation(list, found);
  }
}

void enable_or_disable_mem(std::string_view args, bool from_tty, bool enable) {
  require_user_regions(from_tty);
  // Regions carry the cache attribute, so changing which of them apply can change what may be
  // cached. The data cache is emptied for that reason.
  target_dcache_invalidate();
  if (args.empty()) {
    for (mem_region &region : regions_in_force()) region.enabled_p = enable;
    return;
  }
  for_numbered_regions(args, [&](std::vector<mem_region> &, std::vector<mem_region>::iterator r) {
    r->enabled_p = enable;
  });
}

void delete_mem_command(std::string_view args, bool from_tty) {
  require_user_regions(from_tty);
  target_dcache_invalidate();
  if (args.empty()) {
    if (query(_("Delete all memory regions? "))) regions_in_force().clear();
    // Keeps an empty input line from running the deletion again.
    dont_repeat();
    return;
  }
  for_numbered_regions(args, [](std::vector<mem_region> &list,
                                std::vector<mem_region>::iterator r) { list.erase(r); });
  dont_repeat();
}

void mem_info_command(std::string_view, bool) {
  printf_filtered(mem_use_target ? _("Using memory regions provided by the target.\n")
                                 : _("Using user-defined memory regions.\n"));
  require_target_regions();
  const std::vector<mem_region> &list = regions_in_force();
  if (list.empty()) {
    printf_unfiltered(_("There are no memory regions defined.\n"));
    return;
  }
  const bool wide = zoxarch_addr_bit(target_zoxarch) > 32;
  printf_filtered("Num Enb Low Addr   %sHigh Addr  %sAttrs \n", wide ? "        " : "",
                  wide ? "        " : "");
  for (const mem_region &region : list) {
    printf_filtered("%-3d %-3c\t", region.number, region.enabled_p ? 'y' : 'n');
    printf_filtered("%s ", hex_string_custom(region.lo, wide ? 16 : 8));
    // An open end is stored as 0 but shown as one past the highest address: 0x100000000 for 32-bit
    // addresses, and 2 to the 64th for wide ones.
    if (region.hi == 0) {
      printf_filtered("%s ", wide ? "0x10000000000000000" : "0x100000000");
    } else {
      printf_filtered("%s ", hex_string_custom(region.hi, wide ? 16 : 8));
    }
    switch (region.attrib.mode) {
    case MEM_RW: printf_filtered("rw "); break;
    case MEM_RO: printf_filtered("ro "); break;
    case MEM_WO: printf_filtered("wo "); break;
    case MEM_FLASH: printf_filtered("flash blocksize 0x%x ", region.attrib.blocksize); break;
    case MEM_NONE: break;
    }
    // Indexed by `mem_access_width`, so the order must follow that enum, with the unspecified
    // width first and printed as nothing.
    static constexpr const char *widths[] = {"", "8 ", "16 ", "32 ", "64 "};
    printf_filtered("%s", widths[region.attrib.width]);
    printf_filtered(region.attrib.cache ? "cache " : "nocache ");
    printf_filtered("\n");
    zox_flush(zox_stdout);
  }
}

}  // namespace

const mem_region &lookup_mem_region(CORE_ADDR address) {
  require_target_regions();
  const std::vector<mem_region> &list = regions_in_force();
  CORE_ADDR lo = 0, hi = 0;
  for (const mem_region &region : list) {
    if (!region.enabled_p) continue;
    if (contains(region, address)) return region;
    // Narrows the gap around the address to the nearest enabled regions. With [0x1000, 0x2000) and
    // [0x8000, 0x9000), address 0x3000 gives [0x2000, 0x8000). Above the last region `hi` stays 0,
    // an open end.
    if (address >= region.hi && lo < region.hi) lo = region.hi;
    if (address <= region.lo && (hi == 0 || hi > region.lo)) hi = region.lo;
  }
  made_up_region = mem_region{};
  made_up_region.lo = lo;
  made_up_region.hi = hi;
  made_up_region.enabled_p = false;
  // With no regions at all, every address counts as plain read-write memory. Once the list has an
  // entry, even a disabled one, gaps become inaccessible unless the setting is off.
  made_up_region.attrib =
      inaccessible_by_default && !list.empty() ? unknown_mem_attrib : default_mem_attrib;
  return made_up_region;
}

void invalidate_target_mem_regions() {
  // Only the target's list is dropped. A user list in force stays as it is.
  if (!target_mem_regions_valid) return;
  target_mem_regions_valid = false;
  target_mem_region_list.clear();
}

std::vector<mem_region> target_memory_map() {
  if (targetdebug) fprintf_unfiltered(zox_stdlog, "target_memory_map ()\n");
  for (target_ops *layer = target_stack; layer; layer = layer->beneath) {
    // The first layer that has the method decides, even if its map is empty; layers further down
    // are not asked.
    if (!layer->to_memory_map) continue;
    std::vector<mem_region> map = layer->to_memory_map(layer);
    std::sort(map.begin(), map.end(),
              [](const mem_region &a, const mem_region &b) { return a.lo < b.lo; });
    for (std::size_t i = 0; i < map.size(); ++i) {
      map[i].number = static_cast<int>(i);
      // Needs the sorted order, since each region is compared only with the one before it. One
      // overlap discards the entire map, not just the offending region.
      if (i > 0 && map[i].lo < map[i - 1].hi) {
        warning(_("Overlapping regions in memory map: ignoring"));
        return {};
      }
    }
    return map;
  }
  return {};
}

void _initialize_mem() {
  add_com("mem", class_data, mem_command,
          _("Define attributes for memory region or reset memory region handling to\n"
            "target-based.\n"
            "Usage: mem auto\n"
            "       mem <lo addr> <hi addr> [<mode> <width> <cache>], \n"
            "where <mode>  may be rw (read/write), ro (read-only) or wo (write-only), \n"
            "      <width> may be 8, 16, 32, or 64, and \n"
            "      <cache> may be cache or nocache"));
  add_cmd(
      "mem", class_data, [](std::string_view a, bool t) { enable_or_disable_mem(a, t, true); },
      _("Enable memory region.\n"
        "Arguments are the code numbers of the memory regions to enable.\n"
        "Usage: enable mem <code number>\n"
        "Do \"info mem\" to see current list of code numbers."),
      enablelist);
  add_cmd(
      "mem", class_data, [](std::string_view a, bool t) { enable_or_disable_mem(a, t, false); },
      _("Disable memory region.\n"
        "Arguments are the code numbers of the memory regions to disable.\n"
        "Usage: disable mem <code number>\n"
        "Do \"info mem\" to see current list of code numbers."),
      disablelist);
  add_cmd("mem", class_data, delete_mem_command,
          _("Delete memory region.\n"
            "Arguments are the code numbers of the memory regions to delete.\n"
            "Usage: delete mem <code number>\n"
            "Do \"info mem\" to see current list of code numbers."),
          deletelist);
  add_info("mem", mem_info_command, _("Memory region attributes"));
  add_prefix_cmd("mem", class_data, list_subcommands("", mem_set_cmdlist, "set mem "),
                 _("Memory regions settings"), mem_set_cmdlist, "set mem ", unknown_words::refuse,
                 setlist);
  add_prefix_cmd("mem", class_data, list_subcommands("", mem_show_cmdlist, "show mem  "),
                 _("Memory regions settings"), mem_show_cmdlist, "show mem  ",
                 unknown_words::refuse, showlist);
  // `lookup_mem_region` tests the flag on each miss, so a change takes effect at the next lookup
  // without further work.
  add_setshow_boolean_cmd(
      "inaccessible-by-default", class_none, inaccessible_by_default, mem_set_cmdlist,
      mem_show_cmdlist,
      {.set_doc = _("Set handling of unknown memory regions."),
       .show_doc = _("Show handling of unknown memory regions."),
       .help_doc = _("If on, and some memory map is defined, debugger will emit errors on\n"
                     "accesses to memory not defined in the memory map. If off, accesses to all\n"
                     "memory addresses will be allowed."),
       .on_show = [](ui_file *stream, bool, cmd_element &, const char *) {
         fputs_filtered(inaccessible_by_default
                            ? _("Unknown memory addresses will be treated as inaccessible.\n")
                            : _("Unknown memory addresses will be treated as RAM.\n"),
                        stream);
       }});
}
