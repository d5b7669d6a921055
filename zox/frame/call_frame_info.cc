// Decoding call-frame entries and running their instructions.

#include "zox/frame/call_frame_info.h"

#include <algorithm>
#include <map>

#include "formats/dwarf.h"
#include "pallum/byte_reader.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/number_text.h"
#include "zox/readers/dwarf/expression_machine.h"

namespace {

/// Decodes the entries of one section; CIEs are known by their offset in it.
class section_decoder {
public:
  // The decoder keeps references to all four arguments, so they must outlive it. Entries go
  // straight into the caller's storage, while the offset map is the decoder's own, so CIE offsets
  // from two sections never mix.
  section_decoder(const cfi_section &section, std::vector<std::unique_ptr<cfi_cie>> &cies,
                  std::deque<cfi_fde> &fdes, const std::function<ULONGEST(ULONGEST, bool)> &adjust)
      : section_(section), cie_storage_(cies), fde_storage_(fdes), adjust_(adjust) {}

  /// The offset of the next entry, or nothing when this one is damaged.
  std::optional<uint64_t> decode(uint64_t start) { return decode_entry(start, false); }

private:
  enum class entry_kind { any, cie_only };

  std::optional<uint64_t> decode_entry(uint64_t start, bool want_cie);
  std::optional<uint64_t> decode_cie(byte_reader &in, uint64_t start, uint64_t end);
  std::optional<uint64_t> decode_fde(byte_reader &in, uint64_t cie_offset, uint64_t end);

