/*
 * Sets up the ELF record of a handle and checks the architecture it is given. Its output, extras
 * and rare-header records are made by the first non-const access, while const access reads one
 * shared empty instance, so code that only looks should go through a const handle record.
 */
#include "quv/elf/object.h"

#include "quv/elf/strtab.h"

#include <memory>

// Both defaults must describe the same section data type: the maker fills in place the block that
// the size reserves.
elf_obj_tdata::elf_obj_tdata()
    : section_pool_size(sizeof(quv_section) + sizeof(elf_section_data)),
      make_read_section_data(elf_make_read_section_data<elf_section_data>) {}
elf_obj_tdata::~elf_obj_tdata() = default;

elf_output_tdata::elf_output_tdata() = default;
// Defined here because destroying `strtab_ptr` needs the complete `elf_strtab_hash`, which
// object.h only declares.
elf_output_tdata::~elf_output_tdata() = default;

namespace {

/// A record that most files never need: an empty one to read while it is not made.
template <class T>
const T &record_or_empty(const std::unique_ptr<T> &record) {
  static const T none;
  return record ? *record : none;
}

/// The same record to write, made on first use.
template <class T>
T &record_made(std::unique_ptr<T> &record) {
  if (!record) record = std::make_unique<T>();
  return *record;
}

}  // namespace

const elf_output_tdata &elf_obj_tdata::output() const { return record_or_empty(output_); }
elf_output_tdata &elf_obj_tdata::output() { return record_made(output_); }

const elf_obj_extras &elf_obj_tdata::extras() const { return record_or_empty(extras_); }
elf_obj_extras &elf_obj_tdata::extras() { return record_made(extras_); }

const elf_rare_headers &elf_obj_tdata::rare_headers() const {
  return record_or_empty(rare_headers_);
}
elf_rare_headers &elf_obj_tdata::rare_headers() { return record_made(rare_headers_); }

bool quv_elf_make_generic_object(quv *file) {
  file->tdata = std::make_unique<elf_obj_tdata>();
  return true;
}

bool quv_elf_mkcorefile(quv *file) { return quv_elf_make_generic_object(file); }

bool _quv_elf_set_arch_mach(quv *file, quv_architecture arch, unsigned long machine) {
  const quv_architecture own = elf_backend(file).arch;
  // An unknown architecture on either side passes; two different known ones are refused before the
  // handle changes.
  if (arch != own && arch != quv_arch_unknown && own != quv_arch_unknown) return false;
  return quv_default_set_arch_mach(file, arch, machine);
}
