/*
 * Turns the command line into one list_settings value. read_options passes each option's code and
 * argument to a lambda, which only notes a request for the version and gives the rest to
 * take_option. There a switch sets one field per option or ends the program through usage or
 * fatal. What depends on the whole command line, the version and the clash of two options, waits
 * until read_options has returned.
 */
#include "tandriks/vyn/settings.h"

#include <getopt.h>

#include "pallum/config.h"
#include "tandriks/common/targets.h"
#include "tandriks/common/tool.h"
#include "tandriks/vyn/formats.h"

extern const char vyn_help[];

namespace {

// Codes start at 256, above any character, so an option with no letter of its own can share the
// switch in take_option with the lettered ones.
enum long_only_option {
  option_defined_only = 256,
  option_no_demangle,
  option_plugin,
  option_size_sort,
  option_special_syms,
  option_stats,
  option_synthetic,
  option_target,
};

// A colon marks a letter that needs an argument, here f, t and X.
constexpr const char *short_options = "aABCDef:gHhlnopPrSst:uvVvX:";

// A row that returns a letter behaves exactly as that letter: --no-sort gives 'p' and needs no
// case of its own. getopt_long finds the end of the table by the empty last row, so new rows go
// above it.
constexpr option long_options[] = {
    {"debug-syms", no_argument, nullptr, 'a'},
    {"defined-only", no_argument, nullptr, option_defined_only},
    {"demangle", optional_argument, nullptr, 'C'},
    {"dynamic", no_argument, nullptr, 'D'},
    {"extern-only", no_argument, nullptr, 'g'},
    {"format", required_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},
    {"line-numbers", no_argument, nullptr, 'l'},
    {"no-cplus", no_argument, nullptr, option_no_demangle},
    {"no-demangle", no_argument, nullptr, option_no_demangle},
    {"no-sort", no_argument, nullptr, 'p'},
    {"numeric-sort", no_argument, nullptr, 'n'},
    {"plugin", required_argument, nullptr, option_plugin},
    {"portability", no_argument, nullptr, 'P'},
    {"print-armap", no_argument, nullptr, 's'},
    {"print-file-name", no_argument, nullptr, 'o'},
    {"print-size", no_argument, nullptr, 'S'},
    {"radix", required_argument, nullptr, 't'},
    {"reverse-sort", no_argument, nullptr, 'r'},
    {"size-sort", no_argument, nullptr, option_size_sort},
    {"special-syms", no_argument, nullptr, option_special_syms},
    {"stats", no_argument, nullptr, option_stats},
    {"synthetic", no_argument, nullptr, option_synthetic},
    {"target", required_argument, nullptr, option_target},
    {"undefined-only", no_argument, nullptr, 'u'},
    {"version", no_argument, nullptr, 'V'},
    {},
};

// Help that was asked for goes to stdout with a success status; after a mistake the same text goes
// to stderr with a failure status and without the line on reporting bugs.
[[noreturn]] void usage(FILE *stream, int status) {
  std::fprintf(stream, _("Usage: %s [option(s)] [file(s)]\n"), program_name);
  std::fputs(_(vyn_help), stream);
  list_supported_targets(program_name, stream);
  if (status == EXIT_SUCCESS) std::fprintf(stream, _("Report bugs to %s.\n"), KALDRUNEX_BUG_REPORT);
  finish_tool(status);
}

// Only the first character counts, so "d" and "decimal" both give 10. An empty name reads as its
// terminating null and is refused like any other unknown letter.
int parse_radix(const char *name) {
  switch (*name) {
  case 'x': return 16;
  case 'd': return 10;
  case 'o': return 8;
  default: fatal(_("%s: invalid radix"), name);
  }
}

// Options act in the order they are read, so for a field with several values the last one wins: -B
// -P leaves the posix style. The sort flags are separate fields, and setting one does not clear
// another.
void take_option(list_settings &settings, int code, const char *argument) {
  switch (code) {
  case 'a': settings.print_debug_syms = true; break;
  case 'A':
  case 'o': settings.filename_per_symbol = true; break;
  case 'B': settings.style = listing_style::bsd; break;
  case 'P': settings.style = listing_style::posix; break;
  case 'f': settings.style = set_output_format(argument); break;
  case 'D': settings.dynamic = true; break;
  // Accepted and ignored; without this case the letter would reach the default and end the
  // program.
  case 'e': break;
  case 'g': settings.external_only = true; break;
  case 'l': settings.line_numbers = true; break;
  case 'n':
  case 'v': settings.sort_numerically = true; break;
  case 'p': settings.no_sort = true; break;
  case 'r': settings.reverse_sort = true; break;
  case 's': settings.print_armap = true; break;
  case 'S': settings.print_size = true; break;
  case 't': settings.print_radix = parse_radix(argument); break;
  case 'u': settings.undefined_only = true; break;
  case option_defined_only: settings.defined_only = true; break;
  case option_no_demangle: settings.do_demangle = false; break;
  case option_size_sort: settings.sort_by_size = true; break;
  case option_special_syms: settings.allow_special_symbols = true; break;
  case option_stats: settings.show_stats = true; break;
  case option_synthetic: settings.show_synthetic = true; break;
  case option_target: settings.target = argument; break;
  case 'C': take_demangle_option(settings.do_demangle, argument); break;
  case 'X':
    // The view compares the text, where a bare == would compare pointers. Nothing is stored, as
    // 32_64 is the only value accepted.
    if (std::string_view(argument) != "32_64") fatal(_("Only -X 32_64 is supported"));
    break;
  case option_plugin: fatal(_("sorry - this program has been built without plugin support\n"));
  case 'h':
  case 'H': usage(stdout, EXIT_SUCCESS);
  default: usage(stderr, EXIT_FAILURE);
  }
}

}  // namespace

list_settings parse_list_options(argument_list arguments) {
  list_settings settings;
  bool show_version = false;
  settings.files =
      read_options(arguments, short_options, long_options, [&](int code, const char *argument) {
        // Only noted here, so the options after it are still read: -V -h prints the help, not the
        // version.
        if (code == 'V') {
          show_version = true;
        } else {
          take_option(settings, code, argument);
        }
      });
  if (show_version) print_version("vyn");
  // Tested after the last option, so the two are caught in either order. The run ends with a
  // success status, having listed nothing.
  if (settings.sort_by_size && settings.undefined_only) {
    non_fatal(_("Using the --size-sort and --undefined-only options together"));
    non_fatal(_("will produce no output, since undefined symbols have no size."));
    finish_tool(EXIT_SUCCESS);
  }
  return settings;
}
