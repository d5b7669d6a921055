/*
 * Turns the command line into settings, input files and symbol definitions. The emulation is
 * picked in a scan of its own, before getopt runs, because it sets the byte order that the
 * target's options may then change. Each option code is then tried against the plain switches, the
 * listing options and the remaining general ones, and what is left goes to the target. Files and
 * definitions are collected in the result, while most other options write straight to global
 * settings. Options that only print a text, and errors found here, leave by an exception or a
 * fatal message.
 */
#include "dorp/options.h"

#include <algorithm>
#include <cstdlib>

#include "dorp/debug/prefix_map.h"
#include "dorp/diagnostics.h"
#include "dorp/directives/control.h"
#include "dorp/expr/symbol.h"
#include "dorp/input/dependencies.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "dorp/version.h"
#include "pallum/text.h"
#include "quv/core/queries.h"

extern const char assembler_usage_text[];

namespace {

/// With a leading dash, file names come back in order, as arguments of this code.
constexpr std::string_view generic_shortopts = "-JLMRWZa::Dfg::I:o:vwXt:";
// getopt fixes this value. Arguments after "--" do not come back this way; parse collects them
// from optind.
constexpr int OPTION_FILE_NAME = 1;

// Starts above the range of characters, so that no code here equals a short option's letter, and
// has to stay below OPTION_MD_BASE, where the target's codes begin.
enum long_option_code {
  OPTION_ALTERNATE = 256,
  OPTION_AL,
  OPTION_DEBUG_PREFIX_MAP,
  OPTION_DEFSYM,
  OPTION_DUMP_CONFIG,
  OPTION_EMULATION,
  OPTION_EXECSTACK,
  OPTION_NOEXECSTACK,
  OPTION_FATAL_WARNINGS,
  OPTION_GDWARF2,
  OPTION_GSTABS,
  OPTION_GSTABS_PLUS,
  OPTION_HASH_SIZE,
  OPTION_HELP,
  OPTION_LISTING_LHS_WIDTH,
  OPTION_LISTING_LHS_WIDTH2,
  OPTION_LISTING_RHS_WIDTH,
  OPTION_LISTING_CONT_LINES,
  OPTION_DEPENDENCIES,
  OPTION_IGNORED,
  OPTION_STATISTICS,
  OPTION_STRIP_LOCAL_ABSOLUTE,
  OPTION_VERSION,
  OPTION_TARGET_HELP,
  OPTION_TRADITIONAL_FORMAT,
  OPTION_WARN,
};

// An entry that ends in a letter is handled exactly as that short option. There is no end marker,
// because parse still appends the target's options.
constexpr option generic_longopts[] = {
    {"alternate", no_argument, nullptr, OPTION_ALTERNATE},
    // These two keep "-a" and "-al" from being taken as abbreviations of "-alternate".
    {"a", optional_argument, nullptr, 'a'},
    {"al", optional_argument, nullptr, OPTION_AL},
    {"debug-prefix-map", required_argument, nullptr, OPTION_DEBUG_PREFIX_MAP},
    {"defsym", required_argument, nullptr, OPTION_DEFSYM},
    {"dump-config", no_argument, nullptr, OPTION_DUMP_CONFIG},
    {"emulation", required_argument, nullptr, OPTION_EMULATION},
    {"execstack", no_argument, nullptr, OPTION_EXECSTACK},
    {"noexecstack", no_argument, nullptr, OPTION_NOEXECSTACK},
    {"fatal-warnings", no_argument, nullptr, OPTION_FATAL_WARNINGS},
    {"gdwarf-2", no_argument, nullptr, OPTION_GDWARF2},
    {"gdwarf2", no_argument, nullptr, OPTION_GDWARF2},
    {"gen-debug", no_argument, nullptr, OPTION_GDWARF2},
    {"gstabs", no_argument, nullptr, OPTION_GSTABS},
    {"gstabs+", no_argument, nullptr, OPTION_GSTABS_PLUS},
    {"hash-size", required_argument, nullptr, OPTION_HASH_SIZE},
    {"help", no_argument, nullptr, OPTION_HELP},
    {"itbl", required_argument, nullptr, 't'},
    {"keep-locals", no_argument, nullptr, 'L'},
    {"listing-lhs-width", required_argument, nullptr, OPTION_LISTING_LHS_WIDTH},
    {"listing-lhs-width2", required_argument, nullptr, OPTION_LISTING_LHS_WIDTH2},
    {"listing-rhs-width", required_argument, nullptr, OPTION_LISTING_RHS_WIDTH},
    {"listing-cont-lines", required_argument, nullptr, OPTION_LISTING_CONT_LINES},
    {"MD", required_argument, nullptr, OPTION_DEPENDENCIES},
    {"mri", no_argument, nullptr, 'M'},
    {"nocpp", no_argument, nullptr, OPTION_IGNORED},
    {"no-warn", no_argument, nullptr, 'W'},
    // The tables start small and grow with the source, so there is nothing to reduce.
    {"reduce-memory-overheads", no_argument, nullptr, OPTION_IGNORED},
    {"statistics", no_argument, nullptr, OPTION_STATISTICS},
    {"strip-local-absolute", no_argument, nullptr, OPTION_STRIP_LOCAL_ABSOLUTE},
    {"version", no_argument, nullptr, OPTION_VERSION},
    {"verbose", no_argument, nullptr, 'v'},
    {"target-help", no_argument, nullptr, OPTION_TARGET_HELP},
    {"traditional-format", no_argument, nullptr, OPTION_TRADITIONAL_FORMAT},
    {"warn", no_argument, nullptr, OPTION_WARN},
};

/// The options that only switch a setting on.
constexpr std::pair<int, bool *> switches[] = {
    {'L', &flag_keep_locals},
    {'M', &flag_mri},
    {'R', &flag_readonly_data_in_text},
    {'W', &flag_no_warnings},
    {'Z', &flag_always_generate_output},
    {'f', &flag_no_comments},
    {OPTION_STATISTICS, &flag_print_statistics},
    {OPTION_STRIP_LOCAL_ABSOLUTE, &flag_strip_local_absolute},
    {OPTION_TRADITIONAL_FORMAT, &flag_traditional_format},
};

constexpr std::pair<char, listing_option> listing_letters[] = {
    {'c', LISTING_NO_CONDITIONALS}, {'d', LISTING_NO_DEBUGGING}, {'g', LISTING_GENERAL},
    {'h', LISTING_HIGH_LEVEL},      {'l', LISTING_ASSEMBLY},     {'m', LISTING_MACROS},
    {'n', LISTING_NO_FORMS},        {'s', LISTING_SYMBOLS},
};

// Also keeps the result of parse_listing_size within an int.
constexpr long largest_listing_size = 100000;
// A larger request is cut down to this, not refused.
constexpr unsigned long largest_hash_size = 65537;

struct as_emulation {
  std::string_view name;
  std::optional<bool> big_endian;  ///< absent to leave it to the target
};

// The first entry is the default when AS_EMULATION is not set, so the order matters.
constexpr as_emulation emulations[] = {
    {"mipsbelf", true},
    {"mipslelf", false},
    {"mipself", std::nullopt},
};

std::string default_emulation_name() {
  const char *name = std::getenv("AS_EMULATION");
  return std::string(name ? name : emulations[0].name);
}

// Looks at the raw arguments, and only the first match counts. "--emulation=mipslelf" gives the
// text after the equals sign; "--emulation mipslelf" has none, so the next argument is taken, or
// an empty name if there is no next one.
std::string requested_emulation_name(const argument_list &arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (!arguments[i].starts_with("--em")) continue;
    const size_t equals = arguments[i].find('=');
    const std::string name = equals != std::string::npos ? arguments[i].substr(equals + 1)
                             : i + 1 < arguments.size()  ? arguments[i + 1]
                                                         : "";
    if (name.empty()) as_fatal(_("missing emulation mode name"));
    return name;
  }
  return default_emulation_name();
}

