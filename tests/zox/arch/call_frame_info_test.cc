// Decoding call-frame sections and running their instructions to a row of rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dwarf.h"
#include "zox/frame/call_frame_info.h"

namespace {

/// Builds a section entry by entry, big-endian.
struct section_builder {
  // Positions in this vector are section offsets; entry() returns them, and FDEs use them to name
  // their CIE.
  std::vector<uint8_t> bytes;

  void u8(uint8_t v) { bytes.push_back(v); }
  // Takes the highest byte first, and push_back() keeps the low 8 bits of each shifted value:
  // 0x01020304 becomes 01 02 03 04.
  void u32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(v >> shift);
  }
  // Seven bits at a time, lowest first, with 0x80 on each byte but the last: 300 becomes ac 02.
  // The test stands at the end of the loop so that zero still yields one byte.
  void uleb(uint64_t v) {
    do {
      uint8_t byte = v & 0x7f;
      v >>= 7;
      bytes.push_back(byte | (v ? 0x80 : 0));
    } while (v);
  }
  void sleb(int64_t v) {
    bool more = true;
    while (more) {
      uint8_t byte = v & 0x7f;
      v >>= 7;
      // Ends only when the remaining bits are plain sign extension of bit 0x40 in this byte. So -4
      // is the single byte 7c, but 64 needs c0 00, since 40 alone would read back as -64.
      more = !((v == 0 && !(byte & 0x40)) || (v == -1 && (byte & 0x40)));
      bytes.push_back(byte | (more ? 0x80 : 0));
    }
  }
  void text(const char *s) {
    while (*s) bytes.push_back(*s++);
    bytes.push_back(0);
  }
  /// Appends an entry whose body `fill` writes after the length; returns its offset.
  template <typename Fill>
  size_t entry(Fill fill) {
    size_t start = bytes.size();
    // Holds the place of the length, which is known only after `fill` has run.
    u32(0);
    fill();
    // The length does not count its own four bytes: an entry of 20 bytes says 16. It is patched by
    // index because the vector may have moved while the body was added.
    uint32_t length = bytes.size() - start - 4;
    for (int i = 0; i < 4; ++i) bytes[start + i] = length >> (24 - 8 * i);
    return start;
  }
};

/// A MIPS-like CIE: code factor 4, data factor -4, return address in column 31, CFA = $29.
size_t add_cie(section_builder &s, bool eh_frame, const char *augmentation = "",
               std::vector<uint8_t> extra = {}) {
  return s.entry([&] {
    // This word is what marks the entry as a CIE, and the two kinds of section use different
    // values for it.
    s.u32(eh_frame ? 0 : 0xffffffff);
    s.u8(1);
    s.text(augmentation);
    s.uleb(4);
    s.sleb(-4);
    s.u8(31);
    // These follow the return column directly. They are augmentation data if the augmentation
    // string calls for it, and otherwise the first instructions of the CIE's program.
    for (uint8_t b : extra) s.u8(b);
    s.u8(DW_CFA_def_cfa);
    s.uleb(29);
    s.uleb(0);
  });
}

size_t add_fde(section_builder &s, size_t cie, uint32_t start, uint32_t range,
               std::vector<uint8_t> program, bool eh_frame = false) {
  return s.entry([&] {
    // In .eh_frame the CIE is named by the distance back from this very field, in .debug_frame by
    // its offset in the section. With a 16-byte CIE at 0, the field is at 20, so .eh_frame stores
    // 20 and .debug_frame stores 0.
    if (eh_frame)
      s.u32(s.bytes.size() - cie);
    else
      s.u32(cie);
    s.u32(start);
    s.u32(range);
    for (uint8_t b : program) s.u8(b);
  });
}

cfi_section section_of(const section_builder &s, bool eh_frame) {
  cfi_section section;
  // The span only views the builder's bytes, so the builder must outlive the section and must not
  // grow after this call.
  section.contents = byte_span(s.bytes.data(), s.bytes.size());
  section.eh_frame = eh_frame;
  section.order = byte_order::big;
  section.addr_size = 4;
  section.sign_extend_vma = false;
  return section;
}

/// The usual prologue: addiu sp,-32 then sw ra,28(sp); sw s8,24(sp).
const std::vector<uint8_t> prologue_program = {DW_CFA_advance_loc | 1,
                                               DW_CFA_def_cfa_offset,
                                               32,
                                               DW_CFA_advance_loc | 1,
                                               DW_CFA_offset | 31,
                                               1,
                                               DW_CFA_offset | 30,
                                               2};

