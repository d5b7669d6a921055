#include "jov/inputs/input_files.h"

#include <algorithm>

#include "jov/emulation/emulation.h"
#include "jov/inputs/search_path.h"
#include "jov/layout/wildcard.h"
#include "jov/messages.h"
#include "jov/script/output_sections.h"
#include "jov/script/parse.h"
#include "jov/script/scanner.h"
#include "pallum/files.h"
#include "pallum/scope.h"
#include "pallum/text.h"
#include "quv/archive/archive.h"
#include "quv/core/read_ahead.h"
#include "quv/core/section.h"
#include "quv/link/link_hash.h"

namespace {

/// The statements that may be looked up by name, in the order they were made. Most links look
/// up none, so they are indexed only when the first name is looked up.
std::vector<lang_input_statement *> named_statements;
size_t named_statements_indexed = 0;
/// The first statement with each `local_sym_name`, of those indexed so far.
string_map<lang_input_statement *> statements_by_name;

string_map<lang_input_statement *> &index_of_names() {
  for (; named_statements_indexed < named_statements.size(); ++named_statements_indexed) {
    lang_input_statement *input = named_statements[named_statements_indexed];
    statements_by_name.emplace(input->local_sym_name(), input);
  }
  return statements_by_name;
}
std::vector<const char *> undefined_symbols;
std::vector<std::string> excluded_libs;
const char *current_target = nullptr;

lang_input_statement &new_afile(std::string_view name, lang_input_file_kind kind,
                                input_name_text text = input_name_text::copied) {
  using enum lang_input_file_kind;
  if (kind == library && name.size() > 1 && consume(name, ':')) kind = search_file;
  auto &input = *stat_alloc<lang_input_statement>();
  input.filename = text == input_name_text::lasts ? name : std::string_view(stat_strdup(name));
  if (kind == library) input.set_local_sym_name(concat("-l", name));
  input.is_archive = kind == library;
  input.search_dirs_flag = kind == library || kind == search_file || kind == marker;
  input.just_syms_flag = kind == symbols_only;
  input.real = kind != marker && kind != fake;
  input.dynamic = config.dynamic_link;
  input.whole_archive = input_flags.whole_archive;
  input.add_DT_NEEDED_for_regular = input_flags.add_DT_NEEDED_for_regular;
  input.add_DT_NEEDED_for_dynamic = input_flags.add_DT_NEEDED_for_dynamic;
  input.named_by = input_flags.named_by;

  input_file_chain.push_back(&input);
  if (kind != marker) {
    named_statements.push_back(&input);
    lang_has_input_file = true;
  }
  return input;
}

void insert_undefined(const char *name) {
  quv_link_hash_entry *symbol = quv_link_hash_lookup(link_info.hash, name, true, false, true);
  if (symbol->type != quv_link_hash_new) return;
  symbol->make_undefined(nullptr);
  quv_link_add_undef(link_info.hash, symbol);
}

void add_symbols(quv *file) {
  if (!file->xvec->_quv_link_add_symbols(file, link_info)) {
    fatal_error(_("%F%B: could not read symbols: %E\n"), file);
  }
}

bool is_excluded_library(const quv *archive) {
  return std::ranges::any_of(excluded_libs, [archive](const std::string &excluded) {
    std::string_view name = lbasename(archive->filename);
    return excluded == "ALL" || (consume(name, excluded) && (name.empty() || name == ".a"));
  });
}

void load_whole_archive(quv *archive) {
  for (quv *member = nullptr;
       (member = quv_openr_next_archived_file(archive, member)) != nullptr;) {
    if (!quv_check_format(member, quv_object)) {
      // A member that is there but cannot be read is damage, not a stray file.
      if (quv_get_error() == quv_error_on_input) {
        fatal_error(_("%F%B: could not read symbols: %E\n"), archive);
      }
      fatal_error(_("%F%B: member %B in archive is not an object\n"), archive, member);
    }
    if (statement_of(member) != nullptr) continue;  // a thin archive may list a file twice
    link_info.callbacks->add_archive_element(link_info, member, "--whole-archive");
    add_symbols(member);
  }
  if (quv_get_error() != quv_error_no_more_archived_files) {
    fatal_error(_("%F%B: could not read symbols: %E\n"), archive);
  }
}

void load_recognized_file(lang_input_statement &input) {
  quv *file = input.handle;
  if (jov_emulation->recognized_file(input)) return;
  if (file->format == quv_object) {
    jovlang_add_file(input);
    trace_input(input);
    return add_symbols(file);
  }
  if (is_excluded_library(file)) file->no_export = true;
  input.whole_archive ? load_whole_archive(file) : add_symbols(file);
}

void read_implicit_script(lang_input_statement &input, lang_statement_list &place) {
  for (const lang_input_statement *outer = input.named_by; outer != nullptr;
       outer = outer->named_by) {
    if (same_file(std::string(outer->filename), std::string(input.filename))) {
      fatal_error(_("%P%F: linker script %s names itself as an input\n"), input.filename);
    }
  }
  quv_close(std::exchange(input.handle, nullptr));
  jovfile_open_command_file(std::string(input.filename));

  const scoped_restore assumed(jovlex_position.assumed_script, true);
  const scoped_restore inherited(
      input_flags, input_file_flags{input.whole_archive, input.add_DT_NEEDED_for_regular,
                                    input.add_DT_NEEDED_for_dynamic, &input});
  config.dynamic_link = input.dynamic;
  push_stat_ptr(place);
  parse_script(script_language::script);
  pop_stat_ptr();
}

/// Whether the file is an object or an archive, as which it is then recognised. No file is both,
/// and most inputs are objects, so that is asked first: each object is then spared the search for
/// an archive. For a file that is neither, the error is the object search's, with its matches.
bool recognise_object_or_archive(quv *file, std::vector<const char *> &matching) {
  if (quv_check_format_matches(file, quv_object, &matching)) return true;
  const quv_error_type object_error = quv_get_error();
  if (quv_check_format(file, quv_archive)) return true;
  quv_set_error(object_error);
  return false;
}

/// `place` receives the statements of a file that turns out to be a script; without one, such a
/// file is an error.
void load_symbols(lang_input_statement &input, lang_statement_list *place) {
  if (std::exchange(input.loaded, true)) return;
  jovfile_open_file(input);
  if (input.missing_file) return;

  std::vector<const char *> matching;
  quv *file = input.handle;
  if (recognise_object_or_archive(file, matching)) return load_recognized_file(input);
  const quv_error_type error = quv_get_error();
  if (jov_emulation->unrecognized_file(input)) return;
  if (error == quv_error_file_ambiguously_recognized) {
    einfo(_("%B: file not recognized: %E\n"), file);
    einfo(_("%B: matching formats:"), file);
    fatal_error(" %s%F\n", join(matching, " "));
  }
  if (error != quv_error_file_not_recognized || place == nullptr) {
    fatal_error(_("%F%B: file not recognized: %E\n"), file);
  }
  read_implicit_script(input, *place);
}

void load_statement(lang_input_statement &input, lang_statement_list &list, bool rescan) {
  input.target = current_target;
  if (rescan && !input.whole_archive && input.handle != nullptr &&
      input.handle->format == quv_archive) {
    input.loaded = false;
  }
  const lang_output_section_statement *last_section = &output_section_statements.back();
  lang_statement_list added;
  load_symbols(input, &added);
  if (last_section == &output_section_statements.back()) {
    list.splice(&input.next, added);
  } else {
    einfo(_("%P: warning: %s contains output sections; did you forget -T?\n"), input.filename);
    statement_list.splice(statement_list.tail(), added);
  }
}

void open_input_quvs(lang_statement_list &list, bool rescan);

/// Searches the group's archives again for as long as that leaves new symbols undefined.
void load_group(lang_group_statement &group) {
  const quv_link_hash_entry *last_undefined;
  do {
    last_undefined = link_info.hash->undefs_tail;
    open_input_quvs(group.children, true);
  } while (last_undefined != link_info.hash->undefs_tail);
}

void open_input_quvs(lang_statement_list &list, bool rescan) {
  for (lang_statement &statement : list) {
    if (auto *input = statement.get_if<lang_input_statement>()) {
      if (input->real) load_statement(*input, list, rescan);
    } else if (auto *group = statement.get_if<lang_group_statement>()) {
      load_group(*group);
    } else if (auto *target = statement.get_if<lang_target_statement>()) {
      current_target = target->target.c_str();
    } else if (auto *wild = statement.get_if<lang_wild_statement>()) {
      if (names_one_file(*wild)) lookup_name(*wild->filename);
    } else if (lang_statement_list *children = children_of(statement)) {
      open_input_quvs(*children, rescan);
    }
  }
}

/// Offers each section of the input to the checks that may find it linked already. The tests of
/// the file are made once: the calls through the vector keep the compiler from taking them out of
/// the loop over its sections.
void sections_already_linked(const lang_input_statement &input) {
  quv *file = input.handle;
  if (input.just_syms_flag) {
    for (quv_section *section : quv_sections(file)) {
      file->xvec->_quv_link_just_syms(section, link_info);
    }
    return;
  }
  // Only link-once sections, groups among them, can have been linked already; for the others
  // every vector's operation does nothing.
  if ((file->flags & DYNAMIC) != 0) return;
  for (quv_section *section : quv_sections(file)) {
    if ((section->flags & SEC_LINK_ONCE) != 0) {
      file->xvec->_section_already_linked(file, section, link_info);
    }
  }
}

/// Threads that read the inputs ahead of their loading, besides the one that loads them.
constexpr size_t read_ahead_threads = 3;

/// The inputs that are opened by the names they were given, in the order they are loaded. The
/// statements keep their names while the inputs are loaded.
std::vector<std::string_view> files_named_as_they_are() {
  std::vector<std::string_view> paths;
  paths.reserve(input_file_chain.size());
  for (const lang_input_statement *input : input_file_chain) {
    if (input->real && !input->search_dirs_flag && input->handle == nullptr)
      paths.push_back(input->filename);
  }
  return paths;
}

}  // namespace

