// Code that changes after it has run once: what runs next is what memory holds.

#include "tests/sim/machine.h"

namespace {

constexpr uint64_t uncached_alias = 0x20000000;  // kseg1 shows the memory of kseg0

// The two instructions that replace each other. t0 sums what has run, so 1 + 16 = 17 says that the
// old one ran and then the new, while 2 would say that the old one ran twice.
constexpr uint32_t add_one = addiu(t0, t0, 1);
constexpr uint32_t add_sixteen = addiu(t0, t0, 16);

/// Runs `add_one` at `at`, stores over it with `store`, and runs that word once more.
uint64_t run_patched(machine &m, uint32_t store, uint64_t at = code_address) {
  m[a1] = 1;
  // The caller must have set t1 and t2 so that `store` changes the word at `at`. The branch goes
  // back to that word while a1 is nonzero, and reads a1 before its delay slot lowers it: 1 takes
  // the branch, then 0 falls through to halt. The word therefore runs once before the store and
  // once after.
  m.put(at, {add_one, store, immediate(5, a1, zero, -3), addiu(a1, a1, -1), halt});
  m.cpu().pc() = at;
  EXPECT_EQ(m.resume(), 0);
  return m[t0];
}

TEST(decoded_code, a_store_over_code_that_has_run) {
  // add_one and add_sixteen differ in their last byte alone, 01 against 10 in hexadecimal. The
  // machine is big-endian here, so the byte goes to offset 3 and the halfword to offset 2, and the
  // rest of the old word stays.
  const struct {
    const char *what;
    uint32_t store;
    uint64_t base;
    uint64_t value;
  } cases[] = {
      {"word", immediate(43, t2, t1, 0), code_address, add_sixteen},
      {"word through an alias", immediate(43, t2, t1, 0), code_address + uncached_alias,
       add_sixteen},
      {"byte", immediate(40, t2, t1, 3), code_address, add_sixteen & 0xff},
      {"halfword", immediate(41, t2, t1, 2), code_address, add_sixteen & 0xffff},
      {"left part of a word", immediate(42, t2, t1, 0), code_address, add_sixteen},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    machine m;
    m[t1] = each.value;
    m[t2] = each.base;
    EXPECT_EQ(run_patched(m, each.store), 17);
  }
}

TEST(decoded_code, an_alias_that_was_written_before_the_code_ran) {
  constexpr uint64_t code = 0x10000000, alias = 0x10003000;
  machine m("--memory-alias 0x10000000,0x2000,0x10003000");
  m.put(data_address, {immediate(43, t2, zero, 0x100), nop});
  m.cpu().pc() = data_address;
  m[t2] = alias;
  // This one step stores a zero at offset 0x100 of the alias, clear of the five words that run
  // later, so the alias has been written through before anything has run at `code`.
  EXPECT_EQ(m.step(), sigtrap);
  m[t1] = add_sixteen;
  EXPECT_EQ(run_patched(m, immediate(43, t2, t1, 0), code), 17);
}

TEST(decoded_code, an_alias_that_starts_inside_a_page) {
  // The alias begins at 0x10003800, so 0x10004000 lies 0x800 into it and shows the memory at
  // 0x10000800: the same word has a different offset within its page at each address.
  constexpr uint64_t code = 0x10004000, alias_of_code = 0x10000800;
  machine m("--memory-alias 0x10000000,0x2000,0x10003800");
  m.put(0x10000000, {nop, halt});
  m.cpu().pc() = 0x10000000;
  EXPECT_EQ(m.resume(), 0);  // the bytes of the code have entries in this page too
  m[t1] = add_sixteen;
  m[t2] = alias_of_code;
  EXPECT_EQ(run_patched(m, immediate(43, t2, t1, 0), code), 17);
}

TEST(decoded_code, a_store_over_a_delay_slot) {
  machine m;
  m[a1] = 2, m[t1] = add_sixteen, m[t2] = code_address;
  // Word 0 branches to the store at word 3 while a1 is nonzero, with word 1 in its delay slot. The
  // store replaces word 1 for the next round. a1 goes 2, 1, 0, so the slot adds 1, then 16, then
  // 16 again, and the third round goes on to halt.
  m.load({immediate(5, a1, zero, 2), add_one, halt, immediate(43, t2, t1, 4), addiu(a1, a1, -1),
          branch_always(-6), nop});
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m[t0], 1 + 16 + 16);  // twice as a delay slot, then after the branch not taken
}

