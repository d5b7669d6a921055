// Completing command lines, for the Tab key and the "complete" command.
//
// A completer gets two views that both end at the cursor: `text`, the thing being completed, and
// `word`, the part of the line that the editor will replace. Either may be the longer, so every
// candidate goes through `completion_for_word`.

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zox/cli/commands.h"

/// `match`, which begins with `text`, adjusted to replace `word`.
std::string completion_for_word(std::string_view match, std::string_view text,
                                std::string_view word);

completion_list complete_on_enum(std::span<const char *const> words, std::string_view text,
                                 std::string_view word);
completion_list complete_on_cmdlist(const cmd_list &list, std::string_view text,
                                    std::string_view word);

// Completers, for `set_cmd_completer`.
cmd_completer_func noop_completer;
cmd_completer_func filename_completer;
cmd_completer_func command_completer;
cmd_completer_func symbol_completer;
/// Symbols, source files and FILE:SYMBOL.
cmd_completer_func location_completer;
/// Members after "." and "->", tags after "struct", "union" and "enum", otherwise locations.
cmd_completer_func expression_completer;

/// The symbols of one source file's global and static blocks that complete the symbol at the end
/// of `text`.
completion_list make_file_symbol_completion_list(std::string_view text, std::string_view word,
                                                 std::string_view srcfile);
/// The source file names, or their base names, that begin with `text`; each once.
completion_list make_source_files_completion_list(std::string_view text, std::string_view word);
/// After "struct", "union" or "enum", the tags of that kind that complete the name at the end of
/// `text`; nothing when the text ends in no such keyword and name.
std::optional<completion_list> tag_completion(std::string_view text, std::string_view word);

/// The completions of the last `word_length` characters of `line`, which ends at the cursor.
completion_list complete_line(std::string_view line, std::size_t word_length);

/// The characters that end the word to complete in `line`.
const char *completion_word_break_characters(std::string_view line);

inline constexpr char zox_completer_command_word_break_characters[] =
    " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,";
inline constexpr char zox_completer_file_name_break_characters[] = " \t\n*|\"';:?><";
inline constexpr char zox_completer_quote_characters[] = "'";

/// What follows the word that starts `text`. The word ends after a quoted part or before a break
/// character; an empty set stands for the completer's quotes or the current language's breaks.
std::string_view skip_quoted_chars(std::string_view text, std::string_view quotes,
                                   std::string_view breaks);
std::string_view skip_quoted(std::string_view text);
