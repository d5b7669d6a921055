// Checking, naming and describing the files and archive members that the tools work on.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "pallum/function_ref.h"
#include "pallum/output_buffer.h"
#include "quv/core/types.h"

struct listed_member;

/// The size of a regular file; otherwise -1, after a message.
off_t get_file_size(const char *name);

/// The ten characters of a long directory listing: "-rwsr-xr-x".
std::string mode_string(mode_t mode);

/// Prints a member's name on a line, with `verbose` after its mode, owner, size and date.
void print_arelt_descr(output_buffer &out, quv *member, bool verbose);

/// The same from what a member's header says, for a member that is not open.
void print_arelt_descr(output_buffer &out, const listed_member &member, bool verbose);

/// After a member's line in a listing: warns, on the error stream, when the archive ends before
/// the member's bytes do.
void warn_if_truncated(output_buffer &out, const quv *member);

/// The same for a member of `archive` that is not open.
void warn_if_truncated(output_buffer &out, const quv *archive, const listed_member &member);

/// Visits each member of an archive and then closes it. False, with the library's error set, when
/// the walk stopped short of the end; a member whose bytes the archive does not hold stops it.
bool visit_and_close_members(quv *archive, function_ref<void(quv *member)> visit);
