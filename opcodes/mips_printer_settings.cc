// How a file's ABI and architecture and the user's -M options select what the printers show.
#include <algorithm>
#include <optional>

#include "formats/mips_elf.h"
#include "opcodes/intl.h"
#include "opcodes/mips_opcodes.h"
#include "opcodes/mips_printer.h"
#include "pallum/text.h"
#include "quv/elf/object.h"

namespace {

// The first row whose member equals the key, or null. The comparison is exact and follows table
// order, so of several rows with one key only the first is found: quv_mach_mips7000 yields
// "rm7000", never "rm9000".
template <typename Row, typename Key, typename Member>
const Row *find_row(std::span<const Row> table, const Key &key, Member member) {
  const auto found = std::ranges::find(table, key, member);
  return found == table.end() ? nullptr : &*found;
}

// True for n32 and 64-bit files, which share one set of GPR names. The class alone can't tell,
// since an n32 file is ELFCLASS32 and is marked by EF_MIPS_ABI2 instead. The header is reached
// through the section's owner, so the flavour, the section and the ELF data are checked before it
// is read; if one is lacking, the old ABI is assumed.
bool uses_new_abi(const disassemble_info &info) {
  if (info.target_flavour != quv_target_elf_flavour || !info.current_section) return false;
  const quv *file = info.current_section->owner;
  if (!elf_has_tdata(file)) return false;
  const elf_internal_ehdr &header = elf_header(file);
  return header.e_ident[EI_CLASS] == ELFCLASS64 || (header.e_flags & EF_MIPS_ABI2);
}

// Machine 0 finds the "numeric" row itself and an unknown machine falls back to it; both get
// LEVEL_MIPS3, because that row's own level is LEVEL_NONE. The lookups by name are dereferenced
// unchecked, so "numeric", "32" and "n32" must stay in the tables.
mips_printer_settings default_settings(unsigned long machine, bool new_abi) {
  const mips_arch_choice *numeric = choose_arch_by_name("numeric");
  const mips_arch_choice *arch = find_row(mips_arch_choices, machine, &mips_arch_choice::machine);
  if (!arch) arch = numeric;
  return {
      .membership = arch == numeric ? LEVEL_MIPS3 : arch->isa | mips_processor_membership(machine),
      .gpr_names = choose_abi_by_name(new_abi ? "n32" : "32")->gpr_names,
      .fpr_names = choose_abi_by_name("numeric")->fpr_names,
      .hwr_names = arch->hwr_names,
      .cp0 = arch->cp0,
  };
}

/// Options that are not understood are ignored.
void apply_option(mips_printer_settings &settings, std::string_view option) {
  if (option.starts_with("no-aliases")) {
    settings.no_aliases = true;
    return;
  }
  const std::size_t equals = option.find('=');
  if (equals == option.npos || equals + 1 == option.size()) return;
  const std::string_view name = option.substr(0, equals);
  const std::string_view value = option.substr(equals + 1);
  // The value is tried in both tables: "reg-names=n32" changes the GPR and FPR names,
  // "reg-names=mips32r2" the CP0 and HWR names, and "reg-names=numeric", a name found in both, all
  // four. Membership stays as the file set it, so naming an architecture here changes register
  // names only.
  const bool all = name == "reg-names";
  if (const mips_abi_choice *abi = choose_abi_by_name(value)) {
    if (all || name == "gpr-names") settings.gpr_names = abi->gpr_names;
    if (all || name == "fpr-names") settings.fpr_names = abi->fpr_names;
  }
  if (const mips_arch_choice *arch = choose_arch_by_name(value)) {
    if (all || name == "cp0-names") settings.cp0 = arch->cp0;
    if (all || name == "hwr-names") settings.hwr_names = arch->hwr_names;
  }
}

// A cache of one entry: the three inputs that decide the settings, then the result. The options
// are an owned copy, so a later comparison doesn't depend on the earlier record's text.
struct remembered_settings {
  unsigned long machine;
  bool new_abi;
  std::string options;
  mips_printer_settings settings;
};

/// The settings of the last call, since a printer asks for them once an instruction.
std::optional<remembered_settings> last_settings;

/// Kept out of line, so that the check that comes first stays cheap.
[[gnu::noinline]] void remember_settings(const disassemble_info &info, bool new_abi) {
  mips_printer_settings settings = default_settings(info.target_mach, new_abi);
  // Options apply from left to right over the defaults, so the last to set a field wins:
  // "reg-names=n32,gpr-names=32" keeps the n32 FPR names but ends with the old GPR names.
  for (std::string_view option : split(info.printer_options, ',')) apply_option(settings, option);
  last_settings = {info.target_mach, new_abi, std::string(info.printer_options), settings};
}

template <typename Row>
void print_names(std::FILE *stream, std::span<const Row> table) {
  for (const Row &row : table) {
    // A string_view need not end in a null character, hence the explicit length.
    if (!row.name.empty()) std::fprintf(stream, " %.*s", PRINTF_VIEW(row.name));
  }
  std::fputc('\n', stream);
}

}  // namespace

