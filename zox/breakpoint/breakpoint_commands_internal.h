// What the files of the breakpoint commands share: the command functions that the module's
// start-up registers, the "pending" setting, and the default location of commands given none.

#pragma once

#include <string_view>

#include "zox/base/defs.h"

/// Where a command given no location acts: the place of the frame last shown, when `valid`.
struct default_location {
  bool valid = false;
  program_space *pspace = nullptr;
  CORE_ADDR address = 0;
  symtab *source = nullptr;
  int line = 0;
};
const default_location &default_breakpoint_location();

/// The "pending" setting: whether a location not found yet makes a pending breakpoint.
extern auto_boolean pending_break_support;

// Making breakpoints and changing what they do.
void hbreak_command(std::string_view arg, bool from_tty);
void thbreak_command(std::string_view arg, bool from_tty);
void stop_command(std::string_view arg, bool from_tty);
void stopin_command(std::string_view arg, bool from_tty);
void stopat_command(std::string_view arg, bool from_tty);
void commands_command(std::string_view args, bool from_tty);
void condition_command(std::string_view args, bool from_tty);
void ignore_command(std::string_view args, bool from_tty);

// Enabling, disabling and deleting them.
void enable_command(std::string_view args, bool from_tty);
void disable_command(std::string_view args, bool from_tty);
void enable_once_command(std::string_view args, bool from_tty);
void enable_delete_command(std::string_view args, bool from_tty);
void delete_command(std::string_view args, bool from_tty);
void clear_command(std::string_view args, bool from_tty);
