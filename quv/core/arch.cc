/*
 * Keeps the MIPS machine descriptors in one linked chain, built at compile time, and answers
 * lookups by number or by name by walking it from the default machine. The table of machines is
 * turned into descriptors that point to one another, and `quv_mips_arch` is put in front of them.
 * The unknown descriptor stands outside the chain: no search returns it, and it serves as the
 * fallback when setting a file's architecture fails. Each descriptor carries its own functions for
 * matching names and for judging compatibility, and the public functions call through those.
 */
#include "quv/core/arch.h"

#include <array>

#include "pallum/text.h"
#include "quv/core/target.h"

namespace {

struct mips_machine {
  int bits;
  unsigned long mach;
  const char *name;
};

// Row order is the order of searching and of `quv_arch_list`. A new machine needs only a row here,
// with a number other than 0, because `describe` marks machine 0 as the family's default.
constexpr mips_machine mips_machines[] = {
    {32, quv_mach_mips3000, "mips:3000"},
    {32, quv_mach_mips3900, "mips:3900"},
    {64, quv_mach_mips4000, "mips:4000"},
    {64, quv_mach_mips4010, "mips:4010"},
    {64, quv_mach_mips4100, "mips:4100"},
    {64, quv_mach_mips4111, "mips:4111"},
    {64, quv_mach_mips4120, "mips:4120"},
    {64, quv_mach_mips4300, "mips:4300"},
    {64, quv_mach_mips4400, "mips:4400"},
    {64, quv_mach_mips4600, "mips:4600"},
    {64, quv_mach_mips4650, "mips:4650"},
    {64, quv_mach_mips5000, "mips:5000"},
    {64, quv_mach_mips5400, "mips:5400"},
    {64, quv_mach_mips5500, "mips:5500"},
    {32, quv_mach_mips6000, "mips:6000"},
    {64, quv_mach_mips7000, "mips:7000"},
    {64, quv_mach_mips8000, "mips:8000"},
    {64, quv_mach_mips9000, "mips:9000"},
    {64, quv_mach_mips10000, "mips:10000"},
    {64, quv_mach_mips12000, "mips:12000"},
    {64, quv_mach_mips14000, "mips:14000"},
    {64, quv_mach_mips16000, "mips:16000"},
    {64, quv_mach_mips16, "mips:16"},
    {64, quv_mach_mips5, "mips:mips5"},
    {32, quv_mach_mipsisa32, "mips:isa32"},
    {32, quv_mach_mipsisa32r2, "mips:isa32r2"},
    {64, quv_mach_mipsisa64, "mips:isa64"},
    {64, quv_mach_mipsisa64r2, "mips:isa64r2"},
    {64, quv_mach_mips_sb1, "mips:sb1"},
    {64, quv_mach_mips_loongson_2e, "mips:loongson_2e"},
    {64, quv_mach_mips_loongson_2f, "mips:loongson_2f"},
    {64, quv_mach_mips_octeon, "mips:octeon"},
    {64, quv_mach_mips_xlr, "mips:xlr"},
};

/// Whether two machines can be mixed is decided later, when their files' flags are merged.
const quv_arch_info *mips_compatible(const quv_arch_info *first, const quv_arch_info *second) {
  // The first descriptor wins whatever the machines or word sizes, so the order of arguments
  // matters: mips:3000 with mips:4000 gives mips:3000, though one is 32-bit and the other 64-bit.
  return first->arch == second->arch ? first : nullptr;
}

constexpr quv_arch_info describe(const mips_machine &machine, const quv_arch_info *next) {
  return {.bits_per_word = machine.bits,
          .bits_per_address = machine.bits,
          .bits_per_byte = 8,
          .arch = quv_arch_mips,
          .mach = machine.mach,
          .arch_name = "mips",
          .printable_name = machine.name,
          .section_align_power = 3,
          .the_default = machine.mach == 0,
          .compatible = mips_compatible,
          .scan = quv_default_scan,
          .next = next};
}

// The links point into this same object, so it must stay where it was built; the pointers in a
// copy would still lead to the original's elements.
struct mips_descriptor_chain {
  constexpr mips_descriptor_chain() {
    for (size_t i = 0; i < links.size(); ++i) {
      // The address of the next element is taken before that element is filled, which is fine
      // because only its place matters. The last element gets null, which ends every walk.
      links[i] = describe(mips_machines[i], i + 1 < links.size() ? &links[i + 1] : nullptr);
    }
  }
  std::array<quv_arch_info, std::size(mips_machines)> links = {};
};

constexpr mips_descriptor_chain mips_descriptors;

// The first descriptor accepted wins, and the default machine is tried before the rest. Null means
// that none was accepted.
template <class Predicate>
const quv_arch_info *find_descriptor(Predicate accept) {
  const quv_arch_info *info = &quv_mips_arch;
  while (info != nullptr && !accept(info)) info = info->next;
  return info;
}

/// "mips4000" for "mips:4000"; and the family's name, with or without a colon, before a
/// printable name that has none.
bool matches_joined_name(const quv_arch_info *info, std::string_view name) {
  const std::string_view printable = info->printable_name;
  const size_t colon = printable.find(':');
  if (colon != std::string_view::npos) {
    // Only the first colon is dropped, so "mips:mips5" is matched by "mipsmips5" and not by
    // "mips5".
    return equal_ignoring_case(name,
                               concat(printable.substr(0, colon), printable.substr(colon + 1)));
  }
  return equal_ignoring_case(name, concat(info->arch_name, printable)) ||
         equal_ignoring_case(name, concat(info->arch_name, ":", printable));
}

/// Any leading part of the family's name, then nothing or one of the two machine numbers that
/// old command lines give bare.
bool matches_legacy_name(const quv_arch_info *info, std::string_view name) {
  for (const char *family = info->arch_name; *family != '\0' && consume(name, *family);) ++family;
  consume(name, ':');
  // Nothing is left of an empty name, or of a mere beginning such as "mi", and these denote the
  // default machine.
  if (name.empty()) return info->the_default;
  const std::optional<uint64_t> number = consume_number(name);
  // A name with no number fails the first comparisons, as an empty optional equals no value.
  // "mips4000" and plain "4000" both leave 4000, which only the descriptor of that machine
  // accepts; 4010 is refused here and needs its printable or joined name.
  return (number == quv_mach_mips3000 || number == quv_mach_mips4000) &&
         info->arch == quv_arch_mips && number == info->mach;
}

}  // namespace