  const cfi_section &section_;
  std::vector<std::unique_ptr<cfi_cie>> &cie_storage_;
  std::deque<cfi_fde> &fde_storage_;
  const std::function<ULONGEST(ULONGEST, bool)> &adjust_;
  // Plain pointers into the CIE storage, which owns the objects. An entry here means that CIE has
  // been fully decoded.
  std::map<uint64_t, const cfi_cie *> cies_;
};

// Reads the length and id that begin each entry, then hands the rest to the CIE or FDE decoder.
// The result is the offset just past the entry, whichever kind it was. With want_cie set, anything
// but a CIE is refused.
std::optional<uint64_t> section_decoder::decode_entry(uint64_t start, bool want_cie) {
  byte_span bytes = section_.contents;
  byte_reader in(bytes, section_.order, start);
  uint64_t length = in.u32();
  bool dwarf64 = false;
  // This value is the DWARF escape announcing that a 64-bit length follows; the id field is then 8
  // bytes wide too.
  if (length == 0xffffffff) {
    length = in.u64();
    dwarf64 = true;
  }
  if (in.overran()) return std::nullopt;
  uint64_t after_length = in.position();
  // Comparing with the bytes left, instead of adding first, keeps a huge 64-bit length from
  // wrapping round.
  if (length > bytes.size() - after_length) return std::nullopt;
  uint64_t end = after_length + length;
  // A zero length is an entry with no body, so scanning resumes right after the length field. It
  // can't serve as the CIE an FDE asks for.
  if (length == 0) return want_cie ? std::nullopt : std::optional(end);
  uint64_t id_position = in.position();
  uint64_t cie_id = dwarf64 ? in.u64() : in.u32();
  if (in.overran() || in.position() > end) return std::nullopt;
  uint64_t expected = section_.eh_frame ? 0 : dwarf64 ? DW64_CIE_ID : DW_CIE_ID;
  if (cie_id == expected) {
    // An earlier FDE may already have pulled this CIE in. Decoding it again would store a
    // duplicate and repoint the map.
    if (cies_.count(start)) return end;
    return decode_cie(in, start, end);
  }
  // What names a CIE must be one: an FDE is never followed to another FDE.
  if (want_cie) return std::nullopt;
  // In ".eh_frame" the id is the distance back from the id field itself. With the field at 0x1c
  // and an id of 0x1c, the position is 0x20 after reading, and 0x20 - 0x1c - 4 gives offset 0. A
  // distance that is too large wraps to a huge offset, which the next check rejects.
  uint64_t cie_offset = section_.eh_frame ? in.position() - cie_id - (dwarf64 ? 8 : 4) : cie_id;
  (void)id_position;
  if (cie_offset >= bytes.size()) return std::nullopt;
  return decode_fde(in, cie_offset, end);
}

std::optional<uint64_t> section_decoder::decode_cie(byte_reader &in, uint64_t start, uint64_t end) {
  auto cie = std::make_unique<cfi_cie>();
  cie->cie_pointer = start;
  cie->encoding = DW_EH_PE_absptr;
  cie->addr_size = section_.addr_size;
  cie->section = &section_;
  cie->version = in.u8();
  if (cie->version != 1 && cie->version != 3) return std::nullopt;
  std::string_view augmentation = in.c_string();
  if (in.overran()) return std::nullopt;
  cie->augmentation = augmentation;
  // Only the local view is emptied, so no letters are parsed; the CIE keeps the full string.
  if (augmentation.starts_with("armcc")) augmentation = "";
  if (augmentation.starts_with("eh")) {
    // This old augmentation puts one address-sized word ahead of the alignment factors.
    in.skip(cie->addr_size);
    augmentation.remove_prefix(2);
  }
  cie->code_alignment_factor = in.uleb128();
  cie->data_alignment_factor = in.sleb128();
  // Version 1 stores the return-address column as a single byte, later versions as a ULEB128.
  ULONGEST ra = cie->version == 1 ? in.u8() : in.uleb128();
  cie->return_address_register = adjust_ ? adjust_(ra, section_.eh_frame) : ra;
  if (in.overran() || in.position() > end) return std::nullopt;
  std::optional<uint64_t> instructions_start;
  if (augmentation.starts_with("z")) {
    uint64_t data_length = in.uleb128();
    if (in.overran() || in.position() > end || data_length > end - in.position())
      return std::nullopt;
    // Remembers where the augmentation data ends, so that a letter not known here can be passed
    // over.
    instructions_start = in.position() + data_length;
    cie->saw_z = true;
    augmentation.remove_prefix(1);
  }
  for (; !augmentation.empty(); augmentation.remove_prefix(1)) {
    char letter = augmentation.front();
    if (letter == 'L') {
      in.skip(1);
    } else if (letter == 'R') {
      cie->encoding = in.u8();
    } else if (letter == 'P') {
      // The personality pointer is read just to move past it. The indirect bit is cleared because
      // read_encoded_value throws on it, and it doesn't alter the pointer's size.
      uint8_t personality = in.u8() & ~DW_EH_PE_indirect;
      read_encoded_value(section_, personality, cie->addr_size, in, 0);
    } else if (letter == 'S') {
      cie->signal_frame = true;
    } else {
      // The size of an unknown letter's data can't be told, so the letters after it are dropped
      // too. With "z" the reader jumps to the instructions; without it, they are taken to start at
      // the current position.
      if (instructions_start) in.seek(*instructions_start);
      break;
    }
  }
  if (in.overran() || in.position() > end) return std::nullopt;
  cie->initial_instructions = section_.contents.subspan(in.position(), end - in.position());
  // The raw pointer is taken before ownership moves on the next line. It stays valid because the
  // object itself lives on the heap.
  cies_[start] = cie.get();
  cie_storage_.push_back(std::move(cie));
  return end;
}

std::optional<uint64_t> section_decoder::decode_fde(byte_reader &in, uint64_t cie_offset,
                                                    uint64_t end) {
  auto known = cies_.find(cie_offset);
  if (known == cies_.end()) {
    // In ".debug_frame" the CIE may come later in the section.
    if (!decode_entry(cie_offset, true)) return std::nullopt;
    known = cies_.find(cie_offset);
    if (known == cies_.end()) return std::nullopt;
  }
  const cfi_cie *cie = known->second;
  cfi_fde fde;
  fde.cie = cie;
  fde.eh_frame = section_.eh_frame;
  fde.initial_location = read_encoded_value(section_, cie->encoding, cie->addr_size, in, 0);
  // The range is a length, not an address, so only the format bits are kept and no base is added.
  // For encoding 0x1b (pc-relative, signed 4 bytes) the mask leaves 0x0b, signed 4 bytes.
  fde.address_range =
      read_encoded_value(section_, cie->encoding & DW_EH_PE_FORMAT_MASK, cie->addr_size, in, 0);
  if (cie->saw_z) {
    uint64_t data_length = in.uleb128();
    // The position may already lie past the end; the minimum keeps the subtraction from wrapping
    // to a huge allowance.
    if (in.overran() || data_length > end - std::min<uint64_t>(in.position(), end))
      return std::nullopt;
    in.skip(data_length);
  }
  if (in.overran() || in.position() > end) return std::nullopt;
  fde.instructions = section_.contents.subspan(in.position(), end - in.position());
  // An FDE with an empty range covers no address, so it is left out, but the entry still counts as
  // decoded.
  if (fde.address_range != 0) fde_storage_.push_back(fde);
  return end;
}

}  // namespace

