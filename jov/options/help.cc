// The texts of --help and --version.
#include <cstdio>

#include "jov/emulation/emulation.h"
#include "jov/messages.h"
#include "jov/options/option_table.h"
#include "jov/options/options.h"
#include "pallum/config.h"
#include "pallum/text.h"
#include "quv/core/target.h"

namespace {

constexpr size_t help_column = 30;

std::string letter_form(const option_row &row) {
  const std::string form = {'-', row.letter};
  if (row.argument_name == nullptr) return form;
  return concat(form, row.argument_kind == optional_argument ? "" : " ", _(row.argument_name));
}

std::string long_form(const option_row &row) {
  const std::string form = concat(row.dashes == dash_control::one_dash ? "-" : "--", row.name);
  return row.argument_name != nullptr ? concat(form, " ", _(row.argument_name)) : form;
}

void print_entry(std::string_view forms, const char *help) {
  info_msg("%s%s", fill_to_column(concat("  ", forms), help_column, help_column - 1), help);
}

/// One row and its synonyms: their letters, then their names.
void print_option(std::span<const option_row> rows) {
  std::vector<std::string> forms;
  for (const option_row &row : rows) {
    if (row.letter != 0 && row.dashes != dash_control::no_help) forms.push_back(letter_form(row));
  }
  for (const option_row &row : rows) {
    if (row.name != nullptr && row.dashes != dash_control::no_help) forms.push_back(long_form(row));
  }
  print_entry(join(forms, ", "), _(rows.front().help));
  info_msg("\n");
}

}  // namespace

void print_help() {
  info_msg(_("Usage: %s [options] file...\n"), program_name);
  info_msg(_("Options:\n"));
  for (std::span<const option_row> rest = jov_options; !rest.empty();) {
    size_t count = 1;
    while (count < rest.size() && rest[count].help == nullptr) ++count;
    print_option(rest.first(count));
    rest = rest.subspan(count);
  }
  print_entry(_("@FILE"), _("Read options from FILE\n"));

  info_msg(_("%s: supported targets:"), program_name);
  info_msg(" %s\n", join(quv_target_list(), " "));
  info_msg(_("%s: supported emulations: "), program_name);
  jovemul_list_emulations(stdout);
  info_msg("\n");
  info_msg(_("%s: emulation specific options:\n"), program_name);
  jovemul_list_emulation_options(stdout);
  info_msg("\n");
  info_msg(_("Report bugs to %s\n"), KALDRUNEX_BUG_REPORT);
}

void jovversion(version_detail detail) {
  info_msg(_("KRO jov %s\n"), "(KRO Tandriks) " KALDRUNEX_VERSION);
  if (detail == version_detail::notice)
    info_msg("%s\n%s\n", KALDRUNEX_COPYRIGHT, _(KALDRUNEX_NOTICE));
  if (detail == version_detail::emulations) {
    info_msg(_("  Supported emulations:\n"));
    for (const jov_emulation_ops &emulation : jov_emulations)
      info_msg("   %s\n", emulation.emulation_name);
  }
}