// The reference leads into the static table, so option_parser can keep it. With "mipself"
// target_big_endian stays as it was.
const as_emulation &select_emulation(const argument_list &arguments) {
  const std::string name = requested_emulation_name(arguments);
  const as_emulation *emulation = std::ranges::find(emulations, name, &as_emulation::name);
  if (emulation == std::end(emulations)) {
    as_fatal(_("unrecognized emulation name `%s'"), name.c_str());
  }
  target_big_endian = emulation->big_endian.value_or(target_big_endian);
  return *emulation;
}

void show_usage() {
  std::vector<std::string_view> names;
  for (const as_emulation &emulation : emulations) names.push_back(emulation.name);
  std::printf(_("Usage: %s [option...] [asmfile...]\n"), myname);
  // The text is a printf format: it and its translations need two string conversions, first for
  // the list of names and then for the default.
  std::printf(_(assembler_usage_text), join(names, " | ").c_str(),
              default_emulation_name().c_str());
  md_show_usage(stdout);
  std::putchar('\n');
  std::printf(_("Report bugs to %s\n"), KALDRUNEX_BUG_REPORT);
}

void show_version() {
  std::printf(_("KRO assembler %s\n"), package_version);
  std::printf("%s\n%s\n", KALDRUNEX_COPYRIGHT, KALDRUNEX_NOTICE);
  std::printf(_("This assembler was configured for a target of `%s'.\n"), KALDRUNEX_TARGET);
}

