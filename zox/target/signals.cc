// The signal table, its conversions, and the policy tables with "handle" and "info signals".

#include "zox/target/signals.h"

#include <csignal>
#include <cstring>
#include <vector>

#include "pallum/text.h"
#include "zox/base/errors.h"
#include "zox/base/options.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/target/target.h"

namespace {

// Keeps the debugger's own numbering of signals and decides for each signal whether to stop, print
// and pass it on. A constant table generated from signals.def gives names, descriptions and
// default actions, and initialize_signal_tables copies the defaults into three arrays that must be
// filled before the policy is consulted. The "handle" command edits those arrays and then notifies
// the target, while the state and update functions give other code access to them. Conversion to
// and from the host's numbers goes by signal name.
struct signal_row {
  const char *name;
  const char *description;
  bool stop, print, pass;
};

// A row's position is the signal's number, so the order in signals.def has to follow the
// target_signal enumeration.
constexpr signal_row signals[] = {
#define SIGNAL(id, name, description, stop, print, pass) {name, description, stop, print, pass},
#include "zox/target/signals.def"
#undef SIGNAL
};
static_assert(std::size(signals) == TARGET_SIGNAL_LAST + 1);

// Indexed by target signal and all zero until initialize_signal_tables runs.
unsigned char signal_stop[target_signal_count];
unsigned char signal_print[target_signal_count];
unsigned char signal_program[target_signal_count];

// Sends any number outside the arrays, such as -1, to the entry of TARGET_SIGNAL_UNKNOWN, so a
// lookup never leaves the arrays.
int table_index(int sig) {
  return sig >= 0 && sig < target_signal_count ? sig : TARGET_SIGNAL_UNKNOWN;
}

struct host_signal {
  const char *name;
  int number;
};

/// The host's signals, known by name.
constexpr host_signal host_signals[] = {
    {"SIGHUP", SIGHUP},       {"SIGINT", SIGINT},   {"SIGQUIT", SIGQUIT},   {"SIGILL", SIGILL},
    {"SIGTRAP", SIGTRAP},     {"SIGABRT", SIGABRT}, {"SIGFPE", SIGFPE},     {"SIGKILL", SIGKILL},
    {"SIGBUS", SIGBUS},       {"SIGSEGV", SIGSEGV}, {"SIGSYS", SIGSYS},     {"SIGPIPE", SIGPIPE},
    {"SIGALRM", SIGALRM},     {"SIGTERM", SIGTERM}, {"SIGURG", SIGURG},     {"SIGSTOP", SIGSTOP},
    {"SIGTSTP", SIGTSTP},     {"SIGCONT", SIGCONT}, {"SIGCHLD", SIGCHLD},   {"SIGTTIN", SIGTTIN},
    {"SIGTTOU", SIGTTOU},     {"SIGIO", SIGIO},     {"SIGXCPU", SIGXCPU},   {"SIGXFSZ", SIGXFSZ},
    {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGWINCH", SIGWINCH}, {"SIGUSR1", SIGUSR1},
    {"SIGUSR2", SIGUSR2},     {"SIGPWR", SIGPWR},
};

void print_signal_header() {
  printf_filtered(_("Signal        Stop\tPrint\tPass to program\tDescription\n"));
}

// `sig` indexes the arrays directly, without table_index, so callers must pass a number in range.
void print_signal_line(int sig) {
  const char *name = target_signal_to_name(sig);
  const int width = 13;
  printf_filtered("%s", name);
  // Pads the name to 13 columns and adds one space, which lines up with the header: SIGINT gets 7
  // + 1 spaces. A name of 13 or more characters gets just the one space and pushes its row to the
  // right.
  const int pad = width - static_cast<int>(std::strlen(name));
  printf_filtered("%*.*s ", pad > 0 ? pad : 0, pad > 0 ? pad : 0, "                 ");
  printf_filtered("%s\t", signal_stop[sig] ? "Yes" : "No");
  printf_filtered("%s\t", signal_print[sig] ? "Yes" : "No");
  printf_filtered("%s\t\t", signal_program[sig] ? "Yes" : "No");
  printf_filtered("%s\n", target_signal_to_string(sig));
}

// Reads the words from left to right. A signal word adds to `chosen`, and an action word changes
// at once the signals chosen so far, so "14 nostop 15 pass" applies nostop to 14 but pass to both.
// An action ahead of the first signal changes nothing.
void handle_command(std::string_view args, bool from_tty) {
  if (args.empty()) error_no_arg("signal to handle");
  std::vector<bool> chosen(target_signal_count);
  bool any = false;
  for (const std::string &word : zox_buildargv(args)) {
    const std::size_t length = word.size();
    // Accepts an abbreviation of at least `least` characters. The minimum keeps actions apart: "p"
    // could be print or pass, so "pr" or "pa" is needed, and "nop" likewise needs a fourth letter.
    // A longer word such as "stopx" fails against the terminating null.
    auto is = [&](const char *action, std::size_t least) {
      return length >= least && std::strncmp(word.c_str(), action, length) == 0;
    };
    auto apply = [&](auto change) {
      for (int sig = 0; sig < target_signal_count; ++sig) {
        if (chosen[sig]) change(sig);
      }
    };
    int low = -1, high = -1;
    bool through_all = false;
    if (is("all", 1)) {
      low = 0;
      high = target_signal_count - 1;
      through_all = true;
    } else if (is("stop", 1)) {
      // Stopping implies printing, so both are set; "nostop" below leaves printing alone.
      apply([](int s) { signal_stop[s] = signal_print[s] = 1; });
    } else if (is("ignore", 1)) {
      apply([](int s) { signal_program[s] = 0; });
    } else if (is("print", 2)) {
      apply([](int s) { signal_print[s] = 1; });
    } else if (is("pass", 2)) {
      apply([](int s) { signal_program[s] = 1; });
    } else if (is("nostop", 3)) {
      apply([](int s) { signal_stop[s] = 0; });
    } else if (is("noignore", 3)) {
      apply([](int s) { signal_program[s] = 1; });
    } else if (is("noprint", 4)) {
      // The reverse of the rule for "stop": a signal that is not announced must not stop the
      // program either.
      apply([](int s) { signal_print[s] = signal_stop[s] = 0; });
    } else if (is("nopass", 4)) {
      apply([](int s) { signal_program[s] = 0; });
    } else if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
      std::string_view rest = word;
      low = high = target_signal_from_command(static_cast<int>(strtoulst(rest, 10)));
      // strtoulst has moved `rest` past the first number, so a dash here means a range. Both ends
      // must lie in 1-15, and "5-1" is taken as "1-5".
      if (!rest.empty() && rest[0] == '-') {
        rest.remove_prefix(1);
        high = target_signal_from_command(static_cast<int>(strtoulst(rest, 10)));
        if (low > high) std::swap(low, high);
      }
    } else {
      const target_signal sig = target_signal_from_name(word);
      if (sig == TARGET_SIGNAL_UNKNOWN) {
        error(_("Unrecognized or ambiguous flag word: \"%s\"."), word.c_str());
      }
      low = high = sig;
    }
    // After an action word `low` is still -1, so the loop body does not run.
    for (int sig = low; low >= 0 && sig <= high; ++sig) {
      // These rows are not real signals, and "all" would otherwise include them.
      if (sig == TARGET_SIGNAL_0 || sig == TARGET_SIGNAL_UNKNOWN || sig == TARGET_SIGNAL_DEFAULT) {
        continue;
      }
      if (sig == TARGET_SIGNAL_TRAP || sig == TARGET_SIGNAL_INT) {
        // "all" skips the debugger's own signals without asking, so they have to be named or fall
        // in a numeric range to be changed. One already chosen is not asked about again.
        if (through_all || chosen[sig]) continue;
        if (!query(_("%s is used by the debugger.\nAre you sure you want to change it? "),
                   target_signal_to_name(sig))) {
          printf_unfiltered(_("Not confirmed, unchanged.\n"));
          zox_flush(zox_stdout);
          // A refusal drops only this signal; the rest of a range is still handled.
          continue;
        }
      }
      chosen[sig] = true;
      any = true;
    }
  }
  // With no signal chosen no action can have changed anything, so the target need not be told.
  if (!any) return;
  current_target.to_notice_signals(inferior_ptid);
  if (!from_tty) return;
  print_signal_header();
  // Needs no bound, because `any` guarantees that at least one element is set.
  int first = 0;
  while (!chosen[first]) ++first;
  for (int sig = first; sig < target_signal_count; ++sig) {
    if (chosen[sig]) print_signal_line(sig);
  }
}

/// "z SIGNAL FLAG": a flag that toggles one of the signal's actions, then "handle" with it.
void xdb_handle_command(std::string_view args, bool from_tty) {
  if (args.empty()) error_no_arg("xdb command");
  const std::vector<std::string> words = zox_buildargv(args);
  if (words.size() < 2) return;
  const target_signal sig = target_signal_from_name(words[0].c_str());
  const char *action = nullptr;
  if (words[1] == "Q") {
    action = "noprint";
  } else if (words[1] == "s") {
    // A toggle reads the present state and passes the opposite action on. If SIGALRM stops now, "z
    // SIGALRM s" becomes "handle SIGALRM nostop".
    action = signal_stop_state(sig) ? "nostop" : "stop";
  } else if (words[1] == "i") {
    action = signal_pass_state(sig) ? "nopass" : "pass";
  } else if (words[1] == "r") {
    action = signal_print_state(sig) ? "noprint" : "print";
  } else {
    printf_filtered(_("Invalid signal handling flag.\n"));
    return;
  }
  // Going through "handle" keeps its linked settings, its questions about the debugger's signals
  // and its notice to the target.
  handle_command(string_printf("%s %s", words[0].c_str(), action), from_tty);
}

void signals_info(std::string_view args, bool) {
  print_signal_header();
  if (!args.empty()) {
    target_signal sig = target_signal_from_name(args);
    // What is not a signal name is evaluated as an expression, and the result must be in 1-15 or
    // target_signal_from_command raises an error.
    if (sig == TARGET_SIGNAL_UNKNOWN) {
      sig = target_signal_from_command(static_cast<int>(parse_and_eval_long(args)));
    }
    print_signal_line(sig);
    return;
  }
  printf_filtered("\n");
  for (int sig = 1; sig < target_signal_count; ++sig) {
    poll_quit();
    if (sig == TARGET_SIGNAL_UNKNOWN || sig == TARGET_SIGNAL_DEFAULT) continue;
    print_signal_line(sig);
  }
  printf_filtered(_("\nUse the \"handle\" command to change these tables.\n"));
}

}  // namespace