TEST(decoded_code, a_nop_in_a_delay_slot_that_is_written_over) {
  machine m;
  m[a1] = 50;
  m.load({immediate(4, a1, zero, 3), addiu(a1, a1, -1), branch_always(-3), nop});
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m[t0], 0);
  m[a1] = 50;
  // Byte 12 is the delay slot of the jump back, which runs once in each of the 50 rounds before a1
  // is found to be 0. Had the nop been left out of the decoded loop for good, t0 would stay 0.
  m.put(code_address + 12, {add_one});
  m.cpu().pc() = code_address;
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m[t0], 50);
}

TEST(decoded_code, a_loop_that_rewrites_what_it_runs_next) {
  // Ten rounds store t1 over a word that has run before, just ahead of running it again.
  const struct {
    const char *what;
    words program;
  } cases[] = {
      {"the next instruction",
       {addiu(a1, a1, -1), immediate(43, t2, t1, 8), nop, immediate(5, a1, zero, -4), nop, halt}},
      {"the delay slot",
       {addiu(a1, a1, -1), immediate(43, t2, t1, 12), immediate(5, a1, zero, -3), nop, halt}},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    machine m;
    m.put(code_address, each.program);
    m[t2] = code_address;
    // t0 is not cleared between the two passes. The second starts with add_sixteen already run at
    // the rewritten word, yet its first round must add 1, for a sum of 160 + 10.
    for (const uint32_t rewritten : {add_sixteen, add_one}) {
      m[a1] = 10, m[t1] = rewritten;
      m.cpu().pc() = code_address;
      EXPECT_EQ(m.resume(), 0);
    }
    EXPECT_EQ(m[t0], 10 * 16 + 10 * 1);
  }
}

TEST(decoded_code, a_delay_slot_on_the_next_page) {
  machine m;
  // The branch is the last word of its page, so its delay slot lies on the next one. Writing a new
  // slot leaves the branch's own page untouched, and the branch must still find the new slot.
  constexpr uint64_t last_word = code_address + 0xffc;
  m.put(last_word, {branch_always(1), add_one, nop, halt});
  for (const uint32_t slot : {add_one, add_sixteen}) {
    m.put(last_word + 4, {slot});
    m.cpu().pc() = last_word;
    EXPECT_EQ(m.resume(), 0);
  }
  EXPECT_EQ(m[t0], 17);
}

TEST(decoded_code, data_beside_code_reads_back_what_was_stored) {
  machine m;
  const uint64_t data = code_address + 0x100;
  m[t2] = data, m[t1] = 0x12345678;
  // The word is loaded before the byte store changes it, so a3 has the whole value and a0 the low
  // byte of t1.
  m.load({immediate(43, t2, t1, 0), immediate(35, t2, a3, 0), immediate(40, t2, t1, 1),
          immediate(36, t2, a0, 1)});
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m[a3], 0x12345678);
  EXPECT_EQ(m[a0], 0x78);
}

TEST(decoded_code, code_written_between_runs) {
  machine m;
  m.run({add_one});
  EXPECT_EQ(m[t0], 1);
  m.run({add_sixteen});
  EXPECT_EQ(m[t0], 17);
  m.put(code_address, {add_one});
  m.cpu().pc() = code_address;
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m[t0], 18);
}

TEST(decoded_code, code_read_in_by_the_monitor) {
  const scratch_file file;
  // The length is given because the third byte is zero, where a plain C string would end.
  write_whole_file(file.name, std::string_view("\x25\x08\x00\x10", 4));  // add_sixteen
  machine m;
  m.put_text(data_address, file.name);
  const uint64_t open = 0xffffffffbfc00000 + 8 * 6, read = open + 8;
  m[a0] = data_address, m[a1] = 0, m[v0] = open;
  // Calls open through the address in v0; the program below relies on the descriptor being 3.
  m.run({special(9, v0, 0, ra), nop});
  ASSERT_EQ(m[v0], 3);

  m[a0] = 3, m[a1] = code_address, m[a2] = 4, m[v0] = read, m[t0] = 0;
  // Word 0 adds 1, and as a3 is still 0 the branch after it falls through. a3 is then set and read
  // is called, which puts the file's 4 bytes over word 0. The jump back runs the new word, and a3
  // now sends the branch past the last word: 1 + 16 = 17.
  m.load({add_one, immediate(5, a3, zero, 6), nop, addiu(a3, zero, 1), special(9, v0, 0, ra), nop,
          branch_always(-7), nop});
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m[t0], 17);
}

