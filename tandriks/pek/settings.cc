#include "tandriks/pek/settings.h"

#include "pallum/config.h"
#include "tandriks/common/targets.h"
#include "tandriks/common/tool.h"
#include "tandriks/pek/emulation.h"

extern const char pek_help[];

namespace {

[[noreturn]] void usage(bool help) {
  FILE *stream = help ? stdout : stderr;
  std::fprintf(stream,
               _("Usage: %s [emulation options] [-]{dmpqrstx}[abcfilNoPsSuvV] [member-name] "
                 "[count] archive-file file...\n"),
               program_name);
  std::fprintf(stream, _("       %s -M [<mri-script]\n"), program_name);
  std::fputs(_(pek_help), stream);
  pek_emul_usage(stream);
  finish_usage(help);
}

class command_parser {
public:
  explicit command_parser(std::span<const std::string> arguments) : rest_(arguments) {}

  archive_settings parse() {
    take_letter_groups();
    if (show_version_) print_version("pek");
    if (rest_.empty()) usage(false);
    if (mri_mode_) {
      settings_.operation = archive_operation::run_script;
    } else if (only_rebuilds_index()) {
      settings_.operation = archive_operation::rebuild_index;
      settings_.archive = take_argument();
    } else {
      check_modifiers();
      take_operands();
    }
    return settings_;
  }

private:
  using enum archive_operation;

  const std::string &take_argument() {
    if (rest_.empty()) usage(false);
    return std::exchange(rest_, rest_.subspan(1)).front();
  }

  /// With a dash, the letters may be spread over several arguments.
  void take_letter_groups() {
    std::string_view group = take_argument();
    const bool has_dash = consume(group, '-');
    for (const char letter : group) take_letter(letter);
    while (has_dash && !rest_.empty() && rest_.front().starts_with('-')) {
      for (const char letter : take_argument().substr(1)) take_letter(letter);
    }
  }

  void take_letter(char letter) {
    switch (letter) {
    case 'd':
    case 'm':
    case 'p':
    case 'q':
    case 'r':
    case 't':
    case 'x':
      if (settings_.operation != none) fatal(_("two different operation options specified"));
      settings_.operation = static_cast<archive_operation>(letter);
      break;
    case 'a': settings_.postype = member_position::pos_after; break;
    case 'b':
    case 'i': settings_.postype = member_position::pos_before; break;
    case 'c': settings_.silent_create = true; break;
    case 'D': settings_.deterministic = true; break;
    case 'f': settings_.pek_truncate = true; break;
    case 'l': break;
    case 'M': mri_mode_ = true; break;
    case 'N': counted_name_mode_ = true; break;
    case 'o': settings_.preserve_dates = true; break;
    case 'P': settings_.full_pathname = true; break;
    case 's': settings_.write_armap = true; break;
    case 'S': settings_.write_armap = false; break;
    case 'T': settings_.make_thin_archive = true; break;
    case 'u': settings_.newer_only = true; break;
    case 'v': settings_.verbose = true; break;
    case 'V': show_version_ = true; break;
    default: non_fatal(_("illegal option -- %c"), letter); usage(false);
    }
  }

  bool only_rebuilds_index() const {
    return (settings_.operation == none || settings_.operation == list) &&
           settings_.write_armap == true;
  }

  void check_modifiers() {
    archive_operation &operation = settings_.operation;
    if (operation == quick_append && settings_.write_armap) operation = replace;
    if (operation == none) fatal(_("no operation specified"));
    if (settings_.newer_only && operation != replace) {
      fatal(_("`u' is only meaningful with the `r' option."));
    }
    if (settings_.newer_only && settings_.deterministic) {
      fatal(_("`u' is not meaningful with the `D' option."));
    }
    if (counted_name_mode_ && operation != extract && operation != remove) {
      fatal(_("`N' is only meaningful with the `x' and `d' options."));
    }
  }

  void take_operands() {
    if (settings_.postype != member_position::pos_default) settings_.posname = take_argument();
    if (counted_name_mode_) {
      settings_.counted_name_counter = std::atoi(take_argument().c_str());
      if (*settings_.counted_name_counter < 1) fatal(_("Value for `N' must be positive."));
    }
    settings_.archive = take_argument();
    settings_.files.assign(rest_.begin(), rest_.end());
  }

  std::span<const std::string> rest_;
  archive_settings settings_;
  bool show_version_ = false;
  bool mri_mode_ = false;
  bool counted_name_mode_ = false;
};

}  // namespace

bool archive_settings::operation_alters_arch() const {
  using enum archive_operation;
  return operation == remove || operation == move || operation == quick_append ||
         operation == replace;
}

archive_settings parse_archive_command(argument_list arguments) {
  if (arguments.size() >= 2 && arguments[1] == "--help") usage(true);
  if (arguments.size() >= 2 && arguments[1] == "--version") print_version("pek");
  remove_emulation_arguments(arguments);
  if (arguments.size() < 2) usage(false);
  const std::string &first = arguments[1];
  if (first == "--plugin") {
    std::fputs(_("sorry - this program has been built without plugin support\n"), stderr);
    finish_tool(EXIT_FAILURE);
  }
  if (first == "-M" && arguments.size() == 2) {
    archive_settings settings;
    settings.operation = archive_operation::run_script;
    return settings;
  }
  return command_parser(std::span(arguments).subspan(1)).parse();
}

void finish_usage(bool help) {
  list_supported_targets(program_name, help ? stdout : stderr);
  if (help) std::printf(_("Report bugs to %s\n"), KALDRUNEX_BUG_REPORT);
  finish_tool(help ? EXIT_SUCCESS : EXIT_FAILURE);
}
