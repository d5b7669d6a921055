#include "quv/elf/object.h"

#include "quv/elf/strtab.h"

elf_obj_tdata::elf_obj_tdata() = default;
elf_obj_tdata::~elf_obj_tdata() = default;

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