// Never returns null, even for a row without a name, so callers can pass the result straight to
// strcmp or strlen.
const char *target_signal_to_name(int sig) {
  if (sig < 0 || sig > TARGET_SIGNAL_LAST || !signals[sig].name) return "?";
  return signals[sig].name;
}

const char *target_signal_to_string(int sig) {
  if (sig < 0 || sig > TARGET_SIGNAL_LAST) return signals[TARGET_SIGNAL_UNKNOWN].description;
  return signals[sig].description;
}

// Wants the exact name, case included. Row 0 is not searched, so its name yields
// TARGET_SIGNAL_UNKNOWN.
target_signal target_signal_from_name(std::string_view name) {
  for (int sig = 1; sig < target_signal_count; ++sig) {
    if (signals[sig].name && name == signals[sig].name) return static_cast<target_signal>(sig);
  }
  return TARGET_SIGNAL_UNKNOWN;
}

// The number is cast, not translated from the host's numbering, so it means a row of the signal
// table.
target_signal target_signal_from_command(int number) {
  if (number >= 1 && number <= 15) return static_cast<target_signal>(number);
  error(_("Only signals 1-15 are valid as numeric signals.\n"
          "Use \"info signals\" for a list of symbolic signals."));
}

// Translates in two steps, from host number to name and from name to table row. A number absent
// from host_signals, such as a real-time signal, gives TARGET_SIGNAL_UNKNOWN.
target_signal target_signal_from_host(int host_signal_number) {
  if (host_signal_number == 0) return TARGET_SIGNAL_0;
  for (const host_signal &host : host_signals) {
    if (host.number == host_signal_number) return target_signal_from_name(host.name);
  }
  return TARGET_SIGNAL_UNKNOWN;
}

