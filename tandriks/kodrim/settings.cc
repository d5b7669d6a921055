/*
 * Turns the command line into the settings that the dumper runs on. Each option is offered first
 * to the function for displays and, if refused, to the one for modifiers, which ends the run with
 * the usage text for a code it does not know. Checks that concern one option are made as it is
 * read, while the need for at least one display and the default file name are settled after the
 * last. Most choices land in the returned settings, but the DWARF sections are selected through
 * calls into the DWARF dumper.
 */
#include "tandriks/kodrim/settings.h"

#include <getopt.h>

#include <algorithm>

#include "opcodes/disassemble.h"
#include "pallum/config.h"
#include "tandriks/common/targets.h"
#include "tandriks/common/tool.h"
#include "tandriks/dwarf_dump/dwarf_dump.h"

extern const char kodrim_action_help[];
extern const char kodrim_modifier_help[];

namespace {

// Starts at 256, above any character code, so that these values cannot clash with the short
// options handled by the same switches.
enum long_only_option {
  option_adjust_vma = 256,
  option_dwarf,
  option_endian,
  option_file_start_context,
  option_insn_width,
  option_no_show_raw_insn,
  option_prefix,
  option_prefix_addresses,
  option_prefix_strip,
  option_show_raw_insn,
  option_special_syms,
  option_start_address,
  option_stop_address,
};

// In getopt's notation one colon marks a required argument and two an optional one. An optional
// argument must be joined to its letter, as in -Wi.
constexpr const char *short_options = "pib:m:M:VvCdDlfFaHhrRtTxsSI:j:wE:zgeGW::";

// A long option with a short form returns the same letter, so both reach one case. The empty last
// row tells getopt where the table ends.
constexpr option long_options[] = {
    {"adjust-vma", required_argument, nullptr, option_adjust_vma},
    {"all-headers", no_argument, nullptr, 'x'},
    {"private-headers", no_argument, nullptr, 'p'},
    {"architecture", required_argument, nullptr, 'm'},
    {"archive-headers", no_argument, nullptr, 'a'},
    {"debugging", no_argument, nullptr, 'g'},
    {"debugging-tags", no_argument, nullptr, 'e'},
    {"demangle", optional_argument, nullptr, 'C'},
    {"disassemble", no_argument, nullptr, 'd'},
    {"disassemble-all", no_argument, nullptr, 'D'},
    {"disassembler-options", required_argument, nullptr, 'M'},
    {"disassemble-zeroes", no_argument, nullptr, 'z'},
    {"dynamic-reloc", no_argument, nullptr, 'R'},
    {"dynamic-syms", no_argument, nullptr, 'T'},
    {"endian", required_argument, nullptr, option_endian},
    {"file-headers", no_argument, nullptr, 'f'},
    {"file-offsets", no_argument, nullptr, 'F'},
    {"file-start-context", no_argument, nullptr, option_file_start_context},
    {"full-contents", no_argument, nullptr, 's'},
    {"headers", no_argument, nullptr, 'h'},
    {"help", no_argument, nullptr, 'H'},
    {"info", no_argument, nullptr, 'i'},
    {"line-numbers", no_argument, nullptr, 'l'},
    {"no-show-raw-insn", no_argument, nullptr, option_no_show_raw_insn},
    {"prefix-addresses", no_argument, nullptr, option_prefix_addresses},
    {"reloc", no_argument, nullptr, 'r'},
    {"section", required_argument, nullptr, 'j'},
    {"section-headers", no_argument, nullptr, 'h'},
    {"show-raw-insn", no_argument, nullptr, option_show_raw_insn},
    {"source", no_argument, nullptr, 'S'},
    {"special-syms", no_argument, nullptr, option_special_syms},
    {"include", required_argument, nullptr, 'I'},
    {"dwarf", optional_argument, nullptr, option_dwarf},
    {"stabs", no_argument, nullptr, 'G'},
    {"start-address", required_argument, nullptr, option_start_address},
    {"stop-address", required_argument, nullptr, option_stop_address},
    {"syms", no_argument, nullptr, 't'},
    {"target", required_argument, nullptr, 'b'},
    {"version", no_argument, nullptr, 'V'},
    {"wide", no_argument, nullptr, 'w'},
    {"prefix", required_argument, nullptr, option_prefix},
    {"prefix-strip", required_argument, nullptr, option_prefix_strip},
    {"insn-width", required_argument, nullptr, option_insn_width},
    {},
};

/// The status for a command line that asks for nothing, which gets only the short usage.
constexpr int nothing_to_do = 2;

[[noreturn]] void usage(FILE *stream, int status) {
  std::fprintf(stream, _("Usage: %s <option(s)> <file(s)>\n"), program_name);
  std::fputs(_(kodrim_action_help), stream);
  // Someone who gave no display option gets just the list of displays; the other callers also get
  // the modifiers, targets, architectures and disassembler options.
  if (status != nothing_to_do) {
    std::fputs(_(kodrim_modifier_help), stream);
    list_supported_targets(program_name, stream);
    list_supported_architectures(program_name, stream);
    disassembler_usage(stream);
  }
  if (status == EXIT_SUCCESS) std::fprintf(stream, _("Report bugs to %s.\n"), KALDRUNEX_BUG_REPORT);
  finish_tool(status);
}

/// Takes an option that asks for a display; false for any other.
bool take_action(dump_settings &settings, int code, const char *argument) {
  switch (code) {
  case 'a': settings.dump_ar_hdrs = true; break;
  case 'f': settings.dump_file_header = true; break;
  case 'p': settings.dump_private_headers = true; break;
  case 'h': settings.dump_section_headers = true; break;
  case 't': settings.dump_symtab = true; break;
  case 'T': settings.dump_dynamic_symtab = true; break;
  case 'r': settings.dump_reloc_info = true; break;
  case 'R': settings.dump_dynamic_reloc_info = true; break;
  case 's': settings.dump_section_contents = true; break;
  case 'G': settings.dump_stab_section_info = true; break;
  case 'i': settings.formats_info = true; break;
  case 'd': settings.disassemble = true; break;
  case 'D': settings.disassemble = settings.disassemble_all = true; break;
  case 'S': settings.disassemble = settings.with_source_code = true; break;
  case 'g': settings.dump_debugging = true; break;
  // Writing tags also switches on the debugging display and demangling.
  case 'e':
    settings.dump_debugging = settings.dump_debugging_tags = settings.do_demangle = true;
    break;
  case 'x':
    // Calls itself for each display that the option stands for. None of these letters takes an
    // argument, so null will do.
    for (const char part : std::string_view("afphtr")) take_action(settings, part, nullptr);
    break;
  case 'W':
  case option_dwarf:
    settings.dump_dwarf_section_info = true;
    // Without an argument everything is selected. The short form takes letters and the long form
    // takes names, which is why the two codes are told apart here.
    if (argument == nullptr) {
      dwarf_select_sections_all();
    } else if (code == 'W') {
      dwarf_select_sections_by_letters(argument);
    } else {
      dwarf_select_sections_by_names(argument);
    }
    break;
  default: return false;
  }
  return true;
}

quv_endian parse_endian_letter(std::string_view letter) {
  if (letter == "B") return QUV_ENDIAN_BIG;
  if (letter == "L") return QUV_ENDIAN_LITTLE;
  non_fatal(_("unrecognized -E option"));
  usage(stderr, EXIT_FAILURE);
}

quv_endian parse_endian_name(const char *name) {
  // The test asks whether the full word starts with what was typed, so shortened forms such as
  // "lit" are accepted, while "bigger" is not.
  if (std::string_view("big").starts_with(name)) return QUV_ENDIAN_BIG;
  if (std::string_view("little").starts_with(name)) return QUV_ENDIAN_LITTLE;
  non_fatal(_("unrecognized --endian type `%s'"), name);
  usage(stderr, EXIT_FAILURE);
}

// With one bound missing there is nothing to compare. Equal bounds count as empty: 0x100 to 0x100
// is refused.
bool window_is_empty(const dump_settings &settings) {
  return settings.start_address && settings.stop_address &&
         *settings.stop_address <= *settings.start_address;
}

void take_modifier(dump_settings &settings, int code, const char *argument) {
  switch (code) {
  case 'b': settings.target = argument; break;
  case 'm': settings.machine = argument; break;
  case 'l': settings.with_line_numbers = true; break;
  case 'F': settings.display_file_offsets = true; break;
  case 'w': settings.wide_output = true; break;
  case 'z': settings.disassemble_zeroes = true; break;
  case 'E': settings.endian = parse_endian_letter(argument); break;
  case option_endian: settings.endian = parse_endian_name(argument); break;
  case option_file_start_context: settings.file_start_context = true; break;
  case option_show_raw_insn: settings.show_raw_insn = true; break;
  case option_no_show_raw_insn: settings.show_raw_insn = false; break;
  case option_prefix_addresses: settings.prefix_addresses = true; break;
  case option_special_syms: settings.dump_special_syms = true; break;
  case option_adjust_vma: settings.adjust_section_vma = parse_vma(argument, "--adjust-vma"); break;
  case 'C': take_demangle_option(settings.do_demangle, argument); break;
  case 'M':
    // The option may be given several times: -M a -M b is kept as "a,b".
    if (!settings.disassembler_options.empty()) settings.disassembler_options += ',';
    settings.disassembler_options += argument;
    break;
  case 'j':
    // A section named twice is listed once, in the place where it first came.
    if (std::ranges::count(settings.only_list, argument) == 0) {
      settings.only_list.push_back(argument);
    }
    break;
  case 'I':
    if (*argument != '\0') settings.include_paths.push_back(argument);
    break;
  case option_start_address:
    settings.start_address = parse_vma(argument, "--start-address");
    // The check is made for both bounds because they may come in either order, and it can tell
    // something only once the second has been read.
    if (window_is_empty(settings)) {
      fatal(_("error: the start address should be before the end address"));
    }
    break;
  case option_stop_address:
    settings.stop_address = parse_vma(argument, "--stop-address");
    if (window_is_empty(settings)) {
      fatal(_("error: the stop address should be after the start address"));
    }
    break;
  case option_prefix:
    settings.prefix = argument;
    // Cuts the trailing slashes: "/src//" becomes "/src". For a prefix of nothing but slashes the
    // search gives `npos`, which wraps to 0 when 1 is added, and the whole string is erased.
    settings.prefix->erase(settings.prefix->find_last_not_of('/') + 1);
    break;
  case option_prefix_strip:
    settings.prefix_strip = std::atoi(argument);
    if (settings.prefix_strip < 0) fatal(_("error: prefix strip must be non-negative"));
    break;
  case option_insn_width:
    // Base 0 accepts decimal, 0x and octal forms. Text that is not a number gives 0, which the
    // next check refuses.
    settings.insn_width = static_cast<int>(std::strtoul(argument, nullptr, 0));
    if (settings.insn_width <= 0) fatal(_("error: instruction width must be positive"));
    break;
  // `usage` does not return, so this case cannot fall into the next.
  case 'H': usage(stdout, EXIT_SUCCESS);
  default: usage(stderr, EXIT_FAILURE);
  }
}

}  // namespace

dump_settings parse_dump_options(argument_list arguments) {
  dump_settings settings;
  bool show_version = false;
  bool has_action = false;
  settings.files =
      read_options(arguments, short_options, long_options, [&](int code, const char *argument) {
        // Just noted here and acted on after the loop, so a bad option anywhere on the line ends
        // the run before the version is printed.
        if (code == 'V' || code == 'v') {
          show_version = true;
        } else if (take_action(settings, code, argument)) {
          has_action = true;
        } else {
          take_modifier(settings, code, argument);
        }
      });
  if (show_version) print_version("kodrim");
  // Modifiers alone do not count as a request: -w with a file name still ends here, with the short
  // usage text and status 2.
  if (!has_action) usage(stderr, nothing_to_do);
  if (settings.files.empty()) settings.files = {"a.out"};
  return settings;
}
