/*
 * Puts format-neutral calls in front of state that mostly lives in ELF data. The calls on a handle
 * check that it is ELF before touching that data, and otherwise return a fallback value, fail or
 * do nothing. The page size calls start from a target name instead and work on back end data, not
 * on one handle. Addresses are printed by one formatter, whose width comes from the handle and
 * whose result goes to a string or a stream.
 */
#include "quv/core/queries.h"

#include <cstdlib>

#include "pallum/hex.h"
#include "quv/core/arch.h"
#include "quv/elf/elf.h"

namespace {

/// The ELF data of an object, or null for any other handle.
elf_obj_tdata *elf_object_data(const quv *file) {
  // The null test comes first because the later ones need a handle. An ELF handle whose format is
  // not `quv_object` also gives null.
  return file != nullptr && file->format == quv_object && quv_is_elf(file) ? elf_tdata(file)
                                                                           : nullptr;
}

using page_size_field = quv_vma elf_backend_data::*;

quv_vma get_page_size(const char *name, page_size_field field) {
  const quv_target *target = quv_find_target(name, nullptr);
  if (target == nullptr || target->flavour != quv_target_elf_flavour) return 0;
  return elf_backend(target).*field;
}

// The walk ends at null or on coming back to `first`, so a pair of targets naming each other is
// visited once each. A target that is not ELF is skipped without ending the walk.
void set_page_size(const char *name, page_size_field field, quv_vma size) {
  const quv_target *first = quv_find_target(name, nullptr);
  for (const quv_target *target = first; target != nullptr;) {
    if (target->flavour == quv_target_elf_flavour) elf_backend(target).*field = size;
    target = target->alternative_target != first ? target->alternative_target : nullptr;
  }
}

// Enough for 64 bits at four bits a digit; no room is kept for a NUL.
constexpr size_t max_vma_digits = 16;

// The view points into the caller's `buffer`, so it must not outlive it.
std::string_view format_vma(const quv *file, quv_vma value, char (&buffer)[max_vma_digits]) {
  const size_t digits = quv_vma_digits(file);
  // Filled from the last digit back, with leading zeros: 0x1234 in 8 digits gives 00001234. Bits
  // above the width are dropped, so 0x100001234 gives the same.
  for (size_t i = digits; i-- > 0; value >>= 4) buffer[i] = hex_digit(value);
  return {buffer, digits};
}

}  // namespace

bool quv_set_file_flags(quv *file, flagword flags) {
  if (file->format != quv_object) return quv_fail(quv_error_wrong_format);
  if (quv_read_p(file)) return quv_fail(quv_error_invalid_operation);
  file->flags = flags;
  // Any bit outside the target's mask fails: with a mask of 0x5, flags of 0x6 leave 0x2.
  return (flags & ~file->xvec->object_flags) == 0 || quv_fail(quv_error_invalid_operation);
}

int quv_get_arch_size(const quv *file) { return quv_is_elf(file) ? elf_sizes(file).arch_size : -1; }

int quv_get_sign_extend_vma(const quv *file) {
  if (quv_is_elf(file)) return elf_backend(file).sign_extend_vma;
  quv_set_error(quv_error_wrong_format);
  return -1;
}

unsigned quv_get_gp_size(const quv *file) {
  const elf_obj_tdata *data = elf_object_data(file);
  return data != nullptr ? data->gp_size : 0;
}

void quv_set_gp_size(quv *file, unsigned size) {
  if (elf_obj_tdata *data = elf_object_data(file)) data->gp_size = size;
}

quv_vma _quv_get_gp_value(const quv *file) {
  const elf_obj_tdata *data = elf_object_data(file);
  return data != nullptr ? data->gp : 0;
}

void _quv_set_gp_value(quv *file, quv_vma value) {
  // Unlike the getter, which gives 0 for null, this treats null as a caller's error.
  if (file == nullptr) _quv_abort();
  if (elf_obj_tdata *data = elf_object_data(file)) data->gp = value;
}

bool quv_alt_mach_code(quv *file, int alternative) {
  if (!elf_has_tdata(file) || alternative < 0 || alternative > 2) return false;
  const elf_backend_data &backend = elf_backend(file);
  const int codes[] = {backend.elf_machine_code, backend.elf_machine_alt1,
                       backend.elf_machine_alt2};
  // `EM_NONE` marks an alternative the back end does not have; the main code is accepted whatever
  // it is.
  if (alternative != 0 && codes[alternative] == EM_NONE) return false;
  elf_header(file).e_machine = codes[alternative];
  return true;
}

quv_vma quv_emul_get_maxpagesize(const char *target) {
  return get_page_size(target, &elf_backend_data::maxpagesize);
}

quv_vma quv_emul_get_commonpagesize(const char *target) {
  return get_page_size(target, &elf_backend_data::commonpagesize);
}

void quv_emul_set_maxpagesize(const char *target, quv_vma size) {
  set_page_size(target, &elf_backend_data::maxpagesize, size);
}

void quv_emul_set_commonpagesize(const char *target, quv_vma size) {
  set_page_size(target, &elf_backend_data::commonpagesize, size);
}

void quv_record_phdr(quv *file, unsigned long type, bool flags_valid, flagword flags, bool at_valid,
                     quv_vma at, bool includes_filehdr, bool includes_phdrs,
                     std::span<quv_section *const> sections) {
  if (!elf_has_tdata(file)) return;
  // The section pointers are copied, so the caller's span need only last for the call. Repeated
  // calls append in order.
  elf_tdata(file)->output().segment_map.push_back({.p_type = static_cast<uint32_t>(type),
                                                   .p_flags = flags,
                                                   .p_paddr = at,
                                                   .flags_valid = flags_valid,
                                                   .paddr_valid = at_valid,
                                                   .has_file_header = includes_filehdr,
                                                   .has_program_headers = includes_phdrs,
                                                   .sections = {sections.begin(), sections.end()}});
}

int quv_vma_digits(const quv *file) {
  // For ELF the file's class decides, not the architecture's address width.
  const int bits = quv_is_elf(file) ? quv_get_arch_size(file) : quv_arch_bits_per_address(file);
  return bits <= 32 ? 8 : 16;
}

std::string quv_sprintf_vma(const quv *file, quv_vma value) {
  char buffer[max_vma_digits];
  return std::string(format_vma(file, value, buffer));
}

void quv_fprintf_vma(const quv *file, FILE *stream, quv_vma value) {
  char buffer[max_vma_digits];
  // The text has no NUL, so it is written by its length.
  const std::string_view text = format_vma(file, value, buffer);
  std::fwrite(text.data(), 1, text.size(), stream);
}

quv_vma quv_scan_vma(const char *text, const char **end, int base) {
  char *rest;
  const quv_vma value = std::strtoull(text, &rest, base);
  // Where no number is found, `strtoull` gives 0 and `*end` equals `text`.
  if (end != nullptr) *end = rest;
  return value;
}

const char *quv_section_group_name(const quv_section *section) {
  // The section that describes a group is not a member of it, so it gives null.
  if (!elf_has_tdata(section->owner) || (section->flags & SEC_GROUP) != 0) return nullptr;
  const elf_section_data *data = elf_data(section);
  return data != nullptr && elf_rare_data(*data).next_in_group != nullptr
             ? elf_rare_data(*data).group_name
             : nullptr;
}
