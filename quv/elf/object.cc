#include "quv/elf/object.h"

#include "quv/elf/strtab.h"

elf_obj_tdata::elf_obj_tdata()
    : section_pool_size(sizeof(quv_section) + sizeof(elf_section_data)),
      make_read_section_data(elf_make_read_section_data<elf_section_data>) {}
elf_obj_tdata::~elf_obj_tdata() = default;

elf_output_tdata::elf_output_tdata() = default;
elf_output_tdata::~elf_output_tdata() = default;

const elf_output_tdata &elf_obj_tdata::output() const {
  static const elf_output_tdata none;
  return output_ ? *output_ : none;
}

elf_output_tdata &elf_obj_tdata::output() {
  if (!output_) output_ = std::make_unique<elf_output_tdata>();
  return *output_;
}

const elf_obj_extras &elf_obj_tdata::extras() const {
  static const elf_obj_extras none;
  return extras_ ? *extras_ : none;
}

elf_obj_extras &elf_obj_tdata::extras() {
  if (!extras_) extras_ = std::make_unique<elf_obj_extras>();
  return *extras_;
}

const elf_rare_headers &elf_obj_tdata::rare_headers() const {
  static const elf_rare_headers none;
  return rare_headers_ ? *rare_headers_ : none;
}

elf_rare_headers &elf_obj_tdata::rare_headers() {
  if (!rare_headers_) rare_headers_ = std::make_unique<elf_rare_headers>();
  return *rare_headers_;
}

bool quv_elf_make_generic_object(quv *file) {
  file->tdata = std::make_unique<elf_obj_tdata>();
  return true;
}

bool quv_elf_mkcorefile(quv *file) { return quv_elf_make_generic_object(file); }

bool _quv_elf_set_arch_mach(quv *file, quv_architecture arch, unsigned long machine) {
  const quv_architecture own = elf_backend(file).arch;
  if (arch != own && arch != quv_arch_unknown && own != quv_arch_unknown) return false;
  return quv_default_set_arch_mach(file, arch, machine);
}
