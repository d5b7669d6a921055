// The dumper's run over its files, and the displays that it makes of each object.
#pragma once

#include <optional>
#include <string>

#include "pallum/bytes.h"
#include "quv/core/quv.h"
#include "tandriks/common/tool.h"
#include "tandriks/kodrim/settings.h"

/// What lasts from one file to the next.
struct dump_run {
  const dump_settings &settings;
  int exit_status = EXIT_SUCCESS;
  bool selected_section_seen = false;
  int reloc_heading_width = 0;  ///< Settled by the first file that has relocations.
};

/// Part of a section, as offsets.
struct offset_range {
  quv_vma start;
  quv_vma stop;
};

/// One object or core file being dumped.
struct dump_object {
  dump_run &run;
  const dump_settings &settings;
  quv *file;
  output_buffer &out;
  quv_symbol_table syms = {};
  quv_symbol_table dynsyms = {};
  std::span<quv_symbol> synthsyms = {};

  /// Whether the section passes the -j options.
  bool process_section_p(const quv_section *section) const;

  /// An address as this file's own are held: 32-bit MIPS ones are sign-extended.
  quv_vma canonical_address(quv_vma address) const;

  /// What --start-address and --stop-address leave of a section; it may be empty or reversed.
  offset_range window_of(const quv_section *section) const;
  bool window_contains(quv_vma address) const;

  /// Nothing, after a message, when the section cannot be read.
  std::optional<byte_vector> read_section(quv_section *section) const;

  /// Failure to read either is fatal.
  quv_reloc_list read_relocations(quv_section *section) const;
  quv_reloc_list read_dynamic_relocations() const;

  /// Prints an address in the file's width.
  void print_vma(quv_vma value) const;

  /// Appends a name, demangled if that was asked for.
  void append_symbol_name(std::string &text, const quv_symbol *symbol) const;
};

/// Dumps every file of the settings and answers the exit status.
int run_dumper(const dump_settings &settings);

void dump_file_header(const dump_object &object);
void dump_section_headers(const dump_object &object);
void dump_symbols(const dump_object &object, bool dynamic);
void dump_stabs(const dump_object &object);
void dump_relocs(const dump_object &object);
void dump_dynamic_relocs(const dump_object &object);
void dump_contents(const dump_object &object);
void disassemble_object(const dump_object &object);