// Computes a base from the application bits, reads a number in the format bits, and returns their
// sum. It does not test for running off the end: callers check the reader's overrun flag
// afterwards.
CORE_ADDR read_encoded_value(const cfi_section &section, uint8_t encoding, int addr_size,
                             byte_reader &in, CORE_ADDR func_base) {
  if (encoding & DW_EH_PE_indirect) error(_("Unsupported encoding: DW_EH_PE_indirect"));
  CORE_ADDR base;
  switch (encoding & DW_EH_PE_APPLICATION_MASK) {
  case DW_EH_PE_absptr: base = 0; break;
  // The position is taken before the value is read, so the base is the address of the pointer
  // field itself. With the section at 0x4000, the field at 0x20 and a stored -0x1020, the result
  // is 0x3000.
  case DW_EH_PE_pcrel: base = section.address + in.position(); break;
  case DW_EH_PE_textrel: base = section.text_base; break;
  case DW_EH_PE_datarel: base = section.data_base; break;
  case DW_EH_PE_funcrel: base = func_base; break;
  case DW_EH_PE_aligned: {
    base = 0;
    uint64_t position = in.position();
    // Rounds up to a multiple of the address size, counted from the start of the reader's bytes:
    // position 13 with 8-byte addresses becomes 16, so 3 bytes are skipped.
    uint64_t aligned = (position + addr_size - 1) / addr_size * addr_size;
    in.skip(aligned - position);
    break;
  }
  default: error(_("Invalid or unsupported encoding"));
  }
  // No size in the encoding means a native address, so the width is filled in from the address
  // size before the format is examined.
  if ((encoding & DW_EH_PE_SIZE_MASK) == 0) {
    switch (addr_size) {
    case 2: encoding |= DW_EH_PE_udata2; break;
    case 4: encoding |= DW_EH_PE_udata4; break;
    case 8: encoding |= DW_EH_PE_udata8; break;
    default: error(_("Unsupported address size"));
    }
    // Turns the unsigned format into its signed twin, so a 4-byte 0x80001000 is sign-extended when
    // widened.
    if (section.sign_extend_vma) encoding |= DW_EH_PE_signed;
  }
  CORE_ADDR value;
  switch (encoding & DW_EH_PE_FORMAT_MASK) {
  case DW_EH_PE_uleb128: value = in.uleb128(); break;
  case DW_EH_PE_udata2: value = in.u16(); break;
  case DW_EH_PE_udata4: value = in.u32(); break;
  case DW_EH_PE_udata8: value = in.u64(); break;
  case DW_EH_PE_sleb128: value = in.sleb128(); break;
  case DW_EH_PE_sdata2: value = in.s16(); break;
  case DW_EH_PE_sdata4: value = in.s32(); break;
  case DW_EH_PE_sdata8: value = in.s64(); break;
  default: error(_("Invalid or unsupported encoding"));
  }
  return base + value;
}

void cfi_table::add_section(const cfi_section &section,
                            const std::function<void(const std::string &)> &complain) {
  // CIEs keep a pointer to their section, so the copy gets its own heap allocation; growth of the
  // vector then moves only the owning pointers.
  sections_.push_back(std::make_unique<cfi_section>(section));
  const cfi_section &kept = *sections_.back();
  // Return-address columns are renumbered during decoding, so adjust_regnum must be set before
  // sections are added.
  section_decoder decoder(kept, cie_storage_, fde_storage_, adjust_regnum);
  uint64_t size = kept.contents.size();
  uint64_t start = 0;
  while (start < size) {
    std::optional<uint64_t> next;
    try {
      next = decoder.decode(start);
    } catch (const zox_error &) {
      next = std::nullopt;  // A pointer in an encoding that cannot be read.
    }
    if (next) {
      start = *next;
      continue;
    }
    // Some producers pad entries to 4 or 8 bytes.
    bool recovered = false;
    // Retries at the next multiple of 4, then of 8. From offset 10 it tries 12 and, if that fails,
    // 16. An offset already aligned to 8 gets no retry.
    for (uint64_t alignment : {4, 8}) {
      if (start % alignment == 0) continue;
      uint64_t retry = (start + alignment - 1) / alignment * alignment;
      try {
        next = retry < size ? decoder.decode(retry) : std::nullopt;
      } catch (const zox_error &) {
        next = std::nullopt;
      }
      if (next) {
        complain("align " + std::to_string(alignment) + " workaround apparently succeeded");
        start = *next;
        recovered = true;
        break;
      }
      start = retry;
    }
    if (!recovered) {
      // Without a readable entry there is no length to find the next one by, so the rest of the
      // section is given up. Entries decoded so far stay in the table.
      complain("");
      break;
    }
  }
}

