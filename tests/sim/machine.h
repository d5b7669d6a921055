// A simulator instance for tests, and just enough of an assembler to program it.
#pragma once

#include <gmock/gmock.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <utility>

#include "pallum/arguments.h"
#include "sim/mips/cpu.h"
#include "sim/mips/options.h"

using std::uint32_t;
using std::uint64_t;
using testing::HasSubstr;
using words = std::vector<uint32_t>;

struct fatal_error : std::exception {};

/// Collects all output, and throws on a fatal error as a debugger would, after showing the
/// error's text as one line.
struct recording_host : host_callback {
  recording_host() { init(); }
  ~recording_host() override { shutdown(); }

  int write_stdout(std::span<const char> bytes) override {
    text.append(bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
  }
  int write_stderr(std::span<const char> bytes) override { return write_stdout(bytes); }
  int read(int fd, std::span<char> buffer) override {
    return fd == 0 ? read_stdin(buffer) : host_callback::read(fd, buffer);
  }
  /// The first `interruptions` reads fail as a host read cut short by a signal does.
  int read_stdin(std::span<char> buffer) override {
    if (interruptions > 0) {
      --interruptions;
      if (on_interruption) on_interruption();
      last_errno = EINTR;
      return -1;
    }
    const std::size_t count = input.copy(buffer.data(), buffer.size());
    input.erase(0, count);
    return static_cast<int>(count);
  }
  void vprintf_filtered(const char *format, va_list args) override {
    string_vappendf(text, format, args);
  }
  void evprintf_filtered(const char *format, va_list args) override {
    string_vappendf(text, format, args);
  }
  void error(const char *format, ...) override {
    va_list args;
    va_start(args, format);
    string_vappendf(text, format, args);
    va_end(args);
    text += '\n';
    throw fatal_error();
  }
  bool poll_quit() override { return wants_quit; }

  std::string text;
  std::string input;
  int interruptions = 0;
  std::function<void()> on_interruption;
  bool wants_quit = false;
};

enum : unsigned { zero = 0, v0 = 2, a0 = 4, a1, a2, a3, t0, t1, t2, ra = 31 };
enum : int { sigint = 2, sigill = 4, sigtrap = 5, sigabrt = 6, sigfpe = 8, sigbus = 10 };

constexpr uint64_t code_address = 0xffffffff80001000;
constexpr uint64_t data_address = 0xffffffff80100000;
constexpr uint64_t all_ones = ~uint64_t{0};

constexpr uint32_t immediate(unsigned op, unsigned rs, unsigned rt, int value) {
  return op << 26 | rs << 21 | rt << 16 | (value & 0xffff);
}
constexpr uint32_t special(unsigned function, unsigned rs, unsigned rt, unsigned rd,
                           unsigned sa = 0) {
  return rs << 21 | rt << 16 | rd << 11 | sa << 6 | function;
}
constexpr uint32_t addiu(unsigned rt, unsigned rs, int value) {
  return immediate(9, rs, rt, value);
}
constexpr uint32_t branch_always(int offset) { return immediate(4, zero, zero, offset); }
constexpr uint32_t mfc0(unsigned rt, unsigned rd) { return 0x40000000 | rt << 16 | rd << 11; }
constexpr uint32_t mtc0(unsigned rt, unsigned rd) { return 0x40800000 | rt << 16 | rd << 11; }
constexpr uint32_t nop = 0;
constexpr uint32_t halt = 0x03ff000d;

/// The settings that outlive an instance start afresh for each.
inline SIM_DESC open_simulator(host_callback &host, const std::string &options) {
  mips_sim::settings() = {};
  sim_chosen_byte_order().reset();
  return sim_open(SIM_OPEN_DEBUG, host, nullptr, buildargv(trim("sim " + options)));
}

class machine {
public:
  explicit machine(const std::string &options = "") : sd(open_simulator(host, options)) {
    if (!sd) throw std::runtime_error(host.text);
    sim_create_inferior(sd, nullptr);
  }
  ~machine() { sim_close(sd); }

  mips_sim::sim_cpu &cpu() { return mips_sim::cpu_of(*sd); }
  uint64_t &operator[](unsigned regno) { return cpu().registers[regno]; }
  /// The pc, counted in instructions from the start of the program.
  std::int64_t position() { return static_cast<std::int64_t>(cpu().pc() - code_address) / 4; }

  void put(uint64_t address, const words &values) {
    for (const uint32_t value : values) {
      std::uint8_t bytes[4];
      store<uint32_t>(bytes, value, sd->config.target_order);
      ASSERT_EQ(sim_write(sd, static_cast<uint32_t>(std::exchange(address, address + 4)), bytes),
                4);
    }
  }
  void put_text(uint64_t address, std::string_view text) {
    sim_write(sd, static_cast<uint32_t>(address), bytes_of(text));
  }
  /// As many of the bytes as are mapped.
  std::string get_text(uint64_t address, std::size_t size) {
    byte_vector bytes(size);
    bytes.resize(sim_read(sd, static_cast<uint32_t>(address), bytes));
    return std::string(text_of(bytes));
  }

  /// Puts the program, and a halt after it, at the pc.
  void load(words program) {
    program.push_back(halt);
    put(code_address, program);
    cpu().pc() = code_address;
  }
  /// These answer the signal of the stop; 0 for an exit.
  int resume(int signal = 0, bool step = false) {
    sim_resume(sd, step, signal);
    const sim_stop_status stop = sim_stop_reason(sd);
    return stop.reason == sim_exited ? 0 : stop.sigrc;
  }
  int step() { return resume(0, true); }
  int run(const words &program) {
    load(program);
    return resume();
  }

  /// What has been printed since the last call.
  std::string output() { return std::exchange(host.text, ""); }
  std::string command(std::string_view text) {
    sim_do_command(sd, text);
    return output();
  }

  recording_host host;
  const SIM_DESC sd;
};

/// A file name of this test's own, removed afterwards.
struct scratch_file {
  ~scratch_file() { std::remove(name.c_str()); }
  const std::string name = make_temp_file();
};