const mips_abi_choice *choose_abi_by_name(std::string_view name) {
  return find_row(mips_abi_choices, name, &mips_abi_choice::name);
}

const mips_arch_choice *choose_arch_by_name(std::string_view name) {
  return find_row(mips_arch_choices, name, &mips_arch_choice::name);
}

// Both numbers must match. With the MIPS32 table, 16 and 1 give "c0_config1", while 16 and 0 give
// null because that table lists no select 0.
const mips_cp0sel_name *lookup_mips_cp0sel_name(std::span<const mips_cp0sel_name> table,
                                                unsigned number, unsigned select) {
  return find_row(table, std::pair(number, select),
                  [](const mips_cp0sel_name &row) { return std::pair(row.number, row.select); });
}

const mips_printer_settings &mips_settings_for(const disassemble_info &info) {
  const bool new_abi = uses_new_abi(info);
  // A reference, not a copy: it sees the entry that remember_settings stores below, and the
  // returned reference outlives this call.
  const std::optional<remembered_settings> &last = last_settings;
  if (!last || last->machine != info.target_mach || last->new_abi != new_abi ||
      last->options != info.printer_options) {
    remember_settings(info, new_abi);
  }
  return last->settings;
}

void print_mips_disassembler_options(std::FILE *stream) {
  const char *const paragraphs[] = {
      opcodes_text("\nThe following MIPS specific disassembler options are supported for use\n"
                   "with the -M switch (multiple options should be separated by commas):\n"),
      opcodes_text("\n"
                   "  gpr-names=ABI            Print GPR names according to  specified ABI.\n"
                   "                           Default: based on binary being disassembled.\n"),
      opcodes_text("\n"
                   "  fpr-names=ABI            Print FPR names according to specified ABI.\n"
                   "                           Default: numeric.\n"),
      opcodes_text("\n"
                   "  cp0-names=ARCH           Print CP0 register names according to\n"
                   "                           specified architecture.\n"
                   "                           Default: based on binary being disassembled.\n"),
      opcodes_text("\n"
                   "  hwr-names=ARCH           Print HWR names according to specified \n"
                   "\t\t\t   architecture.\n"
                   "                           Default: based on binary being disassembled.\n"),
      opcodes_text("\n"
                   "  reg-names=ABI            Print GPR and FPR names according to\n"
                   "                           specified ABI.\n"),
      opcodes_text("\n"
                   "  reg-names=ARCH           Print CP0 register and HWR names according to\n"
                   "                           specified architecture.\n"),
  };
  for (const char *paragraph : paragraphs) std::fputs(paragraph, stream);
  // The heading ends without a newline because print_names continues on the same line and then
  // ends it.
  std::fputs(opcodes_text(
                 "\n  For the options above, the following values are supported for \"ABI\":\n   "),
             stream);
  print_names(stream, mips_abi_choices);
  std::fputs(
      opcodes_text(
          "\n  For the options above, The following values are supported for \"ARCH\":\n   "),
      stream);
  print_names(stream, mips_arch_choices);
  std::fputc('\n', stream);
}
