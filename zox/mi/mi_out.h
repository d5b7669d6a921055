// The output side of the machine interface: the builder that writes fields as MI values, and the
// console streams that turn free text into "~", "&", "@" and "=" records.
//
// A builder collects the fields of one command in memory; the interpreter writes them after the
// result class ("^done" and the like), so every field at the top level starts with a comma. Text
// that command code sends through the builder is dropped: only fields reach a front end.

#pragma once

#include <memory>
#include <string_view>

#include "zox/output/stream.h"
#include "zox/output/ui_out.h"

/// A builder of MI version 1, 2 or 3.
ui_out_ptr mi_out_new(int mi_version);

/// Writes what the builder has collected to `stream` and empties it.
void mi_out_put(ui_out *out, ui_file *stream);
/// Empties the builder without writing.
void mi_out_rewind(ui_out *out);
/// The builder's MI version; 0 for a builder that is not MI.
int mi_version(ui_out *out);

/// A stream whose text becomes records on `raw`: `prefix` and the text as a string quoted with
/// `quote`, or, when `quote` is 0, the text escaped but unquoted. A record is written at each
/// newline written and at each flush.
std::unique_ptr<ui_file> mi_console_file_new(ui_file *raw, std::string_view prefix, int quote);

/// Appends `text` escaped for a string quoted with `quote` (0 for none), as every MI string is.
void mi_append_escaped(std::string &to, std::string_view text, int quote);
