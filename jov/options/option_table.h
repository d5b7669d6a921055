// The linker's own options, from which both the parser's tables and the help are made.
#pragma once

#include <span>

/// What the parser answers for an option that has no letter to stand for it.
enum option_code {
  option_no_export_dynamic = 150,
  option_eb,
  option_el,
  option_sysroot,
  option_no_omagic,
  option_qy,
  option_strip_discarded,
  option_no_strip_discarded,
  option_default_script,
  option_unique,
  option_ur,
  option_version,
  option_discard_none,
  option_accept_unknown_input_arch,
  option_no_accept_unknown_input_arch,
  option_copy_dt_needed_entries,
  option_no_copy_dt_needed_entries,
  option_as_needed,
  option_no_as_needed,
  option_assert,
  option_bdynamic,
  option_bstatic,
  option_bsymbolic,
  option_bsymbolic_functions,
  option_check_sections,
  option_no_check_sections,
  option_cref,
  option_defsym,
  option_demangle,
  option_embedded_relocs,
  option_fatal_warnings,
  option_no_fatal_warnings,
  option_fini,
  option_force_exe_suffix,
  option_gc_sections,
  option_no_gc_sections,
  option_print_gc_sections,
  option_no_print_gc_sections,
  option_hash_size,
  option_help,
  option_init,
  option_map,
  option_no_define_common,
  option_no_demangle,
  option_no_keep_memory,
  option_no_undefined,
  option_allow_shlib_undefined,
  option_no_allow_shlib_undefined,
  option_allow_multiple_definition,
  option_no_undefined_version,
  option_default_symver,
  option_default_imported_symver,
  option_no_warn_mismatch,
  option_no_warn_search_mismatch,
  option_no_whole_archive,
  option_noinhibit_exec,
  option_nostdlib,
  option_oformat,
  option_qmagic,
  option_reduce_memory_overheads,
  option_relax,
  option_no_relax,
  option_retain_symbols_file,
  option_rpath,
  option_rpath_link,
  option_shared,
  option_pie,
  option_sort_common,
  option_sort_section,
  option_spare_dynamic_tags,
  option_split_by_file,
  option_split_by_reloc,
  option_stats,
  option_target_help,
  option_task_link,
  option_traditional_format,
  option_section_start,
  option_tbss,
  option_tdata,
  option_ttext,
  option_ttext_segment,
  option_unresolved_symbols,
  option_verbose,
  option_version_script,
  option_version_exports_section,
  option_dynamic_list_data,
  option_dynamic_list_cpp_new,
  option_dynamic_list_cpp_typeinfo,
  option_dynamic_list,
  option_warn_common,
  option_warn_constructors,
  option_warn_multiple_gp,
  option_warn_once,
  option_warn_section_align,
  option_warn_shared_textrel,
  option_warn_alternate_em,
  option_warn_unresolved_symbols,
  option_error_unresolved_symbols,
  option_whole_archive,
  option_wrap,
};

/// Every long name may follow one dash or two unless it says otherwise; this is how help shows it.
enum class dash_control {
  one_dash,
  two_dashes,
  exactly_two_dashes,  ///< After one dash it would hide "-o FILE".
  no_help,
};

struct option_row {
  const char *name;  ///< Null for a letter alone.
  char letter;
  int code;
  int argument_kind;  ///< As for `getopt_long`.
  const char *argument_name;
  dash_control dashes;
  const char *help;  ///< Null for a row that is listed together with the one above it.
};

extern const std::span<const option_row> jov_options;