TEST(decoded_code, tracing_turned_on_after_the_code_has_run) {
  machine m;
  m.run({add_one, addiu(t1, zero, 2), special(33, t0, t1, t0)});
  EXPECT_EQ(m.output(), "");
  m.command("trace-alu on");
  m.cpu().pc() = code_address;
  EXPECT_EQ(m.resume(), 0);
  // Taking the output also empties it, which the check after tracing is turned off relies on.
  const std::string traced = m.output();
  for (const char *each : {"addiu r8, r8, 1", "addiu r9, r0, 2", "addu r8, r8, r9"})
    EXPECT_THAT(traced, HasSubstr(each));
  m.command("trace-alu off");
  m.cpu().pc() = code_address;
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m.output(), "");
  // Each of the three runs adds 1 and then 2, traced or not.
  EXPECT_EQ(m[t0], 3 * 3);
}

TEST(decoded_code, register_zero_reads_as_zero_after_a_write_to_it) {
  constexpr uint32_t read_zero = special(33, zero, zero, t0);  // addu t0, zero, zero
  const struct {
    const char *what;
    std::vector<uint32_t> program;
  } cases[] = {
      {"immediate", {addiu(zero, t1, 5), read_zero}},
      {"registers", {special(33, t1, t1, zero), read_zero}},
      {"load", {immediate(35, t2, zero, 0), read_zero}},
      {"from lo", {special(24, t1, t1, 0), special(18, 0, 0, zero), read_zero}},
      {"link, read in the delay slot", {special(9, t1, 0, zero), read_zero, halt}},
      {"in a delay slot", {branch_always(1), addiu(zero, t1, 5), nop, read_zero}},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    machine m;
    m.put(data_address, {0x1234});
    for (int run = 0; run < 2; ++run) {  // the second issues what the first decoded
      // t0 starts at 99 so that a read_zero that did not run would show. t1 serves the other cases
      // as a nonzero operand, and the link case as its jump target: word 2, the halt.
      m[t0] = 99, m[t1] = code_address + 8, m[t2] = data_address;
      m.run(each.program);
      EXPECT_EQ(m[t0], 0);
      EXPECT_EQ(m[zero], 0);
    }
  }
}

TEST(decoded_code, a_store_that_knows_its_page_before_code_runs_there) {
  constexpr uint64_t code = code_address + 0x1000;
  for (const uint64_t base : {code, code + uncached_alias}) {
    SCOPED_TRACE(base == code ? "same address" : "through an alias");
    machine m;
    m.put(code, {add_one, halt});
    m.put(code_address, {immediate(43, t2, t1, 0), halt});
    // The first stores write add_one over add_one, so the code stays as it was while the store
    // gets to know its page.
    m[t1] = add_one, m[t2] = base;
    const auto run_at = [&](uint64_t address) {
      m.cpu().pc() = address;
      EXPECT_EQ(m.resume(), 0);
    };
    run_at(code_address);
    run_at(code_address);  // the store now goes straight to its page
    run_at(code);
    EXPECT_EQ(m[t0], 1);
    // The code has run by now, so the store may no longer write its page without the decoded word
    // being dropped.
    m[t1] = add_sixteen;
    run_at(code_address);
    run_at(code);
    EXPECT_EQ(m[t0], 17);
  }
}