void show_configuration() {
  const std::string_view canonical = KALDRUNEX_TARGET_TRIPLE;
  std::fprintf(stderr, _("alias = %s\n"), KALDRUNEX_TARGET);
  std::fprintf(stderr, _("canonical = %s\n"), KALDRUNEX_TARGET_TRIPLE);
  // A piece of a string_view has no NUL at its end, so it is copied for printf. From
  // "mips-unknown-elf" this prints "mips".
  std::fprintf(stderr, _("cpu-type = %s\n"), std::string(split(canonical, '-')[0]).c_str());
  std::fprintf(stderr, _("quv-target = %s\n"), mips_target_format());
}

// Options before this one have already taken effect; those after it are not looked at. As it does
// not return, the cases in handle that call it need no break.
[[noreturn]] void show_and_exit(void (*show)()) {
  show();
  throw assembler_exit{0};
}

// Bits add up over repeated options. "lh=out.lst" sets 1 and 8, which makes 9, and then the file
// name out.lst.
void select_listing(std::string_view letters) {
  while (!letters.empty() && !letters.starts_with('=')) {
    const auto *entry =
        std::ranges::find(listing_letters, letters[0], &std::pair<char, listing_option>::first);
    if (entry == std::end(listing_letters)) as_fatal(_("invalid listing option `%c'"), letters[0]);
    listing |= entry->second;
    letters.remove_prefix(1);
  }
  if (consume(letters, '=')) listing_filename = letters;
  // The default, 1 + 2 + 8 = 11, applies only if no bit is set yet: after "-al" a plain "-a"
  // leaves the listing at 1.
  if (listing == 0) listing = LISTING_DEFAULT;
}

// Text without a number reads as 0, which a minimum of 1 refuses. A number too large for long is
// returned as the largest one and fails the upper limit.
int parse_listing_size(const char *text, long minimum) {
  const long size = std::strtol(text, nullptr, 10);
  if (size < minimum || size > largest_listing_size) as_fatal(_("invalid listing size `%s'"), text);
  return static_cast<int>(size);
}