cfi_row run(const cfi_fde &fde, CORE_ADDR pc, std::vector<std::string> *complaints = nullptr) {
  cfi_program_context context;
  context.code_alignment_factor = fde.cie->code_alignment_factor;
  context.data_alignment_factor = fde.cie->data_alignment_factor;
  context.complain = [complaints](const std::string &text) {
    if (complaints) complaints->push_back(text);
  };
  cfi_row row;
  // The CIE's program runs first, with no initial row to fall back on, and returns the location
  // from which the FDE's program goes on.
  CORE_ADDR location = execute_cfa_program(context, fde.cie->initial_instructions,
                                           fde.initial_location, pc, row, nullptr);
  // A copy, because `row` keeps changing while DW_CFA_restore in the FDE's program needs the rules
  // as the CIE left them.
  cfi_row initial = row;
  execute_cfa_program(context, fde.instructions, location, pc, row, &initial);
  return row;
}

TEST(call_frame_info, rows_follow_the_prologue_up_to_and_including_the_pc) {
  section_builder s;
  size_t cie = add_cie(s, false);
  add_fde(s, cie, 0x1000, 0x40, prologue_program);
  cfi_table table;
  table.add_section(section_of(s, false), {});
  table.finish();
  const cfi_fde *fde = table.find(0x1010);
  ASSERT_NE(fde, nullptr);
  // The range is half open: 0x1000 + 0x40 is the first address outside it.
  EXPECT_EQ(table.find(0x1040), nullptr);

  cfi_row at_entry = run(*fde, 0x1000);
  EXPECT_EQ(at_entry.cfa_how, CFA_REG_OFFSET);
  EXPECT_EQ(at_entry.cfa_reg, 29u);
  EXPECT_EQ(at_entry.cfa_offset, 0);

  // The row that starts exactly at the pc applies.
  cfi_row after_adjust = run(*fde, 0x1004);
  EXPECT_EQ(after_adjust.cfa_offset, 32);
  // The columns may not reach as far as 31 until a rule is set there, so a missing column counts
  // as unspecified.
  EXPECT_TRUE(after_adjust.columns.size() <= 31 || after_adjust.columns[31].how == CFI_UNSPECIFIED);

  cfi_row body = run(*fde, 0x1020);
  ASSERT_GE(body.columns.size(), 32u);
  EXPECT_EQ(body.columns[31].how, CFI_SAVED_OFFSET);
  // Operands are scaled by the data factor: 1 * -4 here and 2 * -4 for column 30. With the CFA at
  // sp + 32 these are the slots at sp + 28 and sp + 24.
  EXPECT_EQ(body.columns[31].offset, -4);
  EXPECT_EQ(body.columns[30].offset, -8);
}

TEST(call_frame_info, register_rules_and_states) {
  section_builder s;
  size_t cie = add_cie(s, false);
  // The rules for 2, 16 and 17 are set before the state is remembered and those for 18 and 19
  // after it, so the restore at 0x2008 must undo only the last two.
  std::vector<uint8_t> program = {DW_CFA_undefined,
                                  2,
                                  DW_CFA_same_value,
                                  16,
                                  DW_CFA_register,
                                  17,
                                  3,
                                  DW_CFA_remember_state,
                                  DW_CFA_offset | 18,
                                  5,
                                  DW_CFA_val_offset,
                                  19,
                                  2,
                                  DW_CFA_advance_loc | 2,
                                  DW_CFA_restore_state,
                                  DW_CFA_restore | 29};
  add_fde(s, cie, 0x2000, 0x20, program);
  cfi_table table;
  table.add_section(section_of(s, false), {});
  table.finish();
  const cfi_fde *fde = table.find(0x2000);
  ASSERT_NE(fde, nullptr);

  std::vector<std::string> complaints;
  // Stops short of the advance to 0x2008, so the remembered state has not been restored yet. The
  // offsets are 5 * -4 = -20 and 2 * -4 = -8.
  cfi_row before = run(*fde, 0x2004, &complaints);
  EXPECT_EQ(before.columns[2].how, CFI_UNDEFINED);
  EXPECT_EQ(before.columns[16].how, CFI_SAME_VALUE);
  EXPECT_EQ(before.columns[17].how, CFI_SAVED_REG);
  EXPECT_EQ(before.columns[17].offset, 3);
  EXPECT_EQ(before.columns[18].how, CFI_SAVED_OFFSET);
  EXPECT_EQ(before.columns[18].offset, -20);
  EXPECT_EQ(before.columns[19].how, CFI_SAVED_VAL_OFFSET);
  EXPECT_EQ(before.columns[19].offset, -8);

  // Both runs add to the same list, but only this one gets as far as DW_CFA_restore, which is why
  // one complaint is expected in total.
  cfi_row after = run(*fde, 0x2008, &complaints);
  EXPECT_EQ(after.columns[18].how, CFI_UNSPECIFIED);
  EXPECT_EQ(after.columns[17].how, CFI_SAVED_REG);
  // Restoring a register the CIE says nothing of is reported.
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_NE(complaints[0].find("DW_CFA_restore unspecified"), std::string::npos);
}