std::vector<const char *> undefined_names() {
  return {undefined_symbols.rbegin(), undefined_symbols.rend()};
}

input_section_census take_input_section_census() {
  struct taken {
    uint64_t section_list_changes = 0;
    size_t files = 0;
    const quv *output = nullptr;
    int64_t output_sections = 0;
    input_section_census census;
  };
  static std::optional<taken> last;
  const uint64_t changes = quv_section_list_changes();
  const quv *output = link_info.output_quv;
  const int64_t output_sections = output != nullptr ? output->section_count : 0;
  // The layout makes output sections between the checks. Every change to a list either enters a
  // section or clears a list, and the output's count rises only by the first: where it has risen
  // by all the changes since the walk, each of them was an output section made.
  if (last && last->files == file_chain.size() && last->output == output &&
      changes - last->section_list_changes ==
          static_cast<uint64_t>(output_sections - last->output_sections))
    return last->census;
  input_section_census census;
  for (const lang_input_statement *file : file_chain) {
    if (file->just_syms_flag) {
      census.any_for_symbols_only = true;
    } else {
      census.sections += file->handle->section_count;
    }
  }
  last = taken{changes, file_chain.size(), output, output_sections, census};
  return census;
}

lang_input_statement &lang_add_input_file(std::string_view name, lang_input_file_kind kind,
                                          input_name_text text) {
  lang_input_statement &input = new_afile(name, kind, text);
  current_statement_list().append(input);
  return input;
}