TEST(decoded_code, a_store_beside_code_that_then_runs_where_it_stores) {
  // The store runs in the page it writes, first over words that have not run; they then run,
  // and the store writes them again.
  const struct {
    const char *what;
    // The first two stores go to `stored` and the later two to `run`, the word that is executed.
    // Where they differ, the store has kept one block when it first writes to the other.
    uint64_t stored, run;
  } cases[] = {
      {"the word stored", code_address + 0x900, code_address + 0x900},
      {"another block of the run stored in", code_address + 0x900, code_address + 0xa00},
      {"the block after the store", code_address + 0x10, code_address + 0x10},
  };
  for (const auto &each : cases) {
    for (const uint64_t alias : {uint64_t{0}, uncached_alias}) {
      SCOPED_TRACE(std::string(each.what) + (alias ? ", through an alias" : ""));
      machine m;
      m.put(code_address, {immediate(43, t2, t1, 0), halt});
      m.put(each.run, {nop, halt});
      const auto run_at = [&](uint64_t address) {
        m.cpu().pc() = address;
        EXPECT_EQ(m.resume(), 0);
      };
      m[t1] = nop, m[t2] = each.stored + alias;
      run_at(code_address);
      run_at(code_address);  // the store now goes straight to the run it keeps
      m[t1] = add_one, m[t2] = each.run + alias;
      run_at(code_address);
      run_at(each.run);
      EXPECT_EQ(m[t0], 1);
      // The word at `run` has been executed since the last store, so this one must also replace
      // its decoded form.
      m[t1] = add_sixteen;
      run_at(code_address);
      run_at(each.run);
      EXPECT_EQ(m[t0], 17);
    }
  }
}

TEST(decoded_code, stores_of_every_width_beside_code_and_then_over_it) {
  // Each store first writes words that have not run, in a block of the page that holds the store,
  // and keeps that block; the words then run, and the same store writes them again.
  constexpr uint64_t run = code_address + 0x900;
  const struct {
    const char *what;
    uint32_t store;
    // What t1 holds for each store. A doubleword puts its upper half at the lower address, so the
    // instruction is shifted up by 32; the zero half below it lands on the next word as a nop,
    // which was there already. The partial stores use the offsets at which they write their full
    // width.
    uint64_t first, second;
  } cases[] = {
      {"byte", immediate(40, t2, t1, 3), 1, 16},
      {"halfword", immediate(41, t2, t1, 2), 1, 16},
      {"word", immediate(43, t2, t1, 0), add_one, add_sixteen},
      {"doubleword", immediate(63, t2, t1, 0), uint64_t{add_one} << 32,
       uint64_t{add_sixteen} << 32},
      {"left part of a word", immediate(42, t2, t1, 0), add_one, add_sixteen},
      {"right part of a word", immediate(46, t2, t1, 3), add_one, add_sixteen},
      {"left part of a doubleword", immediate(44, t2, t1, 0), uint64_t{add_one} << 32,
       uint64_t{add_sixteen} << 32},
      {"right part of a doubleword", immediate(45, t2, t1, 7), uint64_t{add_one} << 32,
       uint64_t{add_sixteen} << 32},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    machine m;
    m.put(code_address, {each.store, halt});
    // This word differs from add_one in its last byte alone, so a byte or halfword store can
    // complete it. The halt is the third word, beyond the reach of a doubleword.
    m.put(run, {addiu(t0, t0, 0), nop, halt});
    const auto run_at = [&](uint64_t address) {
      m.cpu().pc() = address;
      EXPECT_EQ(m.resume(), 0);
    };
    m[t1] = each.first, m[t2] = run;
    run_at(code_address);
    run_at(run);
    EXPECT_EQ(m[t0], 1);
    m[t1] = each.second;
    run_at(code_address);
    run_at(run);
    EXPECT_EQ(m[t0], 17);
  }
}

TEST(decoded_code, a_load_that_knew_its_page_written_over_by_a_store) {
  constexpr uint64_t code = code_address + 0x1000;
  machine m;
  m.put(code, {add_one, halt});
  constexpr uint64_t patch = code_address + 8;
  m.put(code_address, {immediate(35, t2, a0, 0), halt, immediate(43, a3, a1, 0), halt});
  m[t1] = add_sixteen, m[t2] = code;
  // a1 holds the encoding of a store of t1 through t2. Written over the load, which also goes
  // through t2, it turns a read of the code's first word into a write of add_sixteen there.
  m[a1] = immediate(43, t2, t1, 0), m[a3] = code_address;
  const auto run_at = [&](uint64_t address) {
    m.cpu().pc() = address;
    EXPECT_EQ(m.resume(), 0);
  };
  run_at(code);
  run_at(code_address);
  run_at(code_address);  // the load now goes straight to the page of code
  EXPECT_EQ(m[a0], add_one);
  run_at(patch);  // the load becomes a store
  run_at(code_address);
  run_at(code);
  EXPECT_EQ(m[t0], 17);
}

}  // namespace