TEST(call_frame_info, restore_state_without_remember_complains) {
  section_builder s;
  size_t cie = add_cie(s, false);
  // The instruction after the unmatched restore shows that the program goes on: the offset must
  // still become 16.
  add_fde(s, cie, 0x3000, 0x10, {DW_CFA_restore_state, DW_CFA_def_cfa_offset, 16});
  cfi_table table;
  table.add_section(section_of(s, false), {});
  table.finish();
  std::vector<std::string> complaints;
  cfi_row row = run(*table.find(0x3000), 0x3000, &complaints);
  EXPECT_EQ(row.cfa_offset, 16);
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_EQ(complaints[0], "bad CFI data; mismatched DW_CFA_restore_state at 0x3000");
}

TEST(call_frame_info, damaged_instructions_are_errors_not_crashes) {
  section_builder s;
  size_t cie = add_cie(s, false);
  std::vector<std::vector<uint8_t>> programs = {
      {0x17},                                                     // an opcode with no meaning
      {DW_CFA_offset_extended, 0xff, 0xff, 0xff, 0xff, 0x0f, 1},  // a column past any register
      {DW_CFA_expression, 1, 50, 0},   // an expression longer than the program
      {DW_CFA_offset_extended, 0x80},  // a number cut off
  };
  size_t first = s.bytes.size();
  (void)first;
  uint32_t start = 0x4000;
  // Each program gets its own 16 bytes of address space, so that a lookup by pc picks out exactly
  // one of them.
  for (auto &program : programs) {
    add_fde(s, cie, start, 0x10, program);
    start += 0x10;
  }
  cfi_table table;
  table.add_section(section_of(s, false), {});
  table.finish();
  for (uint32_t pc = 0x4000; pc < start; pc += 0x10) {
    const cfi_fde *fde = table.find(pc);
    ASSERT_NE(fde, nullptr);
    // The table takes these FDEs without trouble; the error comes only when their instructions are
    // run.
    EXPECT_ANY_THROW(run(*fde, pc + 8)) << std::hex << pc;
  }
  // A restore in the CIE's own program is damaged data too.
  section_builder t;
  // Written out by hand because add_cie() would append a valid CFA rule. run() gives the CIE's
  // program no initial row, so its DW_CFA_restore has nothing to restore from.
  size_t bad_cie = t.entry([&] {
    t.u32(0xffffffff);
    t.u8(1);
    t.text("");
    t.uleb(1);
    t.sleb(-4);
    t.u8(31);
    t.u8(DW_CFA_restore | 3);
  });
  add_fde(t, bad_cie, 0x5000, 0x10, {});
  cfi_table other;
  other.add_section(section_of(t, false), {});
  other.finish();
  EXPECT_ANY_THROW(run(*other.find(0x5000), 0x5004));
}

TEST(call_frame_info, eh_frame_with_pc_relative_pointers) {
  section_builder s;
  // zR with 0x1b: pc-relative signed 4-byte pointers.
  size_t cie = add_cie(s, true, "zR", {1, 0x1b});
  size_t field = 0;
  s.entry([&] {
    s.u32(s.bytes.size() - cie);
    // A pc-relative pointer counts from the address of the field that holds it, so its offset is
    // kept. The CIE takes 20 bytes here, which puts the field at 28 and the code at 0x10000 + 0x1c
    // + 0x100 = 0x1011c.
    field = s.bytes.size();
    // The FDE's code starts 0x100 bytes after this field, with the section at 0x10000.
    s.u32(0x100);
    // A plain length: only the start address is relative to the field.
    s.u32(0x20);
    // The "z" in the augmentation gives every FDE a length for its augmentation data, here none.
    s.uleb(0);
  });
  cfi_section section = section_of(s, true);
  // Has to be set before add_section(), since the pointers are resolved against it.
  section.address = 0x10000;
  cfi_table table;
  table.add_section(section, {});
  table.finish();
  ASSERT_EQ(table.fdes().size(), 1u);
  EXPECT_EQ(table.fdes()[0]->initial_location, 0x10000u + field + 0x100);
  EXPECT_EQ(table.fdes()[0]->address_range, 0x20u);
}

