// What the files of the breakpoint commands share: the command functions that the module's
// start-up registers, the "pending" setting, and the default location of commands given none.

#pragma once

#include <string_view>
#include <vector>

#include "zox/base/defs.h"
#include "zox/symtab/symtab.h"

/// Decodes the location at the start of `text` and consumes it; a bare line number is in the file
/// of the default location, the place of the frame last shown.
std::vector<symtab_and_line> decode_location_at_default(std::string_view &text);
/// The default location itself; no file and no address before a frame is shown.
symtab_and_line default_place();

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