// Base 0 also accepts hexadecimal and octal, so "0x1000" asks for 4096. Zero is refused because
// strtoul returns it for text that is no number, too.
void set_hash_size(const char *text) {
  const unsigned long size = std::strtoul(text, nullptr, 0);
  if (size == 0) as_fatal(_("--hash-size needs a numeric argument"));
  symbol_table_reserve(std::min(size, largest_hash_size));
}

// Splits at the first equals sign: "base=0x400" defines base as 1024. The value is scanned through
// a bare pointer, so the view has to reach to the end of a NUL-terminated string, as an argument
// does.
command_line::definition parse_defsym(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) as_fatal(_("bad defsym; format is --defsym name=value"));
  return {std::string(text.substr(0, equals)), quv_scan_vma(text.data() + equals + 1, nullptr, 0)};
}

// An empty name only gives a warning and the run goes on; a table that cannot be read ends it.
void read_instruction_table(const char *file) {
  if (*file == '\0') return as_warn(_("no file name following -t option"));
  if (itbl_parse(file) != 0) as_fatal(_("failed to read instruction table %s\n"), file);
}

// Members are initialized in the order they are declared, so the emulation is settled before
// anything else is done with the arguments.
class option_parser {
public:
  explicit option_parser(argument_list &arguments)
      : emulation_(select_emulation(arguments)), argv_(argument_pointers(arguments)) {}

  command_line parse();

private:
  void handle(int code, const char *argument);
  bool handle_listing_option(int code, const char *argument);
  void add_input_file(std::string_view name) {
    result_.input_files.emplace_back(name == "-" ? "" : name);
  }

  const as_emulation &emulation_;
  std::vector<char *> argv_;
  command_line result_;
  bool version_printed_ = false;
};

command_line option_parser::parse() {
  // The general letters come first because getopt honours the leading dash only at the very start
  // of the string.
  const std::string shortopts = concat(generic_shortopts, md_shortopts);
  std::vector<option> longopts(std::begin(generic_longopts), std::end(generic_longopts));
  std::ranges::copy(md_longopts(), std::back_inserter(longopts));
  // getopt stops at an all-zero entry, so this has to follow the target's options.
  longopts.push_back({});

  const int argc = static_cast<int>(argv_.size()) - 1;
  for (int code; (code = getopt_long_only(argc, argv_.data(), shortopts.c_str(), longopts.data(),
                                          nullptr)) != -1;) {
    // A code found here goes no further, so a letter in switches needs no case in handle.
    const auto *flag = std::ranges::find(switches, code, &std::pair<int, bool *>::first);
    if (flag != std::end(switches)) {
      *flag->second = true;
    } else if (!handle_listing_option(code, optarg)) {
      handle(code, optarg);
    }
  }
  // What follows "--" is a file name even if it starts with a dash.
  for (; optind < argc; ++optind) add_input_file(argv_[optind]);
  // Has to wait for the last option, since the target settles here what its options left open.
  mips_after_parse_args();
  return result_;
}

bool option_parser::handle_listing_option(int code, const char *argument) {
  switch (code) {
  // The option takes no argument, so the word just read is at optind - 1. Without dashes and its
  // first letter, "-alt" becomes "lt", and select_listing refuses the t.
  case OPTION_ALTERNATE: {
    // An abbreviation of this option is more likely -a with sub-options.
    std::string_view word = argv_[optind - 1];
    consume_while(word, [](char c) { return c == '-'; });
    if (word == "alternate") {
      flag_macro_alternate = true;
    } else {
      select_listing(word.substr(1));
    }
    break;
  }
  // The argument points into the command-line word, so the character before it can be read: it is
  // the letter a in "-alh" and the equals sign in "-a=FILE".
  case 'a':
    // As a long option, "-a=FILE" has lost its equals sign.
    select_listing(!argument ? "" : argument[-1] == '=' ? argument - 1 : argument);
    break;
  case OPTION_AL:
    listing |= LISTING_ASSEMBLY;
    if (argument) listing_filename = argument;
    break;
  // Raises the second width to at least the first. After a first width of 4, a second of 2 is
  // ignored and one of 6 is taken; if the 6 comes first, it survives.
  case OPTION_LISTING_LHS_WIDTH:
    listing_lhs_width = parse_listing_size(argument, 1);
    listing_lhs_width_second = std::max(listing_lhs_width_second, listing_lhs_width);
    break;
  case OPTION_LISTING_LHS_WIDTH2:
    if (const int width = parse_listing_size(argument, 1); width > listing_lhs_width) {
      listing_lhs_width_second = width;
    }
    break;
  case OPTION_LISTING_RHS_WIDTH: listing_rhs_width = parse_listing_size(argument, 1); break;
  case OPTION_LISTING_CONT_LINES: listing_lhs_cont_lines = parse_listing_size(argument, 0); break;
  default: return false;
  }
  return true;
}

