// Options and commands, the memory that they make, and register access.

#include "tests/sim/machine.h"

namespace {

// Feeds options to the simulator, both at open and as commands to a live machine, and compares the
// text that the host collected. A refused command only prints, a refused option at open gives a
// null descriptor, and a fatal error throws. The memory tests build mappings from options and
// probe them with put_text() and get_text(); a short answer from the latter shows where the mapped
// bytes end. The rest check register transfers, trace lines and profile totals, calling the
// simulator's functions directly where no command would do.
TEST(options, command_words) {
  const std::pair<const char *, const char *> cases[] = {
      {"", ""},
      {"memory-reg", "Error: \"memory-reg\" is not a valid MIPS simulator command.\n"},
      {"memory region", "Command `memory-region' requires an argument\n"},
      {"memory-region 1 2", "Command `memory-region' requires only one argument\n"},
      {"watch-info x", "Command `watch-info' takes no arguments\n"},
      {"profile pc frequency", "Command `profile-pc-frequency' requires an argument\n"},
      {"trace insn on off", "Command `trace-insn' requires no more than one argument\n"},
      {"trace maybe",
       "Argument `maybe' for `--trace' invalid, one of `on', `off', `yes', `no' expected\n"},
      {"memory-info", ""},
      {"-D --debug-insn", "Debugging not compiled in, `--debug-insn' ignored\n"},
      {"- --do-command='- -D' --watch-info",
       "Debugging not compiled in, `-D' ignored\nWatchpoints:\n"},
  };
  machine m;
  for (const auto &[command, output] : cases) EXPECT_EQ(m.command(command), output) << command;
}

TEST(options, failures_at_open) {
  const std::pair<const char *, const char *> cases[] = {
      {"-E middle", "Invalid endian specification `middle'\n"},
      {"--alignment strict", "Simulator compiled for nonstrict alignment only.\n"},
      {"--architecture z80", "Architecture `z80' unknown\n"},
      {"--memory-region 4", "Missing size for memory-region\n"},
      {"--memory-fill 0x100", "Missing fill value between 0 and 255\n"},
      {"--memory-delete 0x40", "Memory at 0x40 not found, not deleted\n"},
      {"--profile-pc-granularity 1", "PC profiling granularity too small"},
      {"--profile-pc-granularity 12", "PC profiling granularity not a power of two\n"},
      {"--profile-pc-range 8,4", "--profile-pc-range BOUND is below BASE\n"},
      {"--profile-pc-size -1",
       "PC profiling needs too many buckets; give a smaller size or range\n"},
      {"--profile-cpu-frequency 100MHzx",
       "Invalid argument for --profile-cpu-frequency: 100MHzx\n"},
  };
  for (const auto &[options, message] : cases) {
    // Opened without a machine, whose constructor would turn the null descriptor into a
    // std::runtime_error.
    recording_host host;
    EXPECT_EQ(open_simulator(host, options), nullptr) << options;
    EXPECT_EQ(host.text, message);
  }
}

TEST(options, of_a_processor) {
  static constexpr sim_option table[] = {{.name = "say-it",
                                          .argument = sim_argument::required,
                                          .argument_name = "WORD",
                                          .help = "Say a word",
                                          .handler = [](const sim_option_call &call) {
                                            sim_io_printf(call.sd, "%s %s", call.cpu->name.c_str(),
                                                          call.arg);
                                            return SIM_RC_OK;
                                          }}};
  machine m;
  // Options added to a processor's own list are reached through its name, so all three spellings
  // below lead to the one handler with call.cpu set.
  sim_add_option_table(m.cpu().options, table);
  EXPECT_EQ(m.command("cpu0 say it a"), "cpu0 a");
  EXPECT_EQ(m.command("cpu0-say-it b"), "cpu0 b");
  EXPECT_EQ(m.command("- --cpu0-say-it=c"), "cpu0 c");
  const std::string help = m.command("help");
  EXPECT_THAT(help, testing::StartsWith(
                        "Commands:\n  dinero-trace[=on|off]       Enable dinero tracing\n"));
  EXPECT_THAT(
      help,
      HasSubstr(
          "\nCPU cpu0 specific options:\n  cpu0-say-it WORD                 Say a word\n\nNote:"));
}

TEST(memory_options, regions_and_aliases) {
  machine m("--board none --firmware none --memory-info");
  // The fill has to come before the mappings, so that their untouched bytes read as dots.
  m.command("memory-fill 0x2e");
  m.command("memory-alias 0x6000,0x100,0x9000,2:0xa000@1");
  m.command("memory-region 1:0x6080@-1,1Kb%16");
  EXPECT_THAT(m.command("info memory"),
              testing::EndsWith(" memory alias 0x00006000,0x100,0x00009000,0x2:0x0000a000@0x1\n"
                                " memory region 0x1:0x00006080@0xffffffffffffffff,0x400%0x10\n"));
  m.put_text(0x9004, "ab");
  EXPECT_EQ(m.get_text(0x6003, 4), ".ab.");
  m.put_text(0x607e, "cdef");  // the lower level hides the rest
  // Only c and d, at offsets 0x7e and 0x7f, reached the aliased memory; e and f went to the region
  // at 0x6080, so the alias still has its fill there.
  EXPECT_EQ(m.get_text(0x907e, 4), "cd..");
  // The region repeats every 16 bytes: 0x608f is its offset 15, and 0x6090 is offset 0 again,
  // where e was stored.
  EXPECT_EQ(m.get_text(0x608f, 4), ".ef.");
  // The alias ends at 0xa100, so only three of the eight bytes are mapped.
  EXPECT_EQ(m.get_text(0xa0fd, 8), "...");
  // Deleting by the first address takes the aliases away too.
  m.command("memory-delete 0x6000");
  EXPECT_EQ(m.get_text(0x9000, 1), "");
}

TEST(memory_options, fatal_errors) {
  const std::pair<const char *, const char *> cases[] = {
      {"0xff0,0x11",
       "memory map 0:0xff0..0x1000 (17 bytes) overlaps 0:0x1000..0x100f (16 bytes)\n"},
      {"0x2000,0", "called on sim_core_map_attach with size zero\n"},
      {"0x2000,64,12", "sim_core_attach - internal error - modulo c not power of two\n"},
      {"0x2001,-1", "Error, cannot allocate 18446744073709551615 bytes of simulated memory.\n"},
  };
  machine m("--memory-region 0x1000,16");
  for (const auto &[region, message] : cases) {
    // The throw leaves command() before it collects the output, so the message is still there for
    // the next line to take.
    EXPECT_THROW(m.command(concat("memory-region ", region)), fatal_error);
    EXPECT_EQ(m.output(), message);
  }
}

TEST(memory_options, a_mapped_file) {
  const scratch_file file;
  // The stream is a temporary that closes at the end of this statement, so the text is in the file
  // before the simulator maps it.
  std::fputs("01234567", open_stream(file.name, "w").get());
  machine m("--memory-mapfile " + file.name + " --memory-region 0x1002,6");
  m.put_text(0x1003, "x");
  // The file lines up with the page, not with the region's start: 0x1003 is byte 3 of the file,
  // though only byte 1 of the region.
  EXPECT_EQ(read_whole_file(file.name), "012x4567");
  m.command("memory-mapfile " + file.name);
  EXPECT_EQ(m.command("memory-mapfile " + file.name), "Duplicate memory-mapfile option\n");
  // One byte more than the file holds.
  EXPECT_THROW(m.command("memory-region 0x2000,9"), fatal_error);
}

TEST(memory_core, wide_and_unaligned_accessors) {
  machine m(
      "-E little --memory-region 8,0xff6 --memory-region 0xffe,0x1002 --memory-region 0x4003,64,8 --trace-core");
  const sim_core_value wide = sim_core_value{0x6162636465666768} << 64 | 0x3132333435363738;
  sim_core_write_unaligned(m.cpu(), {0, write_map, 0xff9, 16}, wide);
  // Little-endian order puts the lowest byte, 0x38 or `8`, first. The 16 bytes run from 0xff9 to
  // 0x1008 and so cross from one region into the next at 0xffe.
  EXPECT_EQ(m.get_text(0xff9, 16), "87654321hgfedcba");
  EXPECT_TRUE(sim_core_read_misaligned(m.cpu(), {0, read_map, 0xffd, 3}) == 0x323334);
  sim_core_write_aligned(m.cpu(), {0, write_map, 0x4008, 8}, wide);  // across the repeat
  // 0x4008 is offset 5 of an 8-byte repeat, so `876` fills offsets 5 to 7 and `54321` wraps round
  // to offset 0.
  EXPECT_EQ(m.get_text(0x4003, 8), "54321876");
  EXPECT_EQ(m.output(), "write-16 write:0x00000ff9 <- 0x61626364656667683132333435363738\n"
                        "read-3 read:0x00000ffd -> 0x00323334\n"
                        "write-8 write:0x00004008 <- 0x3132333435363738\n");
  // The address is a multiple of 4, so it is not alignment that fails: the word has two bytes on
  // each side of 0xffe.
  EXPECT_EQ(m.run({immediate(35, zero, t0, 0xffc)}), sigbus);  // in two mappings
}

TEST(registers, widths_and_extension) {
  machine m;
  byte_vector word(4, 0xff), doubleword(8, 0xff);
  for (const int regno : {5, int{SIM_MIPS_F0}, int{SIM_MIPS_EPC}})
    EXPECT_EQ(sim_store_register(m.sd, regno, word), 4);
  // The same four bytes are sign-extended in a general register but zero-extended in the other
  // two.
  EXPECT_EQ(std::tuple(m[5], m.cpu().fgr[0], m[SIM_MIPS_EPC]),
            std::tuple(all_ones, 0xffffffff, 0xffffffff));
  EXPECT_EQ(sim_fetch_register(m.sd, SIM_MIPS_STATUS, doubleword), 8);
  EXPECT_EQ(doubleword, (byte_vector{0, 0, 0, 0, 0x04, 0x40, 0, 0x04}));
  EXPECT_EQ(sim_fetch_register(m.sd, 90, word), 0);
  EXPECT_EQ(m.output(), "Invalid register width for 90 (register fetch ignored)\n");
}

TEST(reports, that_no_instruction_makes) {
  machine m;
  trace_one_insn(m.cpu(), 0x400, {"file", 7}, "semantics", "text");
  trace_prefix(m.cpu(), 0x400, {}, "text");
  // The prefix, these inputs and the result share one line, so the three calls must keep this
  // order; the result follows the `::` and ends the line.
  trace_input(m.cpu(), TRACE_FPU_IDX, {sim_fpu_one, true, std::string_view("a")});
  trace_result(m.cpu(), {false});
  EXPECT_EQ(
      m.output(),
      "semantic: file:7    0x000400 text\n"
      "fpu:      0x000400 text                  -        1 (0x3ff0000000000000) true     a        :: false   \n");
  print_sim_config(*m.sd);
  EXPECT_THAT(m.output(), HasSubstr("\nWITH_TARGET_WORD_MSB     = 63\n"));
}

TEST(reports, a_second_profile_has_new_totals) {
  machine m("--profile-insn");
  for (const char *total : {"1,000", "2,000"}) {
    // The 999 nops and the halt that load() appends make 1,000 instructions. Counts are kept
    // between runs, so the second report says 2,000.
    m.run(words(999, nop));
    sim_info(m.sd, false);
    EXPECT_THAT(m.output(), HasSubstr(concat("  Total instructions:      ", total, "\n")));
  }
}

}  // namespace
