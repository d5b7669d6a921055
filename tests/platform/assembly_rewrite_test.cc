/*
 * Checks the rewrite of the compiler's MIPS assembly into the dialect the assembler takes. Tables
 * of rewrite_case rows feed parameterized tests that compare the whole output text. The three
 * tables differ in how rewrite_assembly is called: with its defaults, with delay slots said to be
 * filled by the compiler, and with moves to and from the floating-point unit said to be delayed as
 * well. The last two tests feed input that cannot be rewritten and check the messages, which carry
 * the line number, counted from 1.
 */
#include "platform/tovic/assembly_rewrite.h"

#include "pallum/text.h"

#include <gtest/gtest.h>

namespace {

// One row of a table. The name also becomes the test's name, with every character but letters and
// digits turned into an underscore, so two names in a table must still differ after that: "a-b"
// and "a b" would both give a_b.
struct rewrite_case {
  const char *name;
  const char *input;
  // The whole output, compared byte for byte. In the row on numbers without gaps, file 3 becomes 1
  // and 7 becomes 2; the second 3 is dropped, and 9 names the same path as 3, so .loc 7 turns into
  // .loc 2 and .loc 9 into .loc 1.
  const char *expected;
};

// Two instructions must lie between a read of HI or LO and a write of them. Labels and directives
// do not count, a branch and its delay slot do: after mfhi and addu, divu gets one nop, placed
// behind the .loc. If the write sits in a delay slot, which holds one instruction, the nop goes
// before the branch. Among the other rows, $f20 becomes 32 + 20 = 52, and the priority 150 becomes
// 00150, while 100000, longer than five digits, stays.
const rewrite_case rewrite_cases[] = {
    {"unknown announcements are dropped",
     "\t.nan\tlegacy\n\t.module\tfp=xx\n\t.set\tnomicromips\n\t.addrsig\n\t.addrsig_sym f\n\t.set\tnomips16\n",
     "\t.set\tnomips16\n"},
    {"a file named by directory and name gets one path",
     "\t.file\t1 \"/src\" \"x.c\"\n\t.loc\t1 4 0\n", "\t.file\t1 \"/src/x.c\"\n\t.loc\t1 4 0\n"},
    {"an absolute name needs no directory", "\t.file\t1 \"/src\" \"/usr/include/a.h\"\n",
     "\t.file\t1 \"/usr/include/a.h\"\n"},
    {"numbers are given once and without gaps",
     "\t.file\t3 \"d\" \"a.c\"\n\t.file\t7 \"d\" \"b.h\"\n\t.file\t3 \"d\" \"a.c\"\n\t.file\t9 \"d\" "
     "\"a.c\"\n\t.loc\t7 2 1 prologue_end\n\t.loc\t9 5 0\n",
     "\t.file\t1 \"d/a.c\"\n\t.file\t2 \"d/b.h\"\n\t.loc\t2 2 1 prologue_end\n\t.loc\t1 5 0\n"},
    {"file 0 and checksums are dropped",
     "\t.file\t0 \"/d\" \"a.c\" md5 0x0123\n\t.file\t1 \"a.c\" md5 0x0123\n",
     "\t.file\t1 \"a.c\"\n"},
    {"a file without a number stays", "\t.file\t\"x.c\"\n", "\t.file\t\"x.c\"\n"},
    {"numeric section types become progbits",
     "\t.section\t.debug_info,\"\",@0x7000001e\n\t.section\t.debug_str,\"MS\",@0x7000001e,1\n",
     "\t.section\t.debug_info,\"\",@progbits\n\t.section\t.debug_str,\"MS\",@progbits,1\n"},
    {"flags beyond awxMSGT go, with the linked section and unique ids",
     "\t.section\t.text.f,\"axoR\",@progbits,g,unique,3\n\t.section\t.x,\"ae\",@unwind\n",
     "\t.section\t.text.f,\"ax\",@progbits\n\t.section\t.x,\"a\",@progbits\n"},
    {"groups keep their name and comdat",
     "\t.section\t.text._Z1fv,\"axG\",@progbits,_Z1fv,comdat\n",
     "\t.section\t.text._Z1fv,\"axG\",@progbits,_Z1fv,comdat\n"},
    {"known types and quoted names stay",
     "\t.section\t\".note.stack\",\"\",@progbits\n\t.section\t.init_array,\"aw\",@init_array\n",
     "\t.section\t\".note.stack\",\"\",@progbits\n\t.section\t.init_array,\"aw\",@init_array\n"},
    {"the priority of a table of constructors or destructors takes five digits",
     "\t.section\t.init_array.150,\"aw\",@init_array\n\t.section\t.fini_array.1000,\"aw\","
     "@fini_array\n\t.section\t.init_array.5,\"aw\",@init_array\n\t.section\t.ctors.65,\"aw\","
     "@progbits\n\t.section\t.dtors.0\n\t.section\t\".init_array.101\",\"awG\",@init_array,g,"
     "comdat\n",
     "\t.section\t.init_array.00150,\"aw\",@init_array\n\t.section\t.fini_array.01000,\"aw\","
     "@fini_array\n\t.section\t.init_array.00005,\"aw\",@init_array\n\t.section\t.ctors.00065,"
     "\"aw\",@progbits\n\t.section\t.dtors.00000\n\t.section\t\".init_array.00101\",\"awG\","
     "@init_array,g,comdat\n"},
    {"other names of the tables stay",
     "\t.section\t.init_array.65535,\"aw\",@init_array\n\t.section\t.fini_array.100000,\"aw\"\n"
     "\t.section\t.init_array.1a,\"aw\"\n\t.section\t.init_array.,\"aw\"\n\t.section\t.ctors,"
     "\"aw\"\n\t.section\t.preinit_array.5,\"aw\"\n\t.section\t.init_array_1,\"aw\"\n",
     "\t.section\t.init_array.65535,\"aw\",@init_array\n\t.section\t.fini_array.100000,\"aw\"\n"
     "\t.section\t.init_array.1a,\"aw\"\n\t.section\t.init_array.,\"aw\"\n\t.section\t.ctors,"
     "\"aw\"\n\t.section\t.preinit_array.5,\"aw\"\n\t.section\t.init_array_1,\"aw\"\n"},
    {"personality pointers are written absolute",
     "\t.cfi_personality 155, DW.ref.personality\n\t.cfi_lsda 27, .Lexception0\n",
     "\t.cfi_personality 0x80, DW.ref.personality\n\t.cfi_lsda 0x0, .Lexception0\n"},
    {"frame registers are numbers",
     "\t.cfi_offset $f20, -8\n\t.cfi_offset $31, -4\n\t.cfi_def_cfa_offset 16\n",
     "\t.cfi_offset 52, -8\n\t.cfi_offset 31, -4\n\t.cfi_def_cfa_offset 16\n"},
    {"unknown frame sections are left out", "\t.cfi_sections .eh_frame, .sframe, .debug_frame\n",
     "\t.cfi_sections\t.eh_frame, .debug_frame\n"},
    {"a multiply right after a read of LO is padded", "\tmflo\t$1\n\tdmult\t$1, $2\n",
     "\tmflo\t$1\n\tnop\n\tnop\n\tdmult\t$1, $2\n"},
    {"one instruction between needs one nop",
     "\t.file\t1 \"x.c\"\n\tmfhi\t$2\n\taddu\t$3, $2, $2\n\t.loc\t1 2 0\n\tdivu\t$zero, $4, $5\n",
     "\t.file\t1 \"x.c\"\n\tmfhi\t$2\n\taddu\t$3, $2, $2\n\t.loc\t1 2 0\n\tnop\n\tdivu\t$zero, $4, $5\n"},
    {"two instructions between are enough",
     "\tmflo\t$2\n\taddu\t$3, $2, $2\n\tsw\t$3, 0($4)\n\tmult\t$5, $6\n",
     "\tmflo\t$2\n\taddu\t$3, $2, $2\n\tsw\t$3, 0($4)\n\tmult\t$5, $6\n"},
    {"a branch and its delay slot count", "\tmflo\t$2\n\tjr\t$ra\n\tnop\n$BB0_1:\n\tmthi\t$4\n",
     "\tmflo\t$2\n\tjr\t$ra\n\tnop\n$BB0_1:\n\tmthi\t$4\n"},
    {"the padding of a delay slot goes before its branch",
     "\tmflo\t$2\n\tbeqz\t$2, $BB0_2\n\tmult\t$4, $5\n",
     "\tmflo\t$2\n\tnop\n\tbeqz\t$2, $BB0_2\n\tmult\t$4, $5\n"},
    {"a line row never falls on a delay slot",
     "\t.file\t1 \"x.c\"\n\tjal\tf\n\t.loc\t1 3 0\n\tnop\n\taddu\t$2, $2, $3\n",
     "\t.file\t1 \"x.c\"\n\tjal\tf\n\tnop\n\t.loc\t1 3 0\n\taddu\t$2, $2, $3\n"},
    {"comments and strings are not read as directives",
     "# .nan legacy\n\t.asciz\t\"#.module\"\nmain:  # @main\n",
     "# .nan legacy\n\t.asciz\t\"#.module\"\nmain:  # @main\n"},
    {"the word for exception handling is a plain word", "\t.ehword\t_ZTIi\n", "\t.4byte\t_ZTIi\n"},
    {"names quoted for their bytes beyond ASCII are written bare",
     "\t.globl\t\"caf\xc3\xa9\"  # @\"caf\\C3\\A9\"\n\"caf\xc3\xa9\":\n"
     "\tlui\t$1, %hi(\"\xc3\xa9t\xc3\xa9\")\n\tjal\t\"caf\xc3\xa9\"\n"
     "\t.size\t\"caf\xc3\xa9\", .Lend-\"caf\xc3\xa9\"\n\t.4byte\t\"caf\xc3\xa9\"+4\n"
     "\t.reloc\t.Ltmp1, R_MIPS_JALR, \"caf\xc3\xa9\"\n",
     "\t.globl\tcaf\xc3\xa9  # @\"caf\\C3\\A9\"\ncaf\xc3\xa9:\n\tlui\t$1, %hi(\xc3\xa9t\xc3\xa9)\n"
     "\tjal\tcaf\xc3\xa9\n\t.size\tcaf\xc3\xa9, .Lend-caf\xc3\xa9\n\t.4byte\tcaf\xc3\xa9+4\n"
     "\t.reloc\t.Ltmp1, R_MIPS_JALR, caf\xc3\xa9\n"},
    {"strings, files and sections keep their quotes",
     "\t.asciz\t\"caf\xc3\xa9\"\n\t.ascii\t\"abc\"\n\t.file\t\"caf\xc3\xa9.c\"\n"
     "\t.section\t\".text.caf\xc3\xa9\",\"ax\",@progbits\n",
     "\t.asciz\t\"caf\xc3\xa9\"\n\t.ascii\t\"abc\"\n\t.file\t\"caf\xc3\xa9.c\"\n"
     "\t.section\t\".text.caf\xc3\xa9\",\"ax\",@progbits\n"},
};

class rewrite_test : public testing::TestWithParam<rewrite_case> {};

TEST_P(rewrite_test, gives_the_assembler_dialect) {
  rewrite_result result = rewrite_assembly(GetParam().input);
  // errors.front() is evaluated only if the check fails, that is, when there is an error to show;
  // on an empty list it would be undefined.
  EXPECT_TRUE(result.errors.empty()) << result.errors.front();
  EXPECT_EQ(result.text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(cases, rewrite_test, testing::ValuesIn(rewrite_cases),
                         [](const testing::TestParamInfo<rewrite_case> &info) {
                           // GoogleTest takes no blanks or punctuation in these names: "file 0 and
                           // checksums are dropped" becomes file_0_and_checksums_are_dropped.
                           std::string name;
                           for (const char *c = info.param.name; *c; ++c)
                             name += isalnum(*c) ? *c : '_';
                           return name;
                         });

// Where the compiler fills its delay slots, a read of HI or LO may lie in any of them.
const rewrite_case filled_slot_cases[] = {
    {"a callee may return with a read in its delay slot",
     "\tjal\tf\n\taddiu\t$4, $zero, 1\n\tmove\t$3, $2\n\tmult\t$2, $3\n",
     "\tjal\tf\n\taddiu\t$4, $zero, 1\n\tmove\t$3, $2\n\tnop\n\tmult\t$2, $3\n"},
    {"a caller may read in the delay slot of its call",
     "\t.ent\tf\nf:\n\tdivu\t$zero, $4, $5\n\tmflo\t$2\n\t.end\tf\n",
     "\t.ent\tf\nf:\n\tnop\n\tnop\n\tdivu\t$zero, $4, $5\n\tmflo\t$2\n\t.end\tf\n"},
    {"a read in a delay slot reaches the branch's target, earlier or later",
     "\t.ent\tf\nf:\n\taddu\t$2, $2, $2\n\taddu\t$2, $2, $2\n$BB0_1:\n\tmult\t$4, $5\n"
     "\tbnez\t$2, $BB0_1\n\tmflo\t$3\n\tbeqz\t$3, $BB0_2\n\tmfhi\t$3\n\taddu\t$3, $3, $3\n"
     "\taddu\t$3, $3, $3\n$BB0_2:\n\tmthi\t$4\n",
     "\t.ent\tf\nf:\n\taddu\t$2, $2, $2\n\taddu\t$2, $2, $2\n$BB0_1:\n\tnop\n\tnop\n"
     "\tmult\t$4, $5\n\tbnez\t$2, $BB0_1\n\tmflo\t$3\n\tbeqz\t$3, $BB0_2\n\tmfhi\t$3\n"
     "\taddu\t$3, $3, $3\n\taddu\t$3, $3, $3\n$BB0_2:\n\tnop\n\tnop\n\tmthi\t$4\n"},
    {"a read before a branch is two instructions from its target",
     "\tmflo\t$2\n\tbnez\t$4, $BB0_2\n\taddu\t$3, $3, $3\n$BB0_2:\n\tmult\t$4, $5\n",
     "\tmflo\t$2\n\tbnez\t$4, $BB0_2\n\taddu\t$3, $3, $3\n$BB0_2:\n\tmult\t$4, $5\n"},
    {"a read in the delay slot of a jump through a table reaches any label",
     "\tjr\t$2\n\tmfhi\t$3\n.Ltmp1:\n\tmove\t$4, $3\n\tmove\t$5, $3\n\tmtlo\t$4\n$BB0_3:\n"
     "\tmtlo\t$4\n",
     "\tjr\t$2\n\tmfhi\t$3\n.Ltmp1:\n\tmove\t$4, $3\n\tmove\t$5, $3\n\tmtlo\t$4\n$BB0_3:\n"
     "\tnop\n\tnop\n\tmtlo\t$4\n"},
};

// A fixture of its own, because a TEST_P runs for the rows of each table bound to its fixture:
// with one shared fixture, each table would run through the other's test body too.
class filled_slot_test : public testing::TestWithParam<rewrite_case> {};

TEST_P(filled_slot_test, keeps_writes_of_hi_and_lo_from_slots_that_read_them) {
  // With filled slots, a caller or callee may read HI or LO in a slot. At f's first instruction
  // the caller may just have read, so a divu there gets two nops; after a call, one move has run
  // before mult, so it gets one. A read in a branch's slot counts at the branch's target too: the
  // mult at $BB0_1 gets two nops for the mflo in the slot of the later bnez. After jr $2 the
  // target may be any label, so the mtlo at $BB0_3 is padded.
  rewrite_result result = rewrite_assembly(GetParam().input, delay_slots::filled);
  EXPECT_TRUE(result.errors.empty()) << result.errors.front();
  EXPECT_EQ(result.text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(filled, filled_slot_test, testing::ValuesIn(filled_slot_cases),
                         [](const testing::TestParamInfo<rewrite_case> &info) {
                           std::string name;
                           for (const char *c = info.param.name; *c; ++c)
                             name += isalnum(*c) ? *c : '_';
                           return name;
                         });

// A move to or from the floating-point unit in the slot of a call, a return or a jump out of the
// function leaves its register unready at the first instruction of code the compiler did not see.
const rewrite_case coprocessor_move_cases[] = {
    {"a return's slot", "\ttrunc.w.d\t$f0, $f12\n\tjr\t$ra\n\tmfc1\t$2, $f0\n",
     "\ttrunc.w.d\t$f0, $f12\n\tmfc1\t$2, $f0\n\tjr\t$ra\n\tnop\n"},
    {"a call's slot, after a block's label",
     "$BB0_2:\n\tjal\tf\n\tdmtc1\t$4, $f12\n\tmove\t$3, $2\n",
     "$BB0_2:\n\tdmtc1\t$4, $f12\n\tjal\tf\n\tnop\n\tmove\t$3, $2\n"},
    {"a jump to another function", "\tj\tg\n\tmtc1\t$zero, $f0\n",
     "\tmtc1\t$zero, $f0\n\tj\tg\n\tnop\n"},
    {"a branch within the function", "\tbnez\t$4, $BB0_2\n\tmtc1\t$5, $f0\n",
     "\tbnez\t$4, $BB0_2\n\tmtc1\t$5, $f0\n"},
    {"a move that names the call's register", "\tjalr\t$25\n\tmfc1\t$25, $f0\n",
     "\tjalr\t$25\n\tmfc1\t$25, $f0\n"},
    {"another instruction", "\tjr\t$ra\n\tmov.s\t$f0, $f13\n", "\tjr\t$ra\n\tmov.s\t$f0, $f13\n"},
    {"a moved call still counts its callee's return",
     "\tjal\tf\n\tmtc1\t$4, $f12\n\tmult\t$2, $3\n",
     "\tmtc1\t$4, $f12\n\tjal\tf\n\tnop\n\tnop\n\tnop\n\tmult\t$2, $3\n"},
};

class coprocessor_move_test : public testing::TestWithParam<rewrite_case> {};

// The move goes in front of the jump and a nop takes the slot. It stays where it is in a branch
// within the function, and where it writes the register the jump reads: in front of jalr $25, mfc1
// $25 would change the call's target. In the last row mult follows the call directly, so behind
// the nop in the slot come two more, for a read of HI or LO in the callee's return slot.
TEST_P(coprocessor_move_test, keeps_moves_out_of_slots_that_leave_the_function) {
  rewrite_result delayed =
      rewrite_assembly(GetParam().input, delay_slots::filled, coprocessor_moves::delayed);
  EXPECT_TRUE(delayed.errors.empty()) << delayed.errors.front();
  EXPECT_EQ(delayed.text, GetParam().expected);
  // Where the moves interlock, every instruction stays where the compiler put it.
  const auto without_nops = [](std::string_view text) {
    const std::string instructions = final_instructions(text);
    std::string kept;
    // A nop comes out of final_instructions with a space at its end, so the comparison is with
    // "nop "; without that space the padding would stay in the text.
    for (std::string_view line : split(instructions, '\n'))
      if (!line.empty() && line != "nop ") kept += concat(line, "\n");
    return kept;
  };
  // Without the third argument the instructions must keep the input's order. Nops are taken out on
  // both sides, since the last row still gets padding before its mult. The result is a temporary
  // that lives to the end of this statement; the lambda returns a string of its own.
  EXPECT_EQ(without_nops(rewrite_assembly(GetParam().input, delay_slots::filled).text),
            without_nops(GetParam().input));
}

INSTANTIATE_TEST_SUITE_P(delayed, coprocessor_move_test, testing::ValuesIn(coprocessor_move_cases),
                         [](const testing::TestParamInfo<rewrite_case> &info) {
                           std::string name;
                           for (const char *c = info.param.name; *c; ++c)
                             name += isalnum(*c) ? *c : '_';
                           return name;
                         });

TEST(rewrite, refuses_what_has_no_counterpart) {
  // One refused directive a line: the rewrite goes on past an error and keeps the messages in
  // input order. .loc 2 fails because no .file has declared the number 2.
  rewrite_result result = rewrite_assembly(
      "\t.loc\t2 1 0\n\t.tprelword\tx\n\t.set\tmicromips\n\t.cfi_val_offset 1, 2\n\t.file\tx\n");
  // Stops here on another count, since the indexes below could run past the end of the list.
  ASSERT_EQ(result.errors.size(), 5u);
  EXPECT_EQ(result.errors[0], "assembly line 1: .loc names a file that was not declared");
  EXPECT_EQ(result.errors[1],
            "assembly line 2: thread-local storage is not supported (.tprelword)");
  EXPECT_EQ(result.errors[2], "assembly line 3: microMIPS code is not supported");
  EXPECT_EQ(result.errors[3],
            "assembly line 4: the assembler has no counterpart of .cfi_val_offset");
  EXPECT_EQ(result.errors[4], "assembly line 5: malformed .file directive");
}

TEST(rewrite, refuses_a_name_that_no_bare_name_spells_once) {
  // A long one, as a C++ name may be, is named whole.
  const std::string long_name = "\"" + std::string(300, 'a') + " b\"";
  // A blank, an escaped quote and a leading digit are among the things that make a name impossible
  // to write bare.
  for (const std::string &quoted : {std::string("\"a b\""), std::string("\"x\\\"y\""),
                                    std::string("\"9lives\""), std::string("\"\""), long_name}) {
    SCOPED_TRACE(quoted);
    // The name stands on three lines, as a directive's operand, a label and a call's target, but
    // is reported once, for the first.
    rewrite_result result =
        rewrite_assembly("\t.globl\t" + quoted + "\n" + quoted + ":\n\tjal\t" + quoted + "\n");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "assembly line 1: the assembler takes no symbol named " + quoted);
  }
}

}  // namespace