TEST(call_frame_info, zero_terminators_and_debug_frame_precedence) {
  section_builder debug;
  size_t cie = add_cie(debug, false);
  debug.u32(0);  // A terminator in the middle: skipped.
  add_fde(debug, cie, 0x6000, 0x10, {DW_CFA_def_cfa_offset, 8});
  // A stray FDE at 0 that overlaps real code is dropped.
  add_fde(debug, cie, 0, 0x7000, {});
  section_builder eh;
  size_t eh_cie = add_cie(eh, true);
  add_fde(eh, eh_cie, 0x6000, 0x10, {DW_CFA_def_cfa_offset, 16}, true);
  cfi_table table;
  // The .eh_frame section is added first, so the .debug_frame entry for the same range must win by
  // its kind and not by coming first.
  table.add_section(section_of(eh, true), {});
  table.add_section(section_of(debug, false), {});
  table.finish();
  ASSERT_EQ(table.fdes().size(), 1u);
  EXPECT_FALSE(table.fdes()[0]->eh_frame);
  // The two entries differ only in this offset, 8 in .debug_frame and 16 in .eh_frame, so it shows
  // whose instructions were kept.
  EXPECT_EQ(run(*table.fdes()[0], 0x6000).cfa_offset, 8);
  EXPECT_EQ(table.find(0x10), nullptr);
}

TEST(call_frame_info, damaged_entries_are_skipped_with_complaints) {
  // One damaged section: how to build it, the exact complaint it must cause and how many FDEs must
  // still come out of it.
  struct damage {
    const char *what;
    std::function<void(section_builder &)> build;
    std::string complaint;
    size_t fdes;
  };
  std::vector<damage> cases = {
      {"version 4",
       [](section_builder &s) {
         s.entry([&] {
           s.u32(0xffffffff);
           s.u8(4);
           s.text("");
         });
       },
       "", 0},
      {"CIE pointer past the end", [](section_builder &s) { add_fde(s, 0x10000, 0x1000, 4, {}); },
       "", 0},
      {"FDE whose CIE pointer names itself",
       [](section_builder &s) { add_fde(s, 0, 0x1000, 4, {}); }, "", 0},
      {"padding after an odd-sized entry",
       [](section_builder &s) {
         size_t cie = add_cie(s, false, "", {DW_CFA_nop});
         ASSERT_EQ(s.bytes.size(), 17u);
         // Brings the offset from 17 to 20. Read as a length at 17, the padding and the next
         // entry's first byte give 0x0000ff00, far past the end, so the FDE is found only by
         // moving on to a multiple of 4.
         for (uint8_t pad : {0x00, 0x00, 0xff}) s.u8(pad);
         add_fde(s, cie, 0x1000, 4, {});
       },
       "align 4 workaround apparently succeeded", 1},
      {"length past the end",
       [](section_builder &s) {
         // The entry claims 0x100 bytes, but only the four of the next word follow.
         s.u32(0x100);
         s.u32(0xffffffff);
       },
       "", 0},
  };
  for (const damage &c : cases) {
    section_builder s;
    c.build(s);
    std::vector<std::string> complaints;
    cfi_table table;
    table.add_section(section_of(s, false),
                      [&](const std::string &text) { complaints.push_back(text); });
    table.finish();
    // Fatal, because the next check reads complaints[0].
    ASSERT_EQ(complaints.size(), 1u) << c.what;
    EXPECT_EQ(complaints[0], c.complaint) << c.what;
    EXPECT_EQ(table.fdes().size(), c.fdes) << c.what;
  }
}

TEST(call_frame_info, a_cie_after_its_fde_is_accepted) {
  section_builder s;
  // The FDE names a CIE at offset 20: its own 20 bytes come first.
  add_fde(s, 20, 0x7000, 0x10, {DW_CFA_def_cfa_offset, 4, DW_CFA_nop, DW_CFA_nop});
  // Three words after the length and four bytes of program make 20; the two DW_CFA_nop are there
  // to fill it up, so that the CIE lands on the offset the FDE already names.
  ASSERT_EQ(s.bytes.size(), 20u);
  add_cie(s, false);
  cfi_table table;
  table.add_section(section_of(s, false), {});
  table.finish();
  ASSERT_EQ(table.fdes().size(), 1u);
  EXPECT_EQ(run(*table.fdes()[0], 0x7000).cfa_offset, 4);
}

}  // namespace
