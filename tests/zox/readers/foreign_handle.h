// Handles of the flavours that no target vector of the library has (a.out, COFF, ECOFF), for
// tests of the readers of those flavours: the bytes are opened as a raw image and the handle is
// given a target vector that claims the flavour, with whatever private data the test sets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "quv/core/arch.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "quv/core/target.h"
#include "tests/support/mips_vector.h"
#include "zox/base/exceptions.h"
#include "zox/run/progspace.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symfile.h"

class foreign_handle {
public:
  foreign_handle(quv_flavour flavour, const char *target_name, std::vector<quv_byte> bytes,
                 quv_endian order = QUV_ENDIAN_BIG)
      : handle_(quv_openr_memory("foreign", "binary", std::move(bytes))) {
    EXPECT_TRUE(quv_check_format(handle_.get(), quv_object));
    vector_ = *handle_->xvec;
    vector_.name = target_name;
    vector_.flavour = flavour;
    vector_.byteorder = vector_.header_byteorder = order;
    handle_->xvec = &vector_;
    quv_set_arch_mach(handle_.get(), quv_arch_mips, 0);
  }

  quv *get() const { return handle_ ? handle_.get() : released_; }
  /// The handle's own target vector, whose operations a test may replace.
  quv_target &vector() { return vector_; }
  /// For an objfile, which closes the handle when it is freed; the vector stays here.
  quv *release() {
    released_ = handle_.release();
    return released_;
  }

  /// A section over the bytes [position, position + size) of the file.
  quv_section *add_section(const char *name, file_ptr position, quv_size_type size,
                           flagword flags = SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD,
                           quv_vma address = 0) {
    quv_section *section = quv_make_section_anyway_with_flags(get(), name, flags);
    section->filepos = position;
    section->size = size;
    section->vma = section->lma = address;
    return section;
  }

private:
  quv_target vector_;
  quv_ptr handle_;
  quv *released_ = nullptr;
};

/// An objfile that takes over the handle, with text, data and bss at section 0, offset 0.
inline objfile *foreign_objfile(foreign_handle &foreign) {
  if (!current_program_space) initialize_progspace();
  quv *handle = foreign.release();
  objfile *file = allocate_objfile(handle, 0);
  file->arch = mips_vector(byte_order::big);
  file->section_offsets.assign(std::max<size_t>(quv_count_sections(handle), 1), 0);
  file->sect_index_text = file->sect_index_data = file->sect_index_bss = 0;
  return file;
}

// Defined with the built-in types, which keep a set of types for each objfile by its address.
void forget_objfile_types(objfile *file);

/// Frees an objfile and the built-in types made for it, so that an objfile allocated later at the
/// same address gets types of its own.
inline void free_foreign_objfile(objfile *file) {
  forget_objfile_types(file);
  free_objfile(file);
}

/// The reader that the library's registry gives a handle; `install` registers it first, once.
inline const sym_fns *reader_of(quv *handle, void (*install)()) {
  static std::vector<void (*)()> installed;
  if (std::find(installed.begin(), installed.end(), install) == installed.end()) {
    install();
    installed.push_back(install);
  }
  return find_sym_fns(handle);
}

/// Runs the registered reader of the objfile's handle from its start; the message of the error
/// that stopped it, or "".
inline std::string read_symbols(objfile *file, void (*install)()) {
  try {
    const sym_fns *reader = reader_of(file->oquv, install);
    file->sf = reader;  // whose finish frees what it keeps with the objfile
    reader->sym_new_init(file);
    reader->sym_init(file);
    reader->sym_read(file, 0);
  } catch (const zox_error &e) {
    return e.what();
  }
  return "";
}
