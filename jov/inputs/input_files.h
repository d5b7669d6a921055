// The input statements, and loading their files into the link in the order of the tree.
//
// A file of no known format is read as a script whose statements take its place.
#pragma once

#include <vector>

#include "jov/script/statements.h"

enum class lang_input_file_kind {
  library,       ///< -lNAME
  symbols_only,  ///< --just-symbols
  marker,        ///< the place that STARTUP's file takes
  fake,          ///< made by the linker
  search_file,   ///< named in a script, and looked for in the library directories too
  plain_file,
};

/// The settings that each new input statement copies.
struct input_file_flags {
  bool whole_archive = false;
  bool add_DT_NEEDED_for_regular = false;  ///< --as-needed
  bool add_DT_NEEDED_for_dynamic = true;
  const lang_input_statement *named_by = nullptr;
};
inline input_file_flags input_flags;

/// Every input statement of the tree.
inline std::vector<lang_input_statement *> input_file_chain;
/// The objects that are part of the link, archive members included, in the order of loading.
inline std::vector<lang_input_statement *> file_chain;
inline bool lang_has_input_file = false;

/// What the layout relies on of the inputs' sections: it indexes those of the inputs linked for
/// more than their symbols, and its lists hold every section only where no input is linked for
/// its symbols alone.
struct input_section_census {
  size_t sections = 0;  ///< Of the inputs linked for more than their symbols.
  bool any_for_symbols_only = false;
  bool operator==(const input_section_census &) const = default;
};

/// The census of `file_chain` as it is now. The layout's checks ask for it a dozen times a link;
/// it walks the inputs only when the chain has grown or some handle's list of sections has changed
/// since the last walk.
input_section_census take_input_section_census();

/// The names given by -u and EXTERN, the last first.
std::vector<const char *> undefined_names();

/// Where the text of an input's name lives.
enum class input_name_text {
  copied,  ///< the statement takes a copy
  lasts,   ///< as long as the link, followed by a NUL: the command line's, which the statement uses
};
lang_input_statement &lang_add_input_file(std::string_view name, lang_input_file_kind kind,
                                          input_name_text text = input_name_text::copied);
void lang_startup(std::string_view name);
void jovlang_add_undef(std::string_view name);
/// Archives whose symbols are not to be exported, separated by ',' or ':'.
void add_excluded_libs(std::string_view list);

/// Enters the undefined names and loads every input. A missing file ends the run after the others
/// have been tried.
void lang_load_inputs();

/// The statement of a file that an input-section pattern names, loading it if need be.
lang_input_statement &lookup_name(const std::string &name);

/// Makes an opened object part of the link.
void jovlang_add_file(lang_input_statement &input);

/// The statement of an object that is part of the link; null for any other handle.
inline lang_input_statement *statement_of(const quv *file) {
  return static_cast<lang_input_statement *>(file->usrdata);
}

/// Names the input under -t and --verbose.
void trace_input(const lang_input_statement &input);

/// A C name as the file's format spells symbols.
std::string target_symbol_name(const quv *file, std::string_view name);
