// Reverse execution: each reverse command runs its forward twin once with the execution direction
// set to reverse, and bookmarks save and revisit points of the execution history through the
// target, whose opaque text they keep.

#include <list>

#include "pallum/scope.h"
#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/number_text.h"
#include "zox/cli/commands.h"
#include "zox/frame/frame.h"
#include "zox/output/printing.h"
#include "zox/run/infrun.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"

namespace {

struct bookmark {
  int number = 0;
  CORE_ADDR pc = 0;
  symtab_and_line sal;
  std::string opaque_data;
};

/// In order of creation.
std::list<bookmark> bookmark_chain;
int bookmark_count = 0;

void exec_reverse_once(const char *forward, std::string_view args, bool from_tty) {
  if (execution_direction == EXEC_REVERSE) {
    error(_("Already in reverse mode.  Use '%s' or 'set exec-dir forward'."), forward);
  }
  if (execution_direction == EXEC_ERROR || !target_can_execute_reverse()) {
    error(_("Target %s does not support this command."), current_target.to_shortname);
  }
  const std::string command = std::string(forward) + " " + std::string(args);
  scope_exit restore([] { execution_direction = EXEC_FORWARD; });
  execution_direction = EXEC_REVERSE;
  execute_command(command, from_tty);
}

/// A reverse command: the forward command it runs, its help, and its short alias.
struct reverse_command {
  const char *name;
  const char *forward;
  const char *doc;
  const char *alias;
  alias_kind alias_listing;
};

constexpr reverse_command reverse_commands[] = {
    {"reverse-step", "step",
     N_("Step program backward until it reaches the beginning of another source line.\n"
        "Argument N means do this N times (or till program stops for another reason)."),
     "rs", alias_kind::abbreviation},
    {"reverse-next", "next",
     N_("Step program backward, proceeding through subroutine calls.\n"
        "Like the \"reverse-step\" command as long as subroutine calls do not happen;\n"
        "when they do, the call is treated as one instruction.\n"
        "Argument N means do this N times (or till program stops for another reason)."),
     "rn", alias_kind::abbreviation},
    {"reverse-stepi", "stepi",
     N_("Step backward exactly one instruction.\n"
        "Argument N means do this N times (or till program stops for another reason)."),
     "rsi", alias_kind::listed},
    {"reverse-nexti", "nexti",
     N_("Step backward one instruction, but proceed through called subroutines.\n"
        "Argument N means do this N times (or till program stops for another reason)."),
     "rni", alias_kind::listed},
    {"reverse-continue", "continue",
     N_("Continue program being debugged but run it in reverse.\n"
        "If proceeding from breakpoint, a number N may be used as an argument,\n"
        "which means to set the ignore count of that breakpoint to N - 1 (so that\n"
        "the breakpoint won't break until the Nth time it is reached)."),
     "rc", alias_kind::listed},
    {"reverse-finish", "finish",
     N_("Execute backward until just before selected stack frame is called."), nullptr,
     alias_kind::listed},
};

void save_bookmark_command(std::string_view args, bool from_tty) {
  std::optional<std::string> opaque = current_target.to_get_bookmark(args, from_tty);
  dont_repeat();
  if (!opaque) error(_("target_get_bookmark failed."));
  bookmark saved;
  saved.number = ++bookmark_count;
  saved.pc = regcache_read_pc(get_current_regcache());
  saved.sal = find_pc_line(saved.pc, false);
  saved.sal.pspace = get_frame_program_space(get_current_frame());
  saved.opaque_data = std::move(*opaque);
  bookmark_chain.push_back(std::move(saved));
  printf_filtered(_("Saved bookmark %d at %s\n"), bookmark_chain.back().number,
                  paddress(target_zoxarch, bookmark_chain.back().sal.pc));
}

/// A bookmark number with the base its prefix gives; reading stops at the first stray character.
ULONGEST bookmark_number(std::string_view text) { return strtoulst(text, 0); }

void delete_bookmark_command(std::string_view args, bool from_tty) {
  if (bookmark_chain.empty()) {
    warning(_("No bookmarks."));
    return;
  }
  if (args.empty()) {
    if (from_tty && !query(_("Delete all bookmarks? "))) return;
    bookmark_chain.clear();
    return;
  }
  const ULONGEST number = bookmark_number(args);
  for (auto it = bookmark_chain.begin(); it != bookmark_chain.end(); ++it) {
    if (static_cast<ULONGEST>(it->number) == number) {
      bookmark_chain.erase(it);
      return;
    }
  }
  error(_("delete bookmark: no bookmark found for '%s'."), std::string(args).c_str());
}

void goto_bookmark_command(std::string_view args, bool from_tty) {
  if (args.empty()) error(_("Command requires an argument."));
  if (args.substr(0, 5) == "start" || args.substr(0, 5) == "begin" || args.substr(0, 3) == "end") {
    current_target.to_goto_bookmark(args, from_tty);
    return;
  }
  if (args.front() == '\'' || args.front() == '"') {
    if (args.size() < 2 || args.back() != args.front()) {
      error(_("Unbalanced quotes: %s"), std::string(args).c_str());
    }
    current_target.to_goto_bookmark(args, from_tty);
    return;
  }
  const ULONGEST number = bookmark_number(args);
  for (const bookmark &saved : bookmark_chain) {
    if (static_cast<ULONGEST>(saved.number) == number) {
      current_target.to_goto_bookmark(saved.opaque_data, from_tty);
      return;
    }
  }
  error(_("goto-bookmark: no bookmark found for '%s'."), std::string(args).c_str());
}

void bookmarks_info(std::string_view, bool) {
  if (bookmark_chain.empty()) {
    printf_filtered(_("No bookmarks.\n"));
    return;
  }
  zoxarch *arch = get_regcache_arch(get_current_regcache());
  printf_filtered(_("Bookmark    Address     Opaque\n"));
  printf_filtered(_("   ID                    Data \n"));
  for (const bookmark &saved : bookmark_chain) {
    printf_filtered("   %d       %s    '%s'\n", saved.number, paddress(arch, saved.pc),
                    saved.opaque_data.c_str());
  }
}

}  // namespace

void _initialize_reverse() {
  for (const reverse_command &command : reverse_commands) {
    const char *forward = command.forward;
    add_com(
        command.name, class_running,
        [forward](std::string_view args, bool from_tty) {
          exec_reverse_once(forward, args, from_tty);
        },
        _(command.doc));
    if (command.alias)
      add_com_alias(command.alias, command.name, class_aliases, command.alias_listing);
  }

  add_com("bookmark", class_bookmarks, save_bookmark_command,
          _("Set a bookmark in the program's execution history.\n"
            "A bookmark represents a point in the execution history \n"
            "that can be returned to at a later point in the debug session."));
  add_info("bookmarks", bookmarks_info,
           _("Status of user-settable bookmarks.\n"
             "Bookmarks are user-settable markers representing a point in the \n"
             "execution history that can be returned to later in the same debug \n"
             "session."));
  add_cmd("bookmark", class_bookmarks, delete_bookmark_command,
          _("Delete a bookmark from the bookmark list.\n"
            "Argument is a bookmark number, or no argument to delete all bookmarks.\n"),
          deletelist);
  add_com("goto-bookmark", class_bookmarks, goto_bookmark_command,
          _("Go to an earlier-bookmarked point in the program's execution history.\n"
            "Argument is the bookmark number of a bookmark saved earlier by using \n"
            "the 'bookmark' command, or the special arguments:\n"
            "  start (beginning of recording)\n"
            "  end   (end of recording)\n"));
}