// Machine 0 makes this the default. The `extern` declaration in the header gives it external
// linkage, which a constexpr variable would otherwise lack, and lets `find_descriptor` use it
// above.
constexpr quv_arch_info quv_mips_arch = describe({32, 0, "mips"}, &mips_descriptors.links[0]);

constexpr quv_arch_info quv_default_arch_struct = {.bits_per_word = 32,
                                                   .bits_per_address = 32,
                                                   .bits_per_byte = 8,
                                                   .arch = quv_arch_unknown,
                                                   .mach = 0,
                                                   .arch_name = "unknown",
                                                   .printable_name = "unknown",
                                                   .section_align_power = 2,
                                                   .the_default = true,
                                                   .compatible = quv_default_compatible,
                                                   .scan = quv_default_scan,
                                                   .next = nullptr};

const quv_arch_info *quv_lookup_arch(quv_architecture arch, unsigned long machine) {
  return find_descriptor([&](const quv_arch_info *info) {
    // Machine 0 asks for the default of the family, while any other number must match exactly.
    return info->arch == arch && (info->mach == machine || (machine == 0 && info->the_default));
  });
}

const char *quv_printable_arch_mach(quv_architecture arch, unsigned long machine) {
  const quv_arch_info *info = quv_lookup_arch(arch, machine);
  // Callers get a printable string even when the lookup fails, never null.
  return info != nullptr ? info->printable_name : "UNKNOWN!";
}

unsigned quv_arch_mach_octets_per_byte(quv_architecture arch, unsigned long machine) {
  const quv_arch_info *info = quv_lookup_arch(arch, machine);
  return info != nullptr ? info->bits_per_byte / 8 : 1;
}

bool quv_default_set_arch_mach(quv *file, quv_architecture arch, unsigned long machine) {
  const quv_arch_info *info = quv_lookup_arch(arch, machine);
  // A failed lookup still leaves the file with a valid descriptor, which the inline accessors need
  // because they dereference it unchecked.
  file->arch_info = info != nullptr ? info : &quv_default_arch_struct;
  return info != nullptr || quv_fail(quv_error_bad_value);
}

const quv_arch_info *quv_scan_arch(std::string_view name) {
  return find_descriptor([&](const quv_arch_info *info) { return info->scan(info, name); });
}

std::vector<const char *> quv_arch_list() {
  std::vector<const char *> names;
  for (const quv_arch_info *info = &quv_mips_arch; info != nullptr; info = info->next) {
    names.push_back(info->printable_name);
  }
  return names;
}

const quv_arch_info *quv_arch_get_compatible(const quv *first, const quv *second,
                                             bool accept_unknowns) {
  // The first file of unknown architecture settles the answer, without a look at the other. When
  // it passes, the result is its own unknown descriptor, not that of the file whose architecture
  // is known.
  for (const quv *file : {first, second}) {
    if (file != nullptr && quv_get_arch(file) == quv_arch_unknown) {
      const bool is_raw = std::string_view(quv_get_target(file)) == "binary";
      // `||` binds tighter than `?:`, so either condition is enough to return the descriptor.
      return accept_unknowns || is_raw ? file->arch_info : nullptr;
    }
  }
  // The loop skips null handles, but here both must be present. The rule applied is that of the
  // first file's descriptor.
  return first->arch_info->compatible(first->arch_info, second->arch_info);
}

const quv_arch_info *quv_default_compatible(const quv_arch_info *first,
                                            const quv_arch_info *second) {
  // Unlike the MIPS rule, this one also asks for equal word sizes. The higher machine number is
  // then taken as the one that can hold both, and a tie gives the first.
  if (first->arch != second->arch || first->bits_per_word != second->bits_per_word) return nullptr;
  return second->mach > first->mach ? second : first;
}

bool quv_default_scan(const quv_arch_info *info, std::string_view name) {
  // The bare family name is accepted for the default only, since all machines of a family share
  // it.
  return (info->the_default && equal_ignoring_case(name, info->arch_name)) ||
         equal_ignoring_case(name, info->printable_name) || matches_joined_name(info, name) ||
         matches_legacy_name(info, name);
}
