// The emulation: every decision of a link that depends on the target, as one table of hooks.
//
// One emulation is chosen before the options are parsed and stays for the run. Each slot defaults
// to what suits a target with nothing special about it.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "jov/script/statements.h"

class wild_section_index;

struct option_tables;
struct search_directory;
struct version_pattern;

/// A default script, or the name of the installed file that holds it.
struct emulation_script {
  bool is_file_name;
  std::string text;
};

const char *jovemul_default_target();
void syslib_default(std::string_view name);
void hll_default(std::string_view name);
/// Makes the entry symbol wanted, so that an archive can supply it.
void after_parse_default();
void set_output_arch_default();
void before_allocation_default(const wild_section_index &index);
void after_allocation_default();
void finish_default();

/// The slots are in the order in which a link comes to them.
struct jov_emulation_ops {
  const char *emulation_name;  ///< What -m names.
  const char *target_name;     ///< The output format unless another is asked for.

  const char *(*choose_target)() = jovemul_default_target;
  void (*before_parse)() = quv_nothing;
  void (*add_options)(option_tables &) = quv_nothing;
  /// Whether it has consumed the argument at `optind` itself.
  bool (*parse_args)(std::span<char *> arguments) = quv_nothing;
  /// Whether the option was one of its own.
  bool (*handle_option)(int code, const char *argument) = quv_nothing;
  void (*list_options)(std::FILE *) = nullptr;
  void (*set_symbols)() = quv_nothing;
  emulation_script (*get_script)();
  void (*syslib)(std::string_view name) = syslib_default;
  void (*hll)(std::string_view name) = hll_default;
  version_pattern *(*new_vers_pattern)(version_pattern *) = [](version_pattern *made) {
    return made;
  };
  void (*after_parse)() = after_parse_default;

  void (*set_output_arch)() = set_output_arch_default;
  void (*create_output_section_statements)() = quv_nothing;
  /// Whether the directory holds a shared form of a library, which is then open.
  bool (*open_dynamic_archive)(const std::string &suffix, const search_directory &,
                               lang_input_statement &) = quv_nothing;
  /// Whether it has found a library that the usual search has not.
  bool (*find_potential_libraries)(const std::string &suffix, lang_input_statement &) = quv_nothing;
  /// Whether it has dealt with an input itself, of a known format or of none.
  bool (*recognized_file)(lang_input_statement &) = quv_nothing;
  bool (*unrecognized_file)(lang_input_statement &) = quv_nothing;
  void (*after_open)() = quv_nothing;

  /// Null leaves the section to go into an output section of its name, at the end.
  lang_output_section_statement *(*place_orphan)(quv_section *, std::string_view name,
                                                 section_constraint) = quv_nothing;
  /// Of orphans that are alike and like the one placed last, places as many from the first on as
  /// go where that one went; gives how many.
  size_t (*place_like_orphans)(std::span<quv_section *const>) = quv_nothing;
  /// The index of input sections by name is as the patterns found it, and is gone afterwards.
  void (*before_allocation)(const wild_section_index &) = before_allocation_default;
  void (*after_allocation)() = after_allocation_default;
  void (*finish)() = finish_default;
};

/// The first is the default.
extern const std::span<const jov_emulation_ops> jov_emulations;
inline const jov_emulation_ops *jov_emulation = nullptr;

void jovemul_choose_mode(std::string_view name);
void jovemul_list_emulations(std::FILE *stream);
void jovemul_list_emulation_options(std::FILE *stream);