bool target_signal_to_host_p(target_signal sig) {
  if (sig == TARGET_SIGNAL_0) return true;
  for (const host_signal &host : host_signals) {
    if (std::strcmp(host.name, target_signal_to_name(sig)) == 0) return true;
  }
  return false;
}

// A signal the host lacks also returns 0, the same as TARGET_SIGNAL_0, so a caller that must tell
// them apart asks target_signal_to_host_p first.
int target_signal_to_host(target_signal sig) {
  if (sig == TARGET_SIGNAL_0) return 0;
  for (const host_signal &host : host_signals) {
    if (std::strcmp(host.name, target_signal_to_name(sig)) == 0) return host.number;
  }
  warning(_("Signal %s does not exist on this system.\n"), target_signal_to_name(sig));
  return 0;
}

// Ignores the architecture and assumes the host's numbering.
target_signal default_target_signal_from_host(zoxarch *, int host_signal) {
  return target_signal_from_host(host_signal);
}

int default_target_signal_to_host(zoxarch *, target_signal sig) {
  return target_signal_to_host(sig);
}

bool signal_stop_state(int sig) { return signal_stop[table_index(sig)]; }
bool signal_print_state(int sig) { return signal_print[table_index(sig)]; }
bool signal_pass_state(int sig) { return signal_program[table_index(sig)]; }