namespace {

constexpr uint32_t bne(unsigned rs, unsigned rt, int offset) {
  return immediate(5, rs, rt, offset);
}
// A branch likely runs its delay slot only when taken; the slots in the loop below are nops, so
// both forms give the same sums.
constexpr uint32_t bnel(unsigned rs, unsigned rt, int offset) {
  return immediate(21, rs, rt, offset);
}

TEST(decoded_code, a_loop_whose_branch_or_target_is_written_over) {
  // A loop of ten rounds runs, then its branch or the word it goes to is written, and it runs
  // again: the second run follows what memory holds.
  const struct {
    const char *what;
    uint32_t (*branch)(unsigned, unsigned, int);
  } forms[] = {{"branch", bne}, {"branch likely", bnel}};
  for (const auto &form : forms) {
    for (const std::string order : {"-E big", "-E little"}) {
      SCOPED_TRACE(std::string(form.what) + " " + order);
      machine m(order);
      // 0: a1 -= 1; 4: t0 += 1; 8: branch to 0, later to 20; 20: t0 += 16, back to 0
      m.put(code_address, {addiu(a1, a1, -1), add_one, form.branch(a1, zero, -3), nop, halt,
                           add_sixteen, form.branch(a1, zero, -7), nop, halt});
      const auto run = [&] {
        m[a1] = 10, m[t0] = 0;
        m.cpu().pc() = code_address;
        EXPECT_EQ(m.resume(), 0);
        return m[t0];
      };
      EXPECT_EQ(run(), 10);
      m.put(code_address + 8, {form.branch(a1, zero, 2)});  // now to 20
      // In the tenth round a1 is 0 and the first branch is not taken, so the word at 20 runs 9
      // times: 10 + 144 = 154.
      EXPECT_EQ(run(), 10 + 16 * 9);
      m.put(code_address + 20, {addiu(t0, t0, 100)});  // the target itself
      EXPECT_EQ(run(), 10 + 100 * 9);
    }
  }
}

TEST(decoded_code, a_loop_that_branches_to_the_edge_of_its_page) {
  // The first branch goes to the last word of the page, or to the first of the next one.
  constexpr uint64_t page_end = code_address + 0x1000;
  const struct {
    const char *what;
    uint64_t at;
    words code;
  } cases[] = {
      {"last word",
       page_end - 16,
       {addiu(a1, a1, -1), bne(a1, zero, 1), add_one, add_one, bne(a1, zero, -5), nop, halt}},
      {"next page",
       page_end - 12,
       {addiu(a1, a1, -1), bne(a1, zero, 1), add_one, add_one, bne(a1, zero, -5), nop, halt}},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.what);
    machine m;
    // The first branch goes to word 3, which is 12 bytes in: from page_end - 16 that is the page's
    // last word, from page_end - 12 the first word of the next page. Taken or not, the branch
    // leads through its slot to word 3, so each round adds 2.
    m.put(each.at, each.code);
    for (int run = 0; run < 2; ++run) {
      m[a1] = 10, m[t0] = 0;
      m.cpu().pc() = each.at;
      EXPECT_EQ(m.resume(), 0);
      EXPECT_EQ(m[t0], 2 * 10) << run;
    }
  }
}

}  // namespace

namespace {

// Takes the registers in assembly order, the loaded one first, where immediate wants the base
// first.
constexpr uint32_t lw(unsigned rt, unsigned base, int offset) {
  return immediate(35, base, rt, offset);
}
constexpr uint32_t sw(unsigned rt, unsigned base, int offset) {
  return immediate(43, base, rt, offset);
}
constexpr uint32_t ldc1(unsigned ft, unsigned base, int offset) {
  return immediate(53, base, ft, offset);
}
constexpr uint32_t sdc1(unsigned ft, unsigned base, int offset) {
  return immediate(61, base, ft, offset);
}
// The underscore is needed because xor is an operator token in C++.
constexpr uint32_t xor_(unsigned rd, unsigned rs, unsigned rt) { return special(0x26, rs, rt, rd); }
constexpr uint32_t addu(unsigned rd, unsigned rs, unsigned rt) { return special(0x21, rs, rt, rd); }

struct moving_outcome {
  int signal;
  mips_sim::register_file registers;
  std::array<uint64_t, 32> fgr;
  std::string first, second;
  std::string output;

