// The services of the ROM monitor.

#include "tests/sim/machine.h"

namespace {

// Runs small MIPS programs that call the ROM monitor's services, then checks the registers, memory
// and host output they leave. Most go through call(), which fills the registers from a0 up, puts
// the entry 0xffffffffbfc00000 + 8 * service in v0 and runs a jalr to it. The service returns to
// the halt after the slot, and its answer is read from v0. Memory and open files carry over
// between calls on one machine.
std::int64_t call(machine &m, unsigned service, std::initializer_list<uint64_t> arguments) {
  std::ranges::copy(arguments, &m[a0]);
  m[v0] = 0xffffffffbfc00000 + 8 * service;
  EXPECT_EQ(m.run({special(9, v0, 0, ra), nop}), 0);
  return m[v0];
}

TEST(monitor, console) {
  machine m;
  m.put_text(data_address, "ello");
  call(m, 3, {'h'});
  EXPECT_EQ(call(m, 8, {1, data_address, 4}), 4);
  EXPECT_EQ(m.output(), "hello");
  // The byte is answered sign-extended: 0xfe - 0x100 is -2.
  m.host.input = "\xfe";
  EXPECT_EQ(call(m, 11, {}), -2);
  EXPECT_THROW(call(m, 2, {}), fatal_error);
  EXPECT_EQ(m.output(), "Invalid return from character read\n");
  // resume() answers 0 for an exit whatever its code, so the 3 has to be read from the stop
  // itself.
  call(m, 17, {3});
  EXPECT_EQ(sim_stop_reason(m.sd).sigrc, 3);
  EXPECT_EQ(m.output(), "sim_monitor(17): _exit(int reason) to be coded\n");
}

TEST(monitor, a_read_interrupted_on_the_host_is_made_again) {
  machine m;
  for (const unsigned service : {7, 11}) {
    m.host.input = "typed";
    m.host.interruptions = 2;
    EXPECT_EQ(call(m, service, {0, data_address, 8}), service == 7 ? 5 : 't');
  }
  EXPECT_EQ(m.get_text(data_address, 5), "typed");

  // A stop asked for meanwhile comes at the program's call, which resuming makes again: a jalr
  // whose slot holds a nop. A call with work in its slot cannot be made again without doing that
  // twice, nor one that does not link in ra, so the stop comes at the service's entry instead.
  struct interrupted_call {
    unsigned service;
    uint32_t call;
    uint32_t slot;
    bool stops_at_call;
  };
  const interrupted_call calls[] = {
      {7, special(9, v0, 0, ra), nop, true},
      {11, special(9, v0, 0, ra), nop, true},
      {7, special(9, v0, 0, ra), addiu(t0, t0, 1), false},
      {11, special(9, v0, 0, t1), nop, false},
  };
  for (const interrupted_call &c : calls) {
    SCOPED_TRACE(c.call);
    m.host.input = "more";
    m.host.interruptions = 1;
    // The stop is asked for inside the host read, before it fails with EINTR, so the request is
    // already pending when the service sees the failure.
    m.host.on_interruption = [&] { sim_stop(m.sd); };
    std::ranges::copy(std::initializer_list<uint64_t>{0, data_address + 8, 8}, &m[a0]);
    const uint64_t entry = 0xffffffffbfc00000 + 8 * c.service;
    // The service returns through ra, so ra must name the halt even when the jalr links in t1.
    m[v0] = entry, m[t0] = 0, m[ra] = code_address + 8;
    if (c.call == special(9, v0, 0, t1)) m[t1] = code_address + 8;
    m.load({c.call, c.slot, halt});
    EXPECT_EQ(m.resume(), sigint);
    EXPECT_EQ(m.cpu().pc(), c.stops_at_call ? code_address : entry);
    EXPECT_EQ(m[ra], code_address + 8);
    EXPECT_EQ(m.resume(), 0);
    EXPECT_EQ(m[v0], c.service == 7 ? 4 : 'm');
    EXPECT_EQ(m[t0], c.slot == nop ? 0 : 1);
  }
  EXPECT_EQ(m.get_text(data_address + 8, 4), "more");
  EXPECT_EQ(m.output(), "");
}

TEST(monitor, a_call_in_the_slot_of_a_loop_returns_to_the_caller) {
  // The loop runs its slot many times before the slot calls the monitor, which returns to ra.
  machine m;
  constexpr uint32_t print_character = 2 * 3 << 6 | 5;
  // The branch at word 3 aims at word 6 but ra names word 7 (28 / 4), so stopping at 7 shows that
  // the return through ra wins. t0 reaches 1000 because the slot also runs on the last pass, when
  // the loop's branch is not taken.
  m[a1] = 1000, m[a0] = 'x', m[ra] = code_address + 28;
  m.load({addiu(a1, a1, -1), immediate(5, a1, zero, -2), addiu(t0, t0, 1), branch_always(2),
          print_character, halt, halt, halt});
  EXPECT_EQ(m.resume(), 0);
  EXPECT_EQ(m.output(), "x");
  EXPECT_EQ(m.position(), 7);
  EXPECT_EQ(m[t0], 1000);
}

TEST(monitor, files) {
  // Declared before the machine, so the file is removed only after the simulator has closed.
  const scratch_file file;
  machine m;
  const uint64_t buffer = data_address + 0x1000;
  m.put_text(data_address, file.name);
  m.put_text(buffer, "data....");
  EXPECT_EQ(call(m, 6, {data_address, 0x601}), 3);
  EXPECT_EQ(call(m, 8, {3, buffer, all_ones}), -1);
  EXPECT_EQ(call(m, 8, {3, buffer, 4}), 4);
  EXPECT_EQ(call(m, 10, {3}), 0);
  EXPECT_EQ(call(m, 10, {3}), -1);
  EXPECT_EQ(read_whole_file(file.name), "data");

  EXPECT_EQ(call(m, 6, {data_address, 0}), 3);
  EXPECT_EQ(call(m, 7, {3, buffer, all_ones}), -1);
  EXPECT_EQ(call(m, 7, {3, buffer + 1, 6}), 4);
  // The read covers bytes 1 to 6: four get the file's text, the two it could not fill are cleared,
  // and byte 7 keeps its dot.
  EXPECT_EQ(m.get_text(buffer, 8), std::string("ddata\0\0.", 8));
  EXPECT_EQ(call(m, 7, {3, 0x1000, 0x7fffffff}), 0);
}

TEST(monitor, memory_size) {
  for (const auto &[options, size] :
       {std::pair("", 0x800000), {"--memory-size 2m", 0x200000}, {"--board bsp", 0x400000}}) {
    machine m(options);
    call(m, 55, {data_address});
    EXPECT_EQ(load_unsigned(bytes_of(m.get_text(data_address, 4)), byte_order::big), size);
  }
}

TEST(monitor, printf) {
  const struct {
    const char *format;
    std::vector<uint64_t> arguments;
    const char *text;
  } cases[] = {
      {"%d %u %08x %lX %o%%",
       {all_ones, all_ones, 0x1000000ab, 0xab, 8},
       "-1 4294967295 ab AB 10%"},
      {"%lld %llx", {uint64_t{1} << 40, all_ones}, "1099511627776 ffffffffffffffff"},
      {"%s%c%s", {0, '-', data_address + 2}, "(null)-%c%s"},
      {"%5.2f|%f|%*.*e",
       {0x3ff8000000000000, 0x4004000000000000, 9, 1, 0x4024000000000000},
       " 1.50|2|  1.0e+01"},
      {"%b%d", {1, 2}, "<binary not supported>2"},
      {"%ln%ls%lln%d", {7}, "7"},
      {"end%-12", {}, "end"},
  };
  for (const auto &[format, arguments, text] : cases) {
    // Each row needs fresh memory: put_text stores no terminator, so a short format would run on
    // into the tail of a longer one.
    machine m;
    m.put_text(data_address, format);
    std::ranges::copy(arguments, &m[a1]);
    call(m, 158, {data_address});
    EXPECT_EQ(m.output(), text);
  }

  machine m;
  for (unsigned i = 0; i < 200; ++i) m.put_text(data_address + 2 * i, "%x");
  call(m, 158, {data_address});
  // Arguments start at register 5, so 26 zeros come from registers 5 to 30, then ra gives the low
  // half of code_address + 8. The other 173 of the 200 conversions print 0.
  EXPECT_EQ(m.output(), std::string(26, '0') + "80001008" + std::string(173, '0'));
}

TEST(monitor, firmware_tables) {
  machine all;
  // The word is 0xbfc00040, which is 0xbfc00000 + 8 * 8, the entry that call() uses for service 8.
  EXPECT_EQ(all.get_text(0xbfc00504, 4), std::string("\xbf\xc0\x00\x40", 4));
  EXPECT_EQ(all.get_text(0xbfc00200, 4), std::string("\x24\x04\x00\x2f", 4));

  machine moved("-E little --firmware lsipmon@0x1200");
  EXPECT_EQ(moved.get_text(0x1214, 4), std::string("\xf0\x14\0\0", 4));
  EXPECT_EQ(moved.get_text(0x1504, 4), std::string("\x45\x50\0\0", 4));

  machine none("--firmware none");
  EXPECT_EQ(none.get_text(0x80000180, 4), std::string(4, '\0'));
  EXPECT_THAT(none.command("firmware none@1"), HasSubstr("does not take an `ADDRESS'"));
  EXPECT_THAT(none.command("firmware idt@1x"), HasSubstr("command: 1x\n"));
  EXPECT_THAT(none.command("firmware bios"), HasSubstr("Unrecognized name"));
}

}  // namespace