// Returns the previous state, so a caller can put it back later. Unlike "handle", this and the two
// updates below change a single table and do not notify the target.
bool signal_stop_update(int sig, bool state) {
  return std::exchange(signal_stop[table_index(sig)], state);
}
bool signal_print_update(int sig, bool state) {
  return std::exchange(signal_print[table_index(sig)], state);
}
bool signal_pass_update(int sig, bool state) {
  return std::exchange(signal_program[table_index(sig)], state);
}

void _initialize_signals() {
  // The static_assert proves only the number of rows. This looks at the last row's text to catch a
  // table whose end does not line up with the enumeration.
  if (std::strcmp(signals[TARGET_SIGNAL_LAST].description, "TARGET_SIGNAL_MAGIC") != 0) {
    internal_error(__FILE__, __LINE__, _("failed internal consistency check"));
  }
}

/// The policy tables and their commands; part of run control's start-up.
void initialize_signal_tables() {
  // Overwrites all three arrays, so running it again would discard every change made with
  // "handle".
  for (int sig = 0; sig < target_signal_count; ++sig) {
    signal_stop[sig] = signals[sig].stop;
    signal_print[sig] = signals[sig].print;
    signal_program[sig] = signals[sig].pass;
  }
  const char *handle_help_start =
      _("Specify how to handle a signal.\n"
        "Args are signals and actions to apply to those signals.\n"
        "Symbolic signals (e.g. SIGSEGV) are recommended but numeric signals\n"
        "from 1-15 are allowed for compatibility with old versions of ZOX.\n"
        "Numeric ranges may be specified with the form LOW-HIGH (e.g. 1-5).\n"
        "The special arg \"all\" is recognized to mean all signals except those\n"
        "used by the debugger, typically SIGTRAP and SIGINT.\n");
  const char *handle_help_end =
      _("Stop means reenter debugger if this signal happens (implies print).\n"
        "Print means print a message if this signal happens.\n"
        "Pass means let program see this signal; otherwise program doesn't know.\n"
        "Ignore is a synonym for nopass and noignore is a synonym for pass.\n"
        "Pass and Stop may be combined.");
  add_com("handle", class_running, handle_command,
          std::string(handle_help_start) +
              _("Recognized actions include \"stop\", \"nostop\", \"print\", \"noprint\",\n"
                "\"pass\", \"nopass\", \"ignore\", or \"noignore\".\n") +
              handle_help_end);
  const char *signals_help = _("What debugger does when program gets various signals.\n"
                               "Specify a signal as argument to print info on that signal only.");
  add_info("signals", signals_info, signals_help);
  add_info_alias("handle", "signals", alias_kind::listed);
  // Tested once, here, so the option has to be set before this runs for "lz" and "z" to exist.
  if (xdb_commands) {
    add_com("lz", class_status, signals_info, signals_help);
    add_com("z", class_running, xdb_handle_command,
            std::string(handle_help_start) +
                _("Recognized actions include \"s\" (toggles between stop and nostop), \n"
                  "\"r\" (toggles between print and noprint), \"i\" (toggles between pass and "
                  "nopass), \"Q\" (noprint)\n") +
                handle_help_end);
  }
}