void option_parser::handle(int code, const char *argument) {
  switch (code) {
  // Stands for an unknown option or a missing argument, for which getopt by default prints the
  // message itself.
  case '?': throw assembler_exit{1};
  case OPTION_FILE_NAME: return add_input_file(argument);
  case 'D':
  case 'J':
  case 'X':
  case 'w':
  case OPTION_IGNORED: return;
  case 'I': return add_include_dir(argument);
  case 'o': out_file_name = argument; return;
  case 't': return read_instruction_table(argument);
  case 'v':
    // Repeating -v prints the line once; unlike --version, it lets the run go on.
    if (std::exchange(version_printed_, true)) return;
    std::fprintf(stderr, _("KRO assembler version %s (%s) using QUV version %s\n"),
                 KALDRUNEX_VERSION, KALDRUNEX_TARGET, package_version);
    return;
  case 'g':
    // The target sees -g first, and DWARF 2 is chosen only if it declines.
    if (md_parse_option(code, argument)) return;
    [[fallthrough]];
  case OPTION_GDWARF2: debug_type = debug_format::dwarf2; return;
  case OPTION_GSTABS_PLUS: use_kro_debug_info_extensions = true; [[fallthrough]];
  case OPTION_GSTABS: debug_type = debug_format::stabs; return;
  case OPTION_DEBUG_PREFIX_MAP: return add_debug_prefix_map(argument);
  case OPTION_DEFSYM: return result_.defsyms.push_back(parse_defsym(argument));
  case OPTION_DEPENDENCIES: return start_dependencies(argument);
  case OPTION_EMULATION:
    // The name was acted on before getopt ran, so it is only compared here. Giving the same one
    // twice is accepted.
    if (argument != emulation_.name) as_fatal(_("multiple emulation names specified"));
    return;
  case OPTION_EXECSTACK:
  case OPTION_NOEXECSTACK:
    // The last of the two options wins. Both flags are false only if neither was given.
    flag_execstack = code == OPTION_EXECSTACK;
    flag_noexecstack = !flag_execstack;
    return;
  case OPTION_WARN:
  case OPTION_FATAL_WARNINGS:
    // Either option cancels an earlier -W, and --warn also cancels --fatal-warnings.
    flag_no_warnings = false;
    flag_fatal_warnings = code == OPTION_FATAL_WARNINGS;
    return;
  case OPTION_HASH_SIZE: return set_hash_size(argument);
  case OPTION_HELP: show_and_exit(show_usage);
  case OPTION_TARGET_HELP: show_and_exit([] { md_show_usage(stdout); });
  case OPTION_VERSION: show_and_exit(show_version);
  case OPTION_DUMP_CONFIG: show_and_exit(show_configuration);
  default:
    if (md_parse_option(code, argument)) return;
    as_bad(_("unrecognized option -%c%s"), code, argument ? argument : "");
    throw assembler_exit{1};
  }
}

}  // namespace

// Meant for one call in a run: getopt keeps its place in the global optind, which is not reset
// here.
command_line parse_args(argument_list &arguments) { return option_parser(arguments).parse(); }
