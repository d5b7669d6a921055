// The vectors for ELF files of machines that have no back end. Such files can be listed and
// dumped, but their relocations mean nothing, so only files without any can be linked.

#include "quv/core/intl.h"
#include "quv/elf/vector.h"

namespace {

// Builds four ELF targets, one for each pairing of 32 or 64 bits with big or little endian. Each
// starts as the common ELF vector and has its step of adding symbols to a link replaced by one
// that first looks for relocations. The two byte orders of a size share one backend record.
constexpr reloc_howto_struct unknown_howto = {.name = "UNKNOWN"};

// Ignores the record and succeeds for any type, so reading relocations does not fail here; refusal
// waits until the link.
bool elf_generic_info_to_howto(quv *, arelent &reloc, const elf_internal_rela &) {
  reloc.howto = &unknown_howto;
  return true;
}

bool elf_generic_link_add_symbols(quv *input, quv_link_info &info) {
  bool has_relocations = false;
  // Runs to the end rather than stopping at the first hit, so each section with relocations gets
  // its own message before the input is refused.
  for (const quv_section *section : quv_sections(input)) {
    if (!(section->flags & SEC_RELOC)) continue;
    _quv_error_handler(_("%B: Relocations in generic ELF (EM: %d)"), input,
                       elf_header(input).e_machine);
    has_relocations = true;
  }
  return has_relocations ? quv_fail(quv_error_wrong_format) : quv_elf_link_add_symbols(input, info);
}

// Keeps the address of `sizes`, which must therefore outlive the backend.
constexpr elf_backend_data generic_backend(const elf_size_info &sizes) {
  return {.info_to_howto = elf_generic_info_to_howto,
          .info_to_howto_rel = elf_generic_info_to_howto,
          .size_info = &sizes};
}

constinit elf_backend_data elf32_bed = generic_backend(_quv_elf32_size_info);
constinit elf_backend_data elf64_bed = generic_backend(_quv_elf64_size_info);

constexpr quv_target generic_vector(const char *name, quv_endian order, elf_backend_data &backend,
                                    const quv_target &other_order) {
  quv_target vector = elf_vector(name, order, backend, other_order);
  vector._quv_link_add_symbols = elf_generic_link_add_symbols;
  return vector;
}

}  // namespace

// Each pair refers to one another, so `other_order` may only be bound or have its address taken
// while building: reading its fields would not be constant initialization, which constinit
// demands.
constinit const quv_target quv_elf32_big_generic_vec =
    generic_vector("elf32-big", QUV_ENDIAN_BIG, elf32_bed, quv_elf32_little_generic_vec);
constinit const quv_target quv_elf32_little_generic_vec =
    generic_vector("elf32-little", QUV_ENDIAN_LITTLE, elf32_bed, quv_elf32_big_generic_vec);
constinit const quv_target quv_elf64_big_generic_vec =
    generic_vector("elf64-big", QUV_ENDIAN_BIG, elf64_bed, quv_elf64_little_generic_vec);
constinit const quv_target quv_elf64_little_generic_vec =
    generic_vector("elf64-little", QUV_ENDIAN_LITTLE, elf64_bed, quv_elf64_big_generic_vec);
