// Frags: the pieces in which a section's bytes are collected.
//
// A frag is a run of bytes that are known, followed by at most one variable part whose size only
// relaxation can settle: an alignment, a late .space, a branch that may need a longer form. Labels
// and fixups refer to a frag and an offset, so nothing needs patching when addresses move.
// A frag's bytes never move and start out as zeros, so pointers into them can be kept.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct as_symbol;
struct frchain;
struct listing_entry;

enum frag_type : uint8_t {
  FT_DUMMY,       ///< not closed yet, or a placeholder outside every chain
  FT_FILL,        ///< `fr_var_offset` copies of a pattern of `fr_var_size` bytes
  FT_ALIGN,       ///< the pattern up to a multiple of 2^`fr_var_offset`, if within `fr_subtype`
  FT_ALIGN_CODE,  ///< the same with the target's nops
  FT_ALIGN_TEST,
  FT_ORG,          ///< the pattern up to `fr_var_symbol` + `fr_var_offset`
  FT_MACHINE = 7,  ///< an instruction that the back end relaxes
  FT_SPACE,        ///< `fr_var_symbol` bytes of the pattern
  FT_LEB128,       ///< `fr_var_symbol` as a LEB128 number, signed if `fr_subtype` is set
  FT_CFA,          ///< the operand of a call-frame advance
  FT_DWARF_LINE,   ///< an advance in a line-number program
};

struct frag {
  uint64_t fr_address = 0;       ///< within the section; zero until relaxation
  uint64_t fr_last_address = 0;  ///< after the previous sweep of relaxation
  uint8_t *fr_bytes = nullptr;   ///< the fixed part, then the bytes reserved for the variable part
  int64_t fr_fixed_size = 0;     ///< of a closed frag; before relaxation see `frag_shrink`
  int64_t fr_var_size = 0;
  int64_t fr_var_offset = 0;
  as_symbol *fr_var_symbol = nullptr;
  uint8_t *fr_opcode = nullptr;  ///< the opcode that the variable part belongs to
  frag *fr_next = nullptr;
  listing_entry *fr_listing_line = nullptr;

  /// The first of the preceding frags from which only plain fills lead here, and the distance from
  /// it. Frags with the same anchor are a known distance apart.
  frag *fr_anchor = nullptr;
  uint64_t fr_anchor_distance = 0;

  const char *fr_file = nullptr;  ///< where the frag was started, or became variable
  unsigned fr_line = 0;
  uint32_t fr_subtype = 0;
  frag_type fr_type = FT_DUMMY;
  bool fr_relax_marker = false;  ///< flipped whenever a pass of relaxation visits the frag
};

/// The frag of absolute, undefined and expression symbols.
inline frag zero_address_frag{.fr_type = FT_FILL};

/// The frag being filled.
inline frag *frag_now = &zero_address_frag;

/// The size of a frag of type FT_FILL.
inline uint64_t frag_fill_size(const frag *fill) {
  return fill->fr_fixed_size + static_cast<uint64_t>(fill->fr_var_offset) * fill->fr_var_size;
}

/// Gives a new subsection its first frag.
void frag_begin_chain(frchain &chain);

/// The offset of the next byte in `frag_now`; in the absolute section, the location counter.
uint64_t frag_now_fix();
/// How many bytes can be added without starting another frag.
size_t frag_room();
/// Makes sure that `size` more bytes fit in `frag_now`, starting another frag if need be.
void frag_grow(size_t size);
/// Appends `size` zero bytes to the fixed part and returns them.
uint8_t *frag_more(size_t size);
void frag_append(std::span<const uint8_t> bytes);
void frag_append_1_char(uint8_t byte);

/// Closes `frag_now`, whose type must be set and whose last `reserved` bytes belong to its variable
/// part, and starts the next frag.
void frag_new(size_t reserved);
/// Takes away a frag's variable part.
void frag_wane(frag *fragment);
/// Closes `frag_now` without a variable part and starts the next frag.
void frag_close();
/// Removes `size` bytes from the end of the fixed part of a closed frag while the source is still
/// being read. Changing `fr_fixed_size` directly would leave later label differences wrong.
void frag_shrink(frag *fragment, int64_t size);

/// Ends `frag_now` with a variable part of at most `reserved` bytes, and returns those bytes.
uint8_t *frag_var(frag_type type, size_t reserved, int64_t var_size, uint32_t subtype,
                  as_symbol *symbol, int64_t offset, uint8_t *opcode);
/// The same when the caller has already appended the `reserved` bytes.
uint8_t *frag_variant(frag_type type, size_t reserved, int64_t var_size, uint32_t subtype,
                      as_symbol *symbol, int64_t offset, uint8_t *opcode);

/// Pad to a multiple of 2^`power`, unless that takes more than `max_skip` bytes (zero: no limit).
void frag_align(int power, uint8_t fill, int max_skip);
void frag_align_pattern(int power, std::span<const uint8_t> pattern, int max_skip);
void frag_align_code(int power, int max_skip);
/// The number of bytes that such an alignment adds at `address`.
uint64_t alignment_padding(uint64_t address, int power, uint32_t max_skip);

/// The distance from the start of `from` to the start of `to`, if relaxation cannot change it.
/// Only for use before relaxation.
std::optional<int64_t> frag_offset_fixed_p(const frag *from, const frag *to);