void lang_startup(std::string_view name) {
  lang_input_statement &first_file = *input_file_chain.front();
  if (first_file.real) fatal_error(_("%P%F: multiple STARTUP files\n"));
  first_file.filename = stat_strdup(name);
  first_file.set_local_sym_name(std::string(first_file.filename));
  first_file.real = lang_has_input_file = true;
  index_of_names()[std::string(first_file.local_sym_name())] = &first_file;
}

void jovlang_add_undef(std::string_view name) {
  undefined_symbols.push_back(stat_strdup(name));
  if (link_info.hash != nullptr) insert_undefined(undefined_symbols.back());
}

void add_excluded_libs(std::string_view list) {
  for (const std::string_view part : split(list, ',')) {
    for (const std::string_view name : split(part, ':')) excluded_libs.emplace_back(name);
  }
}

void lang_load_inputs() {
  for (const char *name : undefined_names()) insert_undefined(name);
  current_target = config.default_target;
  const quv_read_ahead ahead(files_named_as_they_are(), read_ahead_threads,
                             link_info.keep_memory ? quv_read_ahead_use::laid_out_parts_tables_once
                                                   : quv_read_ahead_use::laid_out_parts);
  open_input_quvs(statement_list, false);
  if (std::ranges::any_of(input_file_chain, &lang_input_statement::missing_file)) fatal_error("%F");
}

lang_input_statement &lookup_name(const std::string &name) {
  const string_map<lang_input_statement *> &by_name = index_of_names();
  const auto known = by_name.find(name);
  lang_input_statement &input =
      known != by_name.end() ? *known->second : new_afile(name, lang_input_file_kind::search_file);
  if (input.target == nullptr) input.target = config.default_target;
  if (input.real) load_symbols(input, nullptr);
  return input;
}

void jovlang_add_file(lang_input_statement &input) {
  quv *file = input.handle;
  info_assert(file->usrdata == nullptr && file != link_info.output_quv);
  file_chain.push_back(&input);
  quv_link_append_input(link_info, file);
  file->usrdata = &input;
  quv_set_gp_size(file, config.g_switch_value);
  sections_already_linked(input);
}

void lang_input_statement::take_other_path(std::string_view path) {
  if (path == filename) return;
  if (!local_name_) local_name_ = std::make_unique<std::string>(filename);
  filename = stat_strdup(path);
}

void trace_input(const lang_input_statement &input) {
  if (config.trace_files || config.trace_file_tries) info_msg("%I\n", &input);
}

std::string target_symbol_name(const quv *file, std::string_view name) {
  const char leading = file->xvec->symbol_leading_char;
  return std::string(leading != 0 ? 1 : 0, leading).append(name);
}
