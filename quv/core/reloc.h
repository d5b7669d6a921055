// Relocations, and the generic ways of applying them.
//
// A relocation points at a static "howto" record of its target, which describes the field to be
// patched. Section contents are always passed as spans, and a field that does not lie wholly
// inside them is out of range.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "pallum/function_ref.h"
#include "quv/core/symbol.h"

/// The target-independent names by which a kind of relocation is asked for.
enum quv_reloc_code_real : int {
  _dummy_first_quv_reloc_code_real,
#define QUV_RELOC_CODE(name) name,
#include "quv/core/reloc_codes.def"
#undef QUV_RELOC_CODE
  QUV_RELOC_UNUSED,
};

enum quv_reloc_status {
  quv_reloc_ok,
  quv_reloc_overflow,
  quv_reloc_outofrange,
  quv_reloc_continue,  ///< From a special function: let the generic code do the rest.
  quv_reloc_notsupported,
  quv_reloc_other,
  quv_reloc_undefined,
  quv_reloc_dangerous,  ///< Comes with a message.
};

enum complain_overflow {
  complain_overflow_dont,
  complain_overflow_bitfield,  ///< Fits as either a signed or an unsigned number.
  complain_overflow_signed,
  complain_overflow_unsigned,
};

/// Some or all of a section's bytes: `bytes[0]` is the byte at section offset `start`. The
/// assembler relocates one fragment at a time; everyone else passes the whole section.
struct quv_reloc_data {
  quv_reloc_data(std::span<quv_byte> bytes = {}, quv_vma start = 0) : bytes(bytes), start(start) {}

  /// The `size` bytes at section offset `address`, or null when they are not all here.
  quv_byte *field(quv_vma address, size_t size) const {
    const quv_vma offset = address - start;
    if (address < start || offset > bytes.size() || size > bytes.size() - offset) return nullptr;
    return bytes.data() + offset;
  }

  std::span<quv_byte> bytes;
  quv_vma start;
};

/// A target's own handling of one relocation. `output` is null in a final link.
using quv_reloc_function = quv_reloc_status (*)(quv *file, arelent *reloc, quv_symbol *symbol,
                                                quv_reloc_data data, quv_section *input_section,
                                                quv *output, const char **error_message);

struct reloc_howto_struct {
  unsigned type = 0;  ///< The format's relocation number.
  unsigned rightshift = 0;
  /// 0: one byte, 1: two, 2: four, 3: none, 4: eight, 8: sixteen; -1, -2: as 1, 2 but negated.
  int size = 0;
  unsigned bitsize = 0;
  bool pc_relative = false;
  unsigned bitpos = 0;
  complain_overflow complain_on_overflow = complain_overflow_dont;
  quv_reloc_function special_function = nullptr;
  const char *name = nullptr;
  bool partial_inplace = false;  ///< The addend is kept in the section's contents.
  quv_vma src_mask = 0;          ///< The bits of the field that hold the stored addend.
  quv_vma dst_mask = 0;          ///< The bits of the field that receive the result.
  bool pcrel_offset = false;     ///< The place's own offset is still to be subtracted.
};

struct arelent {
  quv_symbol **sym_ptr_ptr = nullptr;
  quv_size_type address = 0;  ///< The field's offset in its section.
  quv_vma addend = 0;
  const reloc_howto_struct *howto = nullptr;
};

/// The plain 32-bit relocation, and the one that replaces those against discarded sections.
extern const reloc_howto_struct quv_howto_32;
extern const reloc_howto_struct none_howto;

/// The bytes in the howto's field, or nothing for a size code that cannot be patched.
constexpr std::optional<unsigned> quv_patchable_size(const reloc_howto_struct *howto) {
  switch (howto->size) {
  case 0: return 1;
  case 1:
  case -1: return 2;
  case 2:
  case -2: return 4;
  case 3: return 0;
  case 4: return 8;
  default: return std::nullopt;
  }
}

/// Stops on a howto whose size code has no size: the howto tables are broken.
[[noreturn]] void _quv_unsized_howto(const reloc_howto_struct *howto);

/// The number of bytes that the howto patches. Every relocation applied asks, so it is inline.
inline unsigned quv_get_reloc_size(const reloc_howto_struct *howto) {
  constexpr int sixteen_byte_code = 8;
  if (howto->size == sixteen_byte_code) return 16;
  const std::optional<unsigned> size = quv_patchable_size(howto);
  if (!size) _quv_unsized_howto(howto);
  return *size;
}

/// Whether the whole field at `address` lies inside the section.
bool quv_reloc_offset_in_range(const reloc_howto_struct *howto, const quv_section *section,
                               quv_vma address);

quv_reloc_status quv_check_overflow(complain_overflow rule, unsigned bitsize, unsigned rightshift,
                                    unsigned address_bits, quv_vma value);

/// Applies a relocation to the contents of `input_section`: finally when `output` is null, else
/// for a relocatable link, which also adjusts `reloc`. An overflowing value is still stored.
quv_reloc_status quv_perform_relocation(quv *file, arelent *reloc, std::span<quv_byte> data,
                                        quv_section *input_section, quv *output,
                                        const char **error_message);

/// The assembler's form: `data` holds the section's bytes from offset `data_start_offset`.
quv_reloc_status quv_install_relocation(quv *file, arelent *reloc, std::span<quv_byte> data,
                                        quv_vma data_start_offset, quv_section *input_section,
                                        const char **error_message);

/// Adds a final value into the field at `location`, which the caller has checked to be in range.
quv_reloc_status _quv_relocate_contents(const reloc_howto_struct *howto, const quv *file,
                                        quv_vma value, quv_byte *location);

quv_reloc_status _quv_final_link_relocate(const reloc_howto_struct *howto, const quv *input,
                                          const quv_section *input_section,
                                          std::span<quv_byte> contents, quv_vma address,
                                          quv_vma value, quv_vma addend);

/// Clears the bits that the howto would patch at `location`, which the caller has checked.
void _quv_clear_contents(const reloc_howto_struct *howto, const quv *file, quv_byte *location);

/// Null for a value that is no code.
const char *quv_get_reloc_code_name(quv_reloc_code_real code);

/// The relocations of a section of an object, read against `symbols`.
std::optional<quv_reloc_list> quv_canonicalize_reloc(quv *file, quv_section *section,
                                                     quv_symbol_table symbols);

/// Sets the relocations of a section being written. The list is copied into the handle's pool.
void quv_set_reloc(quv *file, quv_section *section, std::span<arelent *const> relocations);

/// Reads the input section of an indirect link order into `data` and relocates it, by the method
/// of the input's own target.
bool quv_get_relocated_section_contents(quv *output, quv_link_info &info, quv_link_order &order,
                                        std::span<quv_byte> data, bool relocatable,
                                        quv_symbol_table symbols);

using quv_reloc_applier = function_ref<quv_reloc_status(arelent *, const char **error_message)>;

/// The frame of that operation: reads the section into `data`, has each relocation applied and
/// tells the linker of those that went wrong.
bool quv_read_and_relocate(quv_link_info &info, quv_section *section, std::span<quv_byte> data,
                           bool relocatable, quv_symbol_table symbols, quv_reloc_applier apply);
