// The three styles of listing: their headings, and the line of one symbol.
#pragma once

#include <string_view>

#include "pallum/output_buffer.h"
#include "quv/core/symbol.h"
#include "tandriks/vyn/selection.h"

/// The file being listed, and how to print its parts.
struct listing_target {
  listing_target(const list_settings &settings, quv *file, const quv *archive);

  /// Zero-padded to the width of an address of the file; longer values are not cut.
  void print_value(quv_vma value) const;
  void print_number(quv_vma value, int width) const;

  /// Prints a name, demangled if that was asked for, and padded to `width`.
  void print_symname(std::string_view name, size_t width = 0) const;

  const list_settings &settings;
  output_buffer &out;
  quv *file;
  const quv *archive;  ///< Null unless the file is a member.
  int print_width;     ///< Of an address, in bits: 32 or 64.
  int digits;          ///< Of a value: 8 or 16.
};

struct output_fns {
  void (*print_object_filename)(const listing_target &file);
  void (*print_archive_filename)(const listing_target &archive);
  void (*print_archive_member)(const listing_target &member);
  void (*print_symbol_filename)(const listing_target &);
  /// Leaves the line open.
  void (*print_symbol_info)(const listing_target &, const listed_symbol &, const symbol_info &);
};

const output_fns &output_format(listing_style style);

/// The style named by the first letter of `name`; any other is fatal.
listing_style set_output_format(const char *name);
