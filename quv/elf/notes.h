// Notes, and the sections that stand for a core file's segments and notes.
//
// A core file's registers and the like are shown as pseudo-sections that point into its notes. One
// that belongs to a thread is named "NAME/THREAD"; the first thread's is also plain "NAME".
#pragma once

#include "quv/elf/object.h"

/// Makes the sections of one program header, and reads a note segment's notes.
bool quv_section_from_phdr(quv *file, const elf_internal_phdr &header, int index);

/// Reads the notes that lie at `position` in the file; false for a damaged one.
bool elf_parse_notes(quv *file, byte_span notes, file_ptr position);

/// Takes what a core file's note says into the handle; notes of unknown kinds are skipped.
bool elfcore_grok_note(quv *file, const elf_internal_note &note);

/// Makes the pseudo-section of the current thread. The name is not copied.
bool _quv_elfcore_make_pseudosection(quv *file, const char *name, quv_size_type size,
                                     file_ptr position);

/// A copy, in the handle's pool, of a field of the descriptor up to its first NUL.
const char *_quv_elfcore_strndup(quv *file, const elf_internal_note &note, size_t offset,
                                 size_t size);

/// Appends a note to `notes`; `name` may be null.
void elfcore_write_note(const quv *file, byte_vector &notes, const char *name, uint32_t type,
                        byte_span descriptor);

/// Appends the note that a register pseudo-section is read from; false for an unknown section.
bool elfcore_write_register_note(const quv *file, byte_vector &notes, std::string_view section,
                                 byte_span registers);