// Rebuilds the lookup list from the stored FDEs. FDEs added later are not found until this runs
// again. The pointers hold because a deque doesn't move its elements when it grows at the end.
void cfi_table::finish() {
  std::vector<cfi_fde *> sorted;
  sorted.reserve(fde_storage_.size());
  for (cfi_fde &fde : fde_storage_) sorted.push_back(&fde);
  std::stable_sort(sorted.begin(), sorted.end(), [](const cfi_fde *a, const cfi_fde *b) {
    if (a->initial_location != b->initial_location)
      return a->initial_location < b->initial_location;
    if (a->address_range != b->address_range && !a->eh_frame && !b->eh_frame) return false;
    // At equal starts ".debug_frame" sorts first, so the duplicate check below keeps its FDE over
    // the ".eh_frame" one. Otherwise the stable sort preserves the order of decoding.
    return !a->eh_frame && b->eh_frame;
  });
  const cfi_fde *reference = nullptr;
  for (const cfi_fde *fde : sorted)
    if (fde->initial_location != 0) {
      reference = fde;
      break;
    }
  fdes_.clear();
  fdes_.reserve(sorted.size());
  for (const cfi_fde *fde : sorted) {
    // An FDE at address 0 is dropped when its range runs past the first non-zero start. With that
    // start at 0x1000, a range of 0x2000 is dropped and a range of 0x800 is kept.
    if (fde->initial_location == 0 && reference != nullptr &&
        reference->initial_location < fde->initial_location + fde->address_range)
      continue;
    if (!fdes_.empty() && fdes_.back()->initial_location == fde->initial_location) continue;
    fdes_.push_back(fde);
  }
}

const cfi_fde *cfi_table::find(CORE_ADDR pc) const {
  if (fdes_.empty() || pc < fdes_.front()->initial_location) return nullptr;
  // Finds the first FDE starting after pc; the one before it is the only candidate. The check
  // above ensures that there is one before. Given 0x1000 with range 0x40 and 0x1100 with range
  // 0x20, pc 0x1050 selects the first, fails its range test and yields null.
  auto after =
      std::upper_bound(fdes_.begin(), fdes_.end(), pc, [](CORE_ADDR addr, const cfi_fde *fde) {
        return addr < fde->initial_location;
      });
  const cfi_fde *candidate = *(after - 1);
  if (pc < candidate->initial_location + candidate->address_range) return candidate;
  return nullptr;
}

// The instructions.

namespace {

// Grows the row on demand, with new columns unspecified. The limit stops a corrupt register number
// from forcing a huge allocation. The returned reference lasts only until a later call enlarges
// the row.
cfi_rule &column(cfi_row &row, ULONGEST regnum) {
  if (regnum >= max_cfi_columns)
    error(_("Corrupt call-frame information: register column %s is out of range"),
          std::to_string(regnum).c_str());
  if (regnum >= row.columns.size()) row.columns.resize(regnum + 1);
  return row.columns[regnum];
}

}  // namespace

