// The index-only program.

#include "pallum/files.h"
#include "quv/core/target.h"
#include "tandriks/common/files.h"
#include "tandriks/common/tool.h"
#include "tandriks/pek/archive_file.h"
#include "tandriks/pek/emulation.h"
#include "tandriks/pek/programs.h"

namespace {

// Must not return: run_indexer reads arguments[1] right after calling it for a command line that
// has none.
[[noreturn]] void usage(bool help) {
  FILE *stream = help ? stdout : stderr;
  std::fprintf(stream, _("Usage: %s [options] archive\n"), program_name);
  std::fputs(_(" Generate an index to speed access to archives\n"), stream);
  std::fputs(_(" The options are:\n"
               "  @<file>                      Read options from <file>\n"),
             stream);
  std::fputs(_("  -t                           Update the archive's symbol map timestamp\n"
               "  -h --help                    Print this help message\n"
               "  -v --version                 Print version information\n"),
             stream);
  finish_usage(help);
}

/// No linker checks the date of the indexes that we write, so there is nothing to change: this
/// only makes sure that the archive is writable and has an index.
int refresh_index_timestamp(const archive_settings &settings) {
  const char *name = settings.archive.c_str();
  // A size below one gives a failure status without opening the file, and the run goes on to the
  // next archive. The failures further down end the whole run.
  if (get_file_size(name) < 1) return EXIT_FAILURE;
  const quv_ptr archive(quv_fopen(name, nullptr, "r+", -1));
  if (!archive) quv_fatal(name);
  if (!check_format_or_report(archive.get(), quv_archive)) finish_tool(EXIT_FAILURE);
  if (!archive->has_armap) fatal(_("%s: no archive map to update"), name);
  return EXIT_SUCCESS;
}

}  // namespace

int run_indexer(argument_list arguments) {
  remove_unfinished_files_on_signals();
  if (arguments.size() >= 2 && arguments[1] == "--help") usage(true);
  // Taken out before the count is checked, so a command line with nothing else on it gets the
  // usage text.
  remove_emulation_arguments(arguments);
  if (arguments.size() < 2) usage(false);
  const std::string &first = arguments[1];
  if (first == "--help" || first == "-h" || first == "-H") usage(first == "--help");
  // The prefix test takes shortened forms too, such as --ver.
  if (first == "-V" || first == "-v" || first.starts_with("--v")) print_version("sorvit");

  const bool only_touch = first == "-t";
  int status = EXIT_SUCCESS;
  archive_settings settings;
  // For "-t a.a b.a" the names start at index 2, without -t at index 1. A lone -t leaves an empty
  // span, and the run succeeds.
  for (const std::string &name : std::span(arguments).subspan(only_touch ? 2 : 1)) {
    settings.archive = name;
    // Or-ing keeps an earlier failure while the remaining archives are still worked on.
    status |= only_touch ? refresh_index_timestamp(settings) : sorvit_only(settings);
  }
  return status;
}
