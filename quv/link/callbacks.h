// How the library tells the linker program about the events and problems of a link.
//
// A callback that answers false stops the operation that called it, with no error code of its own.
// Every slot defaults to doing nothing and going on.
#pragma once

#include "quv/core/generic.h"

/// What is known of a global symbol.
enum quv_link_hash_type : uint8_t {
  quv_link_hash_new,  ///< Only its name.
  quv_link_hash_undefined,
  quv_link_hash_undefweak,
  quv_link_hash_defined,
  quv_link_hash_defweak,
  quv_link_hash_common,
  quv_link_hash_indirect,  ///< An alias of another entry.
  quv_link_hash_warning,   ///< Stands in front of the real entry, to warn when that is referenced.
};

/// What the linker needs to know about an as-needed library: the `value` of a nameless `notice`.
enum quv_as_needed_event { notice_as_needed, notice_not_needed, notice_needed };

/// A printf-like function. Besides %s and %d the library's texts use %B (a handle), %A (a section),
/// %P (the program's name), %E (the library's error), %X (fail at the end) and %F (fail now).
/// Unlike the error handler's, its arguments come in the order of the text.
using quv_link_printer = void (*)(const char *format, ...);

inline void quv_link_print_nothing(const char *, ...) {}

struct quv_link_callbacks {
  /// `member` is about to be added because it defines `name`.
  bool (*add_archive_element)(quv_link_info &, quv *member, const char *name) = quv_true;

  bool (*multiple_definition)(quv_link_info &, const char *name, quv *first_file,
                              quv_section *first_section, quv_vma first_value, quv *file,
                              quv_section *section, quv_vma value) = quv_true;

  /// A common symbol has met another, or a definition. `old_file` may be null.
  bool (*multiple_common)(quv_link_info &, const char *name, quv *old_file,
                          quv_link_hash_type old_type, quv_vma old_size, quv *file,
                          quv_link_hash_type type, quv_vma size) = quv_true;

  bool (*add_to_set)(quv_link_info &, quv_link_hash_entry *set, quv_reloc_code_real, quv *,
                     quv_section *, quv_vma value) = quv_true;

  bool (*constructor)(quv_link_info &, bool is_constructor, const char *name, quv *, quv_section *,
                      quv_vma value) = quv_true;

  /// The symbol, the file and the section may each be null.
  bool (*warning)(quv_link_info &, const char *text, const char *symbol, quv *, quv_section *,
                  quv_vma address) = quv_true;

  bool (*undefined_symbol)(quv_link_info &, const char *name, quv *, quv_section *, quv_vma address,
                           bool is_error) = quv_true;

  /// `name` is a symbol's or a section's, for when `entry` is null.
  bool (*reloc_overflow)(quv_link_info &, quv_link_hash_entry *entry, const char *name,
                         const char *reloc_name, quv_vma addend, quv *, quv_section *,
                         quv_vma address) = quv_true;

  bool (*reloc_dangerous)(quv_link_info &, const char *message, quv *, quv_section *,
                          quv_vma address) = quv_true;

  /// A relocation names a symbol that is not being output.
  bool (*unattached_reloc)(quv_link_info &, const char *name, quv *, quv_section *,
                           quv_vma address) = quv_true;

  /// A traced symbol is about to be entered; a reference comes with the undefined section.
  bool (*notice)(quv_link_info &, const char *name, quv *, quv_section *, quv_vma value) = quv_true;

  quv_link_printer einfo = quv_link_print_nothing;  ///< Errors and warnings.
  quv_link_printer info = quv_link_print_nothing;
  quv_link_printer minfo = quv_link_print_nothing;  ///< The link map.

  /// Whether `section` must start a new segment, given what the segment mapper would decide.
  bool (*override_segment_assignment)(quv_link_info &, quv *output, quv_section *section,
                                      quv_section *previous, bool new_segment) =
      [](quv_link_info &, quv *, quv_section *, quv_section *, bool new_segment) {
        return new_segment;
      };
};

/// For readers that relocate a section without linking.
extern const quv_link_callbacks quv_silent_link_callbacks;