CORE_ADDR execute_cfa_program(const cfi_program_context &context, byte_span instructions,
                              CORE_ADDR location, CORE_ADDR pc, cfi_row &row,
                              const cfi_row *initial) {
  byte_reader in(instructions, context.order);
  // Saved rows live for one run, so instructions of an FDE can't restore a state remembered by its
  // CIE.
  std::vector<cfi_row> remembered;
  auto adjust = [&](ULONGEST regnum) {
    return context.adjust_regnum ? context.adjust_regnum(regnum, context.eh_frame) : regnum;
  };
  auto uleb = [&] { return read_uleb128(in); };
  auto sleb = [&] { return read_sleb128(in); };
  auto expression = [&](ULONGEST length) {
    // The length comes from the data, so it is checked before the bytes are taken. Expressions are
    // only recorded here, not evaluated.
    if (length > in.remaining()) error(_("Corrupt call-frame information: expression too long"));
    return in.bytes(length);
  };
  auto restore = [&](ULONGEST regnum) {
    if (initial == nullptr) error(_("Corrupt call-frame information: DW_CFA_restore in a CIE"));
    regnum = adjust(regnum);
    cfi_rule &rule = column(row, regnum);
    // A register the CIE's row never reached goes back to the unspecified default. That is
    // reported, but execution goes on.
    rule = regnum < initial->columns.size() ? initial->columns[regnum] : cfi_rule{};
    if (rule.how == CFI_UNSPECIFIED && context.complain)
      context.complain("incomplete CFI data; DW_CFA_restore unspecified\nregister " +
                       (context.column_name ? context.column_name(regnum) : std::string()) + " (#" +
                       std::to_string(regnum) + ") at " + std::string(hex_string(location)));
  };
  // Stops once the location passes pc, because later instructions describe later code. From 0x100,
  // an advance of 3 with factor 4 gives 0x10c: the run ends there for pc 0x108 but continues for
  // pc 0x10c.
  while (!in.at_end() && location <= pc) {
    uint8_t insn = in.u8();
    uint8_t operand = insn & DW_CFA_OPERAND_MASK;
    // The top two bits select three compact opcodes that carry their operand in the low six bits.
    // Everything else falls through to the second switch, which looks at the whole byte.
    switch (insn & DW_CFA_OPCODE_MASK) {
    case DW_CFA_advance_loc: location += operand * context.code_alignment_factor; continue;
    case DW_CFA_offset: {
      ULONGEST value = uleb();
      cfi_rule &rule = column(row, adjust(operand));
      // Offsets are stored divided by the data alignment factor: 2 with a factor of -8 means 16
      // bytes below the CFA.
      rule = {CFI_SAVED_OFFSET, LONGEST(value) * context.data_alignment_factor, {}};
      continue;
    }
    case DW_CFA_restore: restore(operand); continue;
    default: break;
    }
    switch (insn) {
    case DW_CFA_nop: break;
    case DW_CFA_set_loc: {
      if (context.section == nullptr || context.cie == nullptr)
        error(_("Corrupt call-frame information: DW_CFA_set_loc without a CIE"));
      // The new location is absolute, not a step, and uses the CIE's pointer encoding. The text
      // offset turns the file's address into one comparable with pc.
      location = read_encoded_value(*context.section, context.cie->encoding, context.cie->addr_size,
                                    in, context.initial_location) +
                 context.text_offset;
      break;
    }
    case DW_CFA_advance_loc1: location += in.u8() * context.code_alignment_factor; break;
    case DW_CFA_advance_loc2: location += in.u16() * context.code_alignment_factor; break;
    case DW_CFA_advance_loc4: location += in.u32() * context.code_alignment_factor; break;
    case DW_CFA_offset_extended: {
      ULONGEST regnum = adjust(uleb());
      ULONGEST value = uleb();
      column(row, regnum) = {CFI_SAVED_OFFSET, LONGEST(value) * context.data_alignment_factor, {}};
      break;
    }
    case DW_CFA_restore_extended: restore(uleb()); break;
    case DW_CFA_undefined: column(row, adjust(uleb())) = {CFI_UNDEFINED, 0, {}}; break;
    case DW_CFA_same_value: column(row, adjust(uleb())) = {CFI_SAME_VALUE, 0, {}}; break;
    case DW_CFA_register: {
      ULONGEST regnum = adjust(uleb());
      ULONGEST other = adjust(uleb());
      column(row, regnum) = {CFI_SAVED_REG, LONGEST(other), {}};
      break;
    }
    // Copies the whole row, so restoring brings back the CFA rule as well as the register columns.
    case DW_CFA_remember_state: remembered.push_back(row); break;
    case DW_CFA_restore_state:
      if (remembered.empty()) {
        if (context.complain)
          context.complain("bad CFI data; mismatched DW_CFA_restore_state at " +
                           std::string(hex_string(location)));
      } else {
        row = std::move(remembered.back());
        remembered.pop_back();
      }
      break;
    case DW_CFA_def_cfa: {
      row.cfa_reg = uleb();
      ULONGEST offset = uleb();
      // Some data stores this offset divided by the alignment factor, and the context says which
      // reading applies. An offset of 2 with factor -4 gives -8 when factored and 2 when not.
      row.cfa_offset = context.cfa_offsets_factored
                           ? LONGEST(offset) * context.data_alignment_factor
                           : LONGEST(offset);
      row.cfa_how = CFA_REG_OFFSET;
      break;
    }
    case DW_CFA_def_cfa_register:
      // The offset already in the row stays in force; only the register changes.
      row.cfa_reg = adjust(uleb());
      row.cfa_how = CFA_REG_OFFSET;
      break;
    case DW_CFA_def_cfa_offset: {
      ULONGEST offset = uleb();
      row.cfa_offset = context.cfa_offsets_factored
                           ? LONGEST(offset) * context.data_alignment_factor
                           : LONGEST(offset);
      break;
    }
    case DW_CFA_def_cfa_expression: {
      ULONGEST length = uleb();
      row.cfa_expression = expression(length);
      // For an expression this field holds the byte length, not a register, so cfa_how must be
      // checked before it is used.
      row.cfa_reg = length;
      row.cfa_how = CFA_EXP;
      break;
    }
    case DW_CFA_expression: {
      ULONGEST regnum = adjust(uleb());
      ULONGEST length = uleb();
      column(row, regnum) = {CFI_SAVED_EXP, 0, expression(length)};
      break;
    }
    case DW_CFA_offset_extended_sf: {
      ULONGEST regnum = adjust(uleb());
      LONGEST offset = sleb();
      column(row, regnum) = {CFI_SAVED_OFFSET, offset * context.data_alignment_factor, {}};
      break;
    }
    case DW_CFA_def_cfa_sf:
      row.cfa_reg = adjust(uleb());
      row.cfa_offset = sleb() * context.data_alignment_factor;
      row.cfa_how = CFA_REG_OFFSET;
      break;
    case DW_CFA_def_cfa_offset_sf: row.cfa_offset = sleb() * context.data_alignment_factor; break;
    case DW_CFA_val_offset: {
      ULONGEST regnum = uleb();
      ULONGEST offset = uleb();
      // With a "val" rule the register's value is the CFA plus this offset; nothing is loaded from
      // that address.
      column(row,
             regnum) = {CFI_SAVED_VAL_OFFSET, LONGEST(offset) * context.data_alignment_factor, {}};
      break;
    }
    case DW_CFA_val_offset_sf: {
      ULONGEST regnum = uleb();
      LONGEST offset = sleb();
      column(row, regnum) = {CFI_SAVED_VAL_OFFSET, offset * context.data_alignment_factor, {}};
      break;
    }
    case DW_CFA_val_expression: {
      ULONGEST regnum = uleb();
      ULONGEST length = uleb();
      column(row, regnum) = {CFI_SAVED_VAL_EXP, 0, expression(length)};
      break;
    }
    case DW_CFA_GNU_window_save:
      // Registers 8 to 15 are found in 24 to 31, and 16 to 31 lie in memory from the CFA upwards.
      // With 8-byte registers, register 20 is at offset 32.
      for (ULONGEST regnum = 8; regnum < 16; ++regnum)
        column(row, regnum) = {CFI_SAVED_REG, LONGEST(regnum + 16), {}};
      for (ULONGEST regnum = 16; regnum < 32; ++regnum)
        column(row,
               regnum) = {CFI_SAVED_OFFSET, LONGEST((regnum - 16) * context.size_of_register0), {}};
      break;
    // The size isn't used, but its operand must be consumed so that the next opcode is read from
    // the right place.
    case DW_CFA_GNU_args_size: uleb(); break;
    case DW_CFA_GNU_negative_offset_extended: {
      ULONGEST regnum = adjust(uleb());
      ULONGEST offset = uleb();
      // The sign is flipped after scaling: 2 with a factor of -8 gives +16.
      column(row,
             regnum) = {CFI_SAVED_OFFSET, -(LONGEST(offset) * context.data_alignment_factor), {}};
      break;
    }
    // The operand length of an unknown opcode can't be known, so nothing after it could be decoded
    // reliably.
    default: error(_("Unknown CFI encountered."));
    }
    if (in.overran()) error(_("Corrupt call-frame information: truncated instruction"));
  }
  // This may lie beyond pc, when an advance ended the loop, or at or below it, when the
  // instructions ran out.
  return location;
}