  // Compares every member, so two runs are equal only if their signals, registers, memory around
  // both places and output all agree.
  bool operator==(const moving_outcome &) const = default;
};

/// Runs `body` for ten rounds, the addresses in t2 and a2 swapping between `first` and `second`
/// after each round, from a loop whose branch has `slot` in its delay slot.
moving_outcome run_moving(const std::string &options, uint64_t first, uint64_t second,
                          const words &body, uint32_t slot) {
  // The first region repeats every 16 bytes. The four lie end to end from 0x10000000 to
  // 0x10005fff, so that places on either side of a boundary can be chosen.
  machine m("--memory-region 0x10000000,0x2000%16 --memory-region 0x10002000,0x2000 "
            "--memory-region 0x10004000,0x1000 --memory-region 0x10005000,0x1000 " +
            options);
  // Fills the 64 bytes from 32 before each place, which cover all the offsets that the loops use.
  for (unsigned i = 0; i < 16; ++i) {
    m.put(first - 32 + 4 * i, {0x3ff00000u + i * 0x1001u});
    m.put(second - 32 + 4 * i, {0x40100000u + i * 0x2003u});
  }
  // An exclusive or with a3 turns either address into the other, so the swap needs no spare
  // register.
  m[t2] = first, m[a2] = second, m[a3] = first ^ second, m[a0] = 10;
  words program = body;
  program.insert(program.end(), {xor_(t2, t2, a3), xor_(a2, a2, a3), addiu(a0, a0, -1)});
  // The size is read before the branch is added, so it is the branch's own index: with 6 words
  // before it the offset is -7, which leads from word 7 back to word 0. The slot also runs in the
  // last round, when the branch is not taken.
  program.insert(program.end(),
                 {immediate(5, a0, zero, -static_cast<int>(program.size()) - 1), slot});
  const int signal = m.run(program);
  return {signal,
          m.cpu().registers,
          m.cpu().fgr,
          m.get_text(first - 32, 64),
          m.get_text(second - 32, 64),
          m.output()};
}

TEST(decoded_code, accesses_that_move_between_pages) {
  // Each load and store keeps the page of its last access; here each one's address moves from
  // round to round between two places, which the general path, run under the profile, agrees on.
  const struct {
    const char *what;
    uint64_t first, second;
  } places[] = {
      {"the two sides of a page's end", data_address + 0xff8, data_address + 0x1008},
      {"pages far apart", data_address + 0x40, 0xffffffff807fe020},
      {"pages that share an entry of the page cache", 0xffffffff807f8040, 0x7fff8040},
      {"data and code", data_address + 0x40, code_address + 0x800},
      {"data and code in pages side by side", code_address + 0x1040, code_address + 0x800},
      {"memory and its uncached alias", data_address + 0x40, data_address + 0x20000040},
      {"memory and a region that repeats", data_address + 0x40, 0x10000040},
      {"the pages of two regions that meet", 0x10004fe0, 0x10005020},
      {"a region that repeats beside memory", 0x10002040, 0x10001fe0},
  };
  const struct {
    const char *what;
    // The body loads through t2 and stores through a2. The slot comes after the swap, so its a2 is
    // the address that t2 held in the body.
    words body;
    uint32_t slot;
  } loops[] = {
      {"words", {lw(t0, t2, 0), addu(t1, t1, t0), sw(t1, a2, -4)}, lw(v0, a2, 4)},
      {"words, a store in the slot", {lw(t0, t2, 0), addu(t1, t1, t0)}, sw(t1, a2, -8)},
      {"doubles", {ldc1(2, t2, 0), sdc1(2, a2, -16)}, ldc1(4, a2, 8)},
      {"doubles, a store in the slot", {ldc1(2, t2, -8)}, sdc1(2, a2, 16)},
  };
  for (const auto &place : places) {
    for (const auto &loop : loops) {
      for (const std::string order : {"-E big", "-E little"}) {
        SCOPED_TRACE(std::string(place.what) + ", " + loop.what + ", " + order);
        const auto run = [&](const std::string &options) {
          return run_moving(order + options, place.first, place.second, loop.body, loop.slot);
        };
        const moving_outcome chained = run("");
        // Tested by itself, because two runs that failed in the same way would compare equal.
        EXPECT_EQ(chained.signal, 0);
        EXPECT_EQ(chained, run(" --profile-insn"));
      }
    }
  }
}

}  // namespace
