// The stub's side of the protocol: framing, and the requests it answers.

#include "platform/stub/stub.h"

#include "pallum/digest.h"
#include "pallum/files.h"
#include "platform/stub/peer_owner.h"
#include "platform/stub/trace_agent.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "pallum/bytes.h"
#include "pallum/config.h"
#include "pallum/hex.h"
#include "quv/core/arch.h"
#include "quv/core/quv.h"
#include "sim/sim.h"

namespace {

constexpr int register_count = SIM_MIPS_PRODUCT_EXTENSION + 1;
constexpr int max_register_bytes = 8;
constexpr size_t packet_size = 0x4000;
constexpr int trap_signal = 5;
constexpr int interrupt_signal = 2;
constexpr int steps_between_polls = 256;
/// What stands for a request too long to be kept: one NUL byte, which is no request.
constexpr std::string_view oversized_request{"\0", 1};

/// A break on a TCP line arrives as the telnet command "interpret as command", "break".
constexpr int telnet_command = 0xff;
constexpr int telnet_break = 0xf3;

/// One side of the line, read through a buffer.
class line {
public:
  line(int in, int out) : in_(in), out_(out) {}

  /// A byte, or -1 at end of input.
  int get() {
    if (closed_) return -1;
    if (pos_ == end_) {
      const ssize_t got = read(in_, buffer_, sizeof buffer_);
      if (got <= 0) return -1;
      pos_ = 0;
      end_ = static_cast<size_t>(got);
    }
    return static_cast<unsigned char>(buffer_[pos_++]);
  }

  /// Whether a byte is waiting, without blocking.
  bool ready() {
    if (pos_ != end_) return true;
    pollfd fd{.fd = in_, .events = POLLIN, .revents = 0};
    return poll(&fd, 1, 0) > 0;
  }

  /// A write that fails means the debugger has gone: the line reads as ended from then on.
  void put(std::string_view bytes) {
    while (!bytes.empty() && !closed_) {
      const ssize_t written = write(out_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        closed_ = true;
        return;
      }
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }

  bool closed() const { return closed_; }
  int out_fd() const { return out_; }

  bool noack = false;

private:
  int in_, out_;
  bool closed_ = false;
  char buffer_[4096];
  size_t pos_ = 0, end_ = 0;
};

/// One request: its body, or nullopt at end of input. An interrupt, the byte 0x03 or a break, is
/// the body "\x03"; a byte outside a frame (the "g" after a break, an acknowledgement) is none.
/// A body longer than the announced packet size is read to its end but not kept, and stands as
/// the body `oversized_request`, which is answered with an error.
std::optional<std::string> read_packet(line &io) {
  for (int c = io.get();; c = io.get()) {
    if (c < 0) return std::nullopt;
    if (c == 0x03) return std::string("\x03");
    if (c == telnet_command) {
      c = io.get();
      if (c == telnet_break) return std::string("\x03");
      if (c < 0) return std::nullopt;
    }
    if (c != '$') continue;
    std::string body;
    size_t length = 0;
    unsigned sum = 0;
    while ((c = io.get()) >= 0 && c != '#') {
      if (++length <= packet_size) body += static_cast<char>(c);
      sum += static_cast<unsigned>(c);
    }
    if (length > packet_size) {
      std::fprintf(stderr, "stub: dropped a request of %zu bytes; at most %zu are taken\n", length,
                   packet_size);
      body = oversized_request;
    }
    const int high = io.get();
    const int low = io.get();
    if (low < 0) return std::nullopt;
    if (io.noack) return body;
    if (hex_p(high) && hex_p(low) && ((hex_value(high) << 4) | hex_value(low)) == (sum & 0xff)) {
      io.put("+");
      return body;
    }
    io.put("-");
  }
}

void send_packet(line &io, std::string_view body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum += c;
  std::string frame = "$";
  frame += body;
  frame += '#';
  frame += hex_digit((sum >> 4) & 0xf);
  frame += hex_digit(sum & 0xf);
  for (int tries = 0; tries < 3; ++tries) {
    io.put(frame);
    if (io.noack) return;
    const int ack = io.get();
    if (ack != '-') return;
  }
}

std::string hex_of(std::span<const uint8_t> bytes) {
  return hex_encode(byte_span(bytes.data(), bytes.size()));
}

/// The program's console as "O" packets on the line; once the debugger has let the program go,
/// straight to a descriptor of the stub's own. When the line is the stub's standard input, the
/// program's standard input is at its end: its reads would take the debugger's requests.
class console : public host_callback {
public:
  line *io = nullptr;
  int detached_fd = -1;
  bool input_is_line = false;
  int read_stdin(std::span<char> buffer) override {
    return input_is_line ? 0 : host_callback::read_stdin(buffer);
  }
  int read(int fd, std::span<char> buffer) override {
    if (fdmap(fd) == STDIN_FILENO) return read_stdin(buffer);
    return host_callback::read(fd, buffer);
  }
  int write_stdout(std::span<const char> bytes) override {
    if (detached_fd >= 0) {
      for (std::span<const char> rest = bytes; !rest.empty();) {
        const ssize_t written = ::write(detached_fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        rest = rest.subspan(static_cast<size_t>(written));
      }
    } else if (io && !bytes.empty()) {
      send_packet(*io, "O" + hex_of(std::span(reinterpret_cast<const uint8_t *>(bytes.data()),
                                              bytes.size())));
    }
    return static_cast<int>(bytes.size());
  }
  void flush_stdout() override {}
  /// The simulator's own messages (the sections it loads) would be taken for the line's bytes.
  void vprintf_filtered(const char *format, va_list args) override {
    if (!quiet) std::vfprintf(stderr, format, args);
  }
  bool quiet = false;
};

/// A watched range, and which accesses to it stop the program.
struct watch_range {
  char type;  ///< '2' writes, '3' reads, '4' both, as in the request.
  uint32_t address;
  size_t length;
  auto operator<=>(const watch_range &) const = default;
};

struct session;

/// The simulated program, as the tracing agent sees it.
class simulated_program : public traced_program {
public:
  explicit simulated_program(session &s) : s_(s) {}
  bool read_memory(uint64_t address, std::span<uint8_t> into) override;
  std::optional<uint64_t> read_register(int regno) override;
  std::vector<uint8_t> register_block() override;
  bool big_endian() const override;
  /// The simulator's addresses have 32 bits; the debugger's are sign-extended to 64.
  uint64_t address_mask() const override { return 0xffffffff; }

private:
  session &s_;
};

struct session {
  line &io;
  SIM_DESC sd;
  byte_order order;
  /// The width of every register in the debugger's block. The simulated processor is a 64-bit
  /// one whatever the program's ABI: its floating-point registers hold a double each when the
  /// status register has FR set, so a narrower block would lose their high halves.
  int register_bytes = max_register_bytes;
  std::set<uint32_t> breakpoints;
  std::set<watch_range> watches;
  /// Where the last watched access stopped the program: resuming there runs that access.
  std::optional<uint32_t> watch_stop_pc;
  bool running_program = true;
  bool breakpoint_packets = true;
  bool vcont = true;      ///< Also the thread packets.
  bool extended = false;  ///< Asked for with "!": a kill then leaves the session open.
  bool detached = false;  ///< Let go: the program is to run on to its end.
  quv *program = nullptr;
  console *host = nullptr;
  trace_agent *agent = nullptr;
};

bool simulated_program::read_memory(uint64_t address, std::span<uint8_t> into) {
  return sim_read(s_.sd, static_cast<uint32_t>(address), into) == into.size();
}

std::optional<uint64_t> simulated_program::read_register(int regno) {
  if (regno < 0 || regno >= register_count) return std::nullopt;
  uint8_t bytes[max_register_bytes] = {};
  const auto width = static_cast<size_t>(s_.register_bytes);
  if (sim_fetch_register(s_.sd, regno, std::span(bytes, width)) == 0) return std::nullopt;
  if (width == sizeof(uint64_t)) return load<uint64_t>(bytes, s_.order);
  // Held sign-extended, as the debugger holds addresses.
  return static_cast<uint64_t>(static_cast<int32_t>(load<uint32_t>(bytes, s_.order)));
}

std::vector<uint8_t> simulated_program::register_block() {
  const auto width = static_cast<size_t>(s_.register_bytes);
  std::vector<uint8_t> block(width * register_count);
  for (int regno = 0; regno < register_count; ++regno) {
    sim_fetch_register(s_.sd, regno, std::span(block.data() + width * regno, width));
  }
  return block;
}

bool simulated_program::big_endian() const { return s_.order == byte_order::big; }

uint32_t current_pc(session &s) {
  uint8_t bytes[sizeof(uint32_t)];
  sim_fetch_register(s.sd, SIM_MIPS_PC, bytes);
  return load<uint32_t>(bytes, s.order);
}

/// Sets the pc from an address of the debugger's, which may be sign-extended to 64 bits.
void set_pc(session &s, uint64_t pc) {
  uint8_t bytes[max_register_bytes];
  const auto width = static_cast<size_t>(s.register_bytes);
  if (width == sizeof(uint64_t)) {
    store<uint64_t>(bytes, pc, s.order);
  } else {
    store<uint32_t>(bytes, static_cast<uint32_t>(pc), s.order);
  }
  sim_store_register(s.sd, SIM_MIPS_PC, std::span(bytes, width));
}

std::string stop_reply(const sim_stop_status &stop) {
  char text[8];
  switch (stop.reason) {
  case sim_exited: std::snprintf(text, sizeof text, "W%02x", stop.sigrc & 0xff); break;
  case sim_signalled: std::snprintf(text, sizeof text, "X%02x", stop.sigrc & 0xff); break;
  default: std::snprintf(text, sizeof text, "S%02x", stop.sigrc & 0xff); break;
  }
  return text;
}

/// The data an instruction reads or writes.
struct memory_access {
  uint32_t address = 0;
  size_t length = 0;
  bool store = false;
};

/// The loads and stores of the base instruction set, by major opcode.
struct access_row {
  uint32_t opcode;
  uint8_t length;
  bool store;
};
constexpr access_row access_rows[] = {
    {0x20, 1, false}, {0x21, 2, false}, {0x22, 4, false}, {0x23, 4, false}, {0x24, 1, false},
    {0x25, 2, false}, {0x26, 4, false}, {0x27, 4, false}, {0x1a, 8, false}, {0x1b, 8, false},
    {0x30, 4, false}, {0x31, 4, false}, {0x34, 8, false}, {0x35, 8, false}, {0x37, 8, false},
    {0x28, 1, true},  {0x29, 2, true},  {0x2a, 4, true},  {0x2b, 4, true},  {0x2c, 8, true},
    {0x2d, 8, true},  {0x2e, 4, true},  {0x38, 4, true},  {0x39, 4, true},  {0x3c, 8, true},
    {0x3d, 8, true},  {0x3f, 8, true},
};

/// A register's value, sign-extended from the width of the debugger's block.
int64_t register_value(session &s, int regno) {
  uint8_t bytes[max_register_bytes] = {};
  const auto width = static_cast<size_t>(s.register_bytes);
  sim_fetch_register(s.sd, regno, std::span(bytes, width));
  return width == sizeof(uint64_t) ? static_cast<int64_t>(load<uint64_t>(bytes, s.order))
                                   : static_cast<int32_t>(load<uint32_t>(bytes, s.order));
}

/// The instruction word at `address`, if it can be read.
std::optional<uint32_t> instruction_at(session &s, uint32_t address) {
  uint8_t word[sizeof(uint32_t)];
  if (address & 3 || sim_read(s.sd, address, word) != sizeof word) return std::nullopt;
  return load<uint32_t>(word, s.order);
}

/// What the instruction at `address` would access, read from memory and the base register; the
/// unaligned forms are taken to touch their whole aligned word.
std::optional<memory_access> access_at(session &s, uint32_t address) {
  const std::optional<uint32_t> word = instruction_at(s, address);
  if (!word) return std::nullopt;
  const uint32_t insn = *word;
  for (const access_row &row : access_rows) {
    if (insn >> 26 != row.opcode) continue;
    const auto rs = static_cast<uint32_t>(register_value(s, static_cast<int>((insn >> 21) & 0x1f)));
    const auto offset =
        static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(insn & 0xffff)));
    uint32_t address = rs + offset;
    if (row.opcode == 0x22 || row.opcode == 0x26 || row.opcode == 0x2a || row.opcode == 0x2e) {
      address &= ~uint32_t{3};
    } else if (row.opcode == 0x1a || row.opcode == 0x1b || row.opcode == 0x2c ||
               row.opcode == 0x2d) {
      address &= ~uint32_t{7};
    }
    return memory_access{address, row.length, row.store};
  }
  return std::nullopt;
}

/// Whether the instruction at `address` halts the program where it stands: BREAK or SDBBP, or
/// MIPS16's BREAK at an odd address. What cannot be read is taken to halt it.
bool halting_instruction_at(session &s, uint32_t address) {
  if (address & 1) {
    uint8_t half[sizeof(uint16_t)];
    if (sim_read(s.sd, address & ~uint32_t{1}, half) != sizeof half) return true;
    return (load<uint16_t>(half, s.order) & 0xf81f) == 0xe805;
  }
  uint8_t word[sizeof(uint32_t)];
  if (sim_read(s.sd, address, word) != sizeof word) return true;
  const uint32_t insn = load<uint32_t>(word, s.order);
  return (insn & 0xfc00003f) == 0x0000000d || (insn & 0xfc00003f) == 0x7000003f;
}

/// Whether a step that ended where it began met a halting instruction, there or in the delay
/// slot after it, rather than running a branch to itself.
bool step_met_breakpoint(session &s, uint32_t pc) {
  return halting_instruction_at(s, pc) || (!(pc & 1) && halting_instruction_at(s, pc + 4));
}

/// Whether the instruction at `address` is a branch or jump with a delay slot, whose slot runs
/// in the same step as the branch.
bool branch_with_delay_slot_at(session &s, uint32_t address) {
  uint8_t word[sizeof(uint32_t)];
  if (address & 3 || sim_read(s.sd, address, word) != sizeof word) return false;
  const uint32_t insn = load<uint32_t>(word, s.order);
  const uint32_t opcode = insn >> 26, rs = (insn >> 21) & 0x1f, rt = (insn >> 16) & 0x1f;
  // jr and jalr; the conditional branches on a register's sign, linking or not, likely or not;
  // j, jal and jalx; beq to bgtz and their likely forms; the coprocessors' branches.
  if (opcode == 0x00) return (insn & 0x3f) == 0x08 || (insn & 0x3f) == 0x09;
  if (opcode == 0x01) return (rt & 0x0c) == 0;
  if (opcode == 0x02 || opcode == 0x03 || opcode == 0x1d) return true;
  if ((opcode >= 0x04 && opcode <= 0x07) || (opcode >= 0x14 && opcode <= 0x17)) return true;
  if (opcode >= 0x10 && opcode <= 0x13) {
    return rs == 0x08 || (opcode == 0x11 && (rs == 0x09 || rs == 0x0a));
  }
  return false;
}

/// The stop reply of a watched range that `access` touches; empty when there is none.
std::string watch_stop_for(session &s, const memory_access &access) {
  for (const watch_range &w : s.watches) {
    const bool wanted = w.type == '4' || (w.type == '2') == access.store;
    const uint64_t end = uint64_t{w.address} + w.length;
    const uint64_t access_end = uint64_t{access.address} + access.length;
    if (!wanted || access.address >= end || access_end <= w.address) continue;
    const char *name = w.type == '2' ? "watch" : w.type == '3' ? "rwatch" : "awatch";
    // The address as the debugger writes it: sign-extended when the registers are wide.
    const uint32_t hit = std::max(access.address, w.address);
    const uint64_t shown =
        s.register_bytes == sizeof(uint64_t)
            ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(hit)))
            : hit;
    char text[48];
    std::snprintf(text, sizeof text, "T%02x%s:%llx;", trap_signal, name,
                  static_cast<unsigned long long>(shown));
    return text;
  }
  return {};
}

/// Whether the delay slot of the branch `insn` runs: always, but for a likely branch only when
/// it is taken. A likely branch on another coprocessor's condition, which is not read here, is
/// taken to run it.
bool delay_slot_runs(session &s, uint32_t insn) {
  const uint32_t opcode = insn >> 26, rt = (insn >> 16) & 0x1f;
  auto reg = [&](uint32_t field) { return register_value(s, static_cast<int>(field & 0x1f)); };
  switch (opcode) {
  case 0x14: return reg(insn >> 21) == reg(insn >> 16);  // beql
  case 0x15: return reg(insn >> 21) != reg(insn >> 16);  // bnel
  case 0x16: return reg(insn >> 21) <= 0;                // blezl
  case 0x17: return reg(insn >> 21) > 0;                 // bgtzl
  case 0x01:                                             // bltzl, bgezl, bltzall, bgezall
    if ((rt & 0x0e) != 0x02) return true;
    return (rt & 1) ? reg(insn >> 21) >= 0 : reg(insn >> 21) < 0;
  case 0x11:  // bc1tl and bc1fl
    if (((insn >> 21) & 0x1f) == 0x08 && (rt & 2)) {
      const unsigned cc = rt >> 2;
      const bool set = (register_value(s, SIM_MIPS_FCR31) >> (cc == 0 ? 23 : 24 + cc)) & 1;
      return set == ((rt & 1) != 0);
    }
    return true;
  default: return true;
  }
}

/// What the next step would access: the instruction at the pc, and after a branch the one in its
/// delay slot too, which runs in the same step where it runs at all.
std::vector<memory_access> next_accesses(session &s) {
  const uint32_t pc = current_pc(s);
  std::vector<memory_access> accesses;
  if (std::optional<memory_access> access = access_at(s, pc)) accesses.push_back(*access);
  if (branch_with_delay_slot_at(s, pc) && delay_slot_runs(s, *instruction_at(s, pc)))
    if (std::optional<memory_access> access = access_at(s, pc + 4)) accesses.push_back(*access);
  return accesses;
}

/// The stop reply of a watched range that the next step would touch, which is then not run (the
/// debugger steps over it with its watchpoints lifted); empty when there is none.
std::string watch_stop(session &s) {
  if (s.watches.empty()) return {};
  for (const memory_access &access : next_accesses(s))
    if (std::string hit = watch_stop_for(s, access); !hit.empty()) return hit;
  return {};
}

/// Runs one instruction at a time until a breakpoint, a stop of the program's own, or an
/// interrupt from the debugger.
std::string resume(session &s, bool step, int signal) {
  const bool past_watched_access = s.watch_stop_pc == current_pc(s);
  s.watch_stop_pc.reset();
  for (int count = 0;; ++count) {
    if (!(count == 0 && past_watched_access)) {
      if (std::string hit = watch_stop(s); !hit.empty()) {
        s.watch_stop_pc = current_pc(s);
        return hit;
      }
    }
    const uint32_t before = current_pc(s);
    sim_resume(s.sd, true, signal);
    signal = 0;
    sim_stop_status stop = sim_stop_reason(s.sd);
    const bool stepped = stop.reason == sim_stopped && stop.sigrc == trap_signal;
    const bool met_breakpoint =
        stepped && current_pc(s) == before && step_met_breakpoint(s, before);
    if (stepped && !met_breakpoint) s.agent->arrived(current_pc(s));
    if (!stepped || step || met_breakpoint) {
      if (stop.reason != sim_stopped) s.running_program = false;
      return stop_reply(stop);
    }
    // A breakpoint in a delay slot is met at its branch, since the two run as one step.
    if (s.breakpoints.contains(current_pc(s)) || (s.breakpoints.contains(current_pc(s) + 4) &&
                                                  branch_with_delay_slot_at(s, current_pc(s)))) {
      return stop_reply(stop);
    }
    if (count % steps_between_polls == 0 && s.io.ready()) {
      // While the program runs the debugger sends nothing but an interrupt: a request that comes
      // is the resume sent again after its acknowledgement was lost, taken and not done twice.
      const std::optional<std::string> request = read_packet(s.io);
      if (!request || *request == "\x03") {
        return stop_reply({.reason = sim_stopped, .sigrc = interrupt_signal});
      }
    }
  }
}

/// Parses "ADDR,LENGTH" at the start of `text`; the position after it is left in `pos`.
bool parse_range(std::string_view text, uint32_t &address, size_t &length, size_t &pos) {
  auto number = [&](uint64_t &value) {
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && hex_p(text[pos])) {
      value = (value << 4) | hex_value(text[pos]);
      ++pos;
    }
    return pos > start && pos - start <= 16;
  };
  uint64_t a = 0, l = 0;
  if (!number(a) || pos >= text.size() || text[pos] != ',') return false;
  ++pos;
  if (!number(l) || l > packet_size) return false;
  address = static_cast<uint32_t>(a);
  length = static_cast<size_t>(l);
  return true;
}

std::string read_memory(session &s, std::string_view args) {
  uint32_t address;
  size_t length, pos = 0;
  if (!parse_range(args, address, length, pos) || pos != args.size()) return "E01";
  std::vector<uint8_t> bytes(length);
  const size_t got = sim_read(s.sd, address, bytes);
  if (got == 0 && length > 0) return "E03";
  bytes.resize(got);
  return hex_of(bytes);
}

std::string write_memory(session &s, std::string_view args, bool binary) {
  uint32_t address;
  size_t length, pos = 0;
  if (!parse_range(args, address, length, pos) || pos >= args.size() || args[pos] != ':') {
    return "E01";
  }
  std::string_view data = args.substr(pos + 1);
  std::vector<uint8_t> bytes;
  if (binary) {
    for (size_t i = 0; i < data.size(); ++i) {
      uint8_t c = static_cast<uint8_t>(data[i]);
      if (c == '}') {
        if (++i == data.size()) return "E01";  // an escape with nothing to escape
        c = static_cast<uint8_t>(data[i] ^ 0x20);
      }
      bytes.push_back(c);
    }
  } else {
    const std::optional<byte_vector> decoded = hex_decode(data);
    if (!decoded) return "E01";
    bytes.assign(decoded->begin(), decoded->end());
  }
  if (bytes.size() != length) return "E01";
  if (sim_write(s.sd, address, bytes) != length) return "E03";
  return "OK";
}

std::string register_hex(session &s, int regno) {
  uint8_t bytes[max_register_bytes] = {};
  const std::span<uint8_t> value(bytes, static_cast<size_t>(s.register_bytes));
  if (sim_fetch_register(s.sd, regno, value) == 0) return std::string(2 * value.size(), 'x');
  return hex_of(value);
}

/// Stores a register from exactly its width in hexadecimal digits.
bool store_register_hex(session &s, int regno, std::string_view hex) {
  const auto width = static_cast<size_t>(s.register_bytes);
  if (hex.size() != 2 * width) return false;
  const std::optional<byte_vector> bytes = hex_decode(hex);
  if (!bytes) return false;
  sim_store_register(s.sd, regno, std::span(bytes->data(), bytes->size()));
  return true;
}

std::string all_registers(session &s) {
  std::string out;
  for (int regno = 0; regno < register_count; ++regno) out += register_hex(s, regno);
  return out;
}

std::string store_all_registers(session &s, std::string_view hex) {
  const auto width = static_cast<size_t>(2 * s.register_bytes);
  if (hex.size() != width * register_count) return "E01";
  for (int regno = 0; regno < register_count; ++regno) {
    if (!store_register_hex(s, regno, hex.substr(width * static_cast<size_t>(regno), width))) {
      return "E01";
    }
  }
  return "OK";
}

/// "n" or "n=value" of the p and P requests.
std::string one_register(session &s, std::string_view args, bool store) {
  size_t pos = 0;
  unsigned regno = 0;
  while (pos < args.size() && hex_p(args[pos]) && pos < 8)
    regno = (regno << 4) | hex_value(args[pos++]);
  if (pos == 0 || regno >= register_count) return "E01";
  if (!store) return pos == args.size() ? register_hex(s, static_cast<int>(regno)) : "E01";
  if (pos >= args.size() || args[pos] != '=') return "E01";
  return store_register_hex(s, static_cast<int>(regno), args.substr(pos + 1)) ? "OK" : "E01";
}

std::string breakpoint_request(session &s, std::string_view body) {
  // Zt,addr,kind: breakpoints (types 0 and 1) and watched ranges (2 to 4) are kept here.
  if (body.size() < 3 || body[1] < '0' || body[1] > '4' || body[2] != ',') return "";
  uint32_t address;
  size_t kind, pos = 0;
  if (!parse_range(body.substr(3), address, kind, pos) || pos != body.size() - 3) return "E01";
  const bool insert = body[0] == 'Z';
  if (body[1] == '0' || body[1] == '1') {
    if (insert) {
      s.breakpoints.insert(address);
    } else {
      s.breakpoints.erase(address);
    }
    return "OK";
  }
  if (kind == 0) return "E01";
  const watch_range range{body[1], address, kind};
  if (insert) {
    s.watches.insert(range);
  } else {
    s.watches.erase(range);
  }
  return "OK";
}

/// The optional address after c or s, which the program resumes at; false, with nothing
/// changed, when it is no address.
bool resume_address(session &s, std::string_view args) {
  if (args.empty()) return true;
  if (args.size() > 16) return false;
  uint64_t value = 0;
  for (char c : args) {
    if (!hex_p(c)) return false;
    value = (value << 4) | hex_value(c);
  }
  set_pc(s, value);
  return true;
}

/// A signal: exactly two hexadecimal digits.
std::optional<int> signal_of(std::string_view text) {
  if (text.size() != 2 || !hex_p(text[0]) || !hex_p(text[1])) return std::nullopt;
  return static_cast<int>(hex_value(text[0]) << 4 | hex_value(text[1]));
}

/// A thread as the debugger names one: "-1" (all), or a number in hexadecimal.
bool thread_id_p(std::string_view text) {
  if (text == "-1") return true;
  if (text.empty() || text.size() > 16) return false;
  for (char c : text) {
    if (!hex_p(c)) return false;
  }
  return true;
}

struct resume_action {
  bool step = false;
  int signal = 0;
};

/// One action of a "vCont" request: "c", "s", "Cxx" or "Sxx", each with an optional ":THREAD".
std::optional<resume_action> vcont_action(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos && !thread_id_p(text.substr(colon + 1))) return std::nullopt;
  text = text.substr(0, colon);
  if (text == "c" || text == "s") return resume_action{.step = text == "s"};
  if (text.empty() || (text[0] != 'C' && text[0] != 'S')) return std::nullopt;
  const std::optional<int> signal = signal_of(text.substr(1));
  if (!signal) return std::nullopt;
  return resume_action{.step = text[0] == 'S', .signal = *signal};
}

/// "qCRC:ADDR,LENGTH": the CRC of that much memory, as the debugger computes it of its file.
std::string memory_crc(session &s, std::string_view args) {
  const size_t comma = args.find(',');
  if (comma == std::string_view::npos || comma == 0 || comma > 16) return "E01";
  uint32_t address = 0;
  uint64_t length = 0;
  size_t pos;
  for (pos = 0; pos < comma && hex_p(args[pos]); ++pos) {
    address = (address << 4) | hex_value(args[pos]);
  }
  if (pos != comma || pos + 1 >= args.size()) return "E01";
  for (pos = comma + 1; pos < args.size() && hex_p(args[pos]); ++pos) {
    length = (length << 4) | hex_value(args[pos]);
  }
  if (pos != args.size() || args.size() - comma > 17) return "E01";
  uint32_t crc = 0xffffffff;
  std::vector<uint8_t> chunk;
  for (uint64_t done = 0; done < length;) {
    chunk.resize(static_cast<size_t>(std::min<uint64_t>(length - done, 4096)));
    if (sim_read(s.sd, static_cast<uint32_t>(address + done), chunk) != chunk.size()) return "E03";
    crc = crc32_msb_update(crc, chunk);
    done += chunk.size();
  }
  char text[16];
  std::snprintf(text, sizeof text, "C%x", crc);
  return text;
}

/// Starts the program afresh, as "vRun" asks.
std::string restart(session &s) {
  s.host->quiet = true;
  sim_load(s.sd, s.program->filename);
  s.host->quiet = false;
  sim_create_inferior(s.sd, s.program);
  s.running_program = true;
  return "S05";
}

/// "vCont;ACTION[:THREAD]...": the one thread runs by the first action. Every action must be
/// well formed, or nothing runs.
std::string vcont_request(session &s, std::string_view args) {
  if (!s.running_program) return "W00";
  if (!args.starts_with(';')) return "E01";
  std::optional<resume_action> first;
  for (std::string_view rest = args.substr(1);;) {
    const size_t end = rest.find(';');
    const std::optional<resume_action> action = vcont_action(rest.substr(0, end));
    if (!action) return "E01";
    if (!first) first = action;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return resume(s, first->step, first->signal);
}

std::optional<std::string> v_request(session &s, std::string_view body) {
  if (body == "vCont?") return s.vcont ? "vCont;c;C;s;S" : "";
  if (body.starts_with("vCont;") && s.vcont) return vcont_request(s, body.substr(5));
  if (body.starts_with("vRun;")) return restart(s);
  // The one program is the process attached to; a killed one is there again.
  if (body.starts_with("vAttach;")) {
    if (!s.running_program) return restart(s);
    return "S05";
  }
  if (body.starts_with("vKill;")) {
    s.running_program = false;
    return "OK";
  }
  return "";
}

/// Answers one request; nullopt when the session ends.
/// While a trace frame is selected the frame answers reads, and the program is not to be changed.
std::optional<std::string> answer_from_frame(session &s, std::string_view body) {
  const std::string_view args = body.substr(1);
  switch (body[0]) {
  case 'g': return s.agent->frame_registers(register_count, static_cast<size_t>(s.register_bytes));
  case 'p': {
    size_t pos = 0;
    unsigned regno = 0;
    while (pos < args.size() && hex_p(args[pos]) && pos < 8)
      regno = (regno << 4) | hex_value(args[pos++]);
    if (pos == 0 || pos != args.size() || regno >= register_count) return "E01";
    const auto width = static_cast<size_t>(2 * s.register_bytes);
    return s.agent->frame_registers(register_count, static_cast<size_t>(s.register_bytes))
        .substr(width * regno, width);
  }
  case 'm': {
    uint32_t address;
    size_t length, pos = 0;
    if (!parse_range(args, address, length, pos) || pos != args.size()) return "E01";
    return s.agent->frame_memory(address, length);
  }
  case 'G':
  case 'P':
  case 'M':
  case 'X':
  case 'c':
  case 's':
  case 'C':
  case 'S': return "E01";
  default: return std::nullopt;
  }
}

std::optional<std::string> answer(session &s, std::string_view body) {
  if (body.empty()) return "";
  if (body.starts_with("QT") || body.starts_with("qT")) {
    if (std::optional<std::string> reply = s.agent->answer(body)) return reply;
  }
  if (s.agent->frame_selected()) {
    if (std::optional<std::string> reply = answer_from_frame(s, body)) return reply;
  }
  const std::string_view args = body.substr(1);
  switch (body[0]) {
  case '?': return s.running_program ? "S05" : "W00";
  case 'g': return all_registers(s);
  case 'G': return store_all_registers(s, args);
  case 'p': return one_register(s, args, false);
  case 'P': return one_register(s, args, true);
  case 'm': return read_memory(s, args);
  case 'M': return write_memory(s, args, false);
  case 'X': return write_memory(s, args, true);
  case 'c':
  case 's':
    if (!s.running_program) return "W00";
    if (!resume_address(s, args)) return "E01";
    return resume(s, body[0] == 's', 0);
  case 'C':
  case 'S': {
    if (!s.running_program) return "W00";
    // "Cxx" or "Cxx;ADDR".
    const std::optional<int> signal = signal_of(args.substr(0, 2));
    if (!signal || (args.size() > 2 && args[2] != ';')) return "E01";
    if (args.size() > 2 && (args.size() == 3 || !resume_address(s, args.substr(3)))) return "E01";
    return resume(s, body[0] == 'S', *signal);
  }
  case 'Z':
  case 'z': return s.breakpoint_packets ? breakpoint_request(s, body) : "";
  case 'H':
    return (body.size() > 1 && (body[1] == 'g' || body[1] == 'c') && thread_id_p(body.substr(2)))
               ? "OK"
               : "E01";
  case 'T': return s.vcont && args == "1" ? "OK" : "E01";
  case 'k':
    if (!s.extended) return std::nullopt;
    s.running_program = false;
    return "";
  case '!': s.extended = true; return "OK";
  case 'R':
    if (s.extended) restart(s);
    return "";
  case 'v': return v_request(s, body);
  case 'D': s.detached = true; return "OK";
  case 'q':
    if (body.starts_with("qSupported"))
      return "PacketSize=4000;QStartNoAckMode+;ConditionalTracepoints+";
    if (body == "qC") return s.vcont ? "QC1" : "";
    if (body == "qfThreadInfo") return !s.vcont ? "" : s.running_program ? "m1" : "l";
    if (body == "qsThreadInfo") return s.vcont ? "l" : "";
    if (body == "qAttached") return "0";
    if (body.starts_with("qCRC:")) return memory_crc(s, body.substr(5));
    return "";
  default: return "";
  }
}

/// Lets a detached program run to its end with its output on the stub's own standard output,
/// or on its standard error when standard output is the line; the result is the program's exit
/// status, or 128 and the signal that ended it.
int run_to_end(session &s, int line_fd) {
  s.host->detached_fd = line_fd == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO;
  for (;;) {
    const uint32_t before = current_pc(s);
    sim_resume(s.sd, false, 0);
    const sim_stop_status stop = sim_stop_reason(s.sd);
    if (stop.reason == sim_exited) return stop.sigrc & 0xff;
    // A stop that gets nowhere (a breakpoint instruction of the program's own) would repeat.
    if (stop.reason != sim_stopped || current_pc(s) == before) return 128 + (stop.sigrc & 0x7f);
  }
}

}  // namespace

int run_stub(const stub_options &options) {
  // A debugger that hangs up is seen as a failed write, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
  line io(options.in_fd, options.out_fd);
  console host;
  host.init();
  host.input_is_line = options.in_fd == STDIN_FILENO;
  const std::vector<std::string> argv{"stub"};
  quv *program = quv_openr(options.program, nullptr);
  const bool executable = program && quv_check_format(program, quv_object);
  // The simulator takes its byte order from the program it is opened with.
  SIM_DESC sd = sim_open(SIM_OPEN_DEBUG, host, executable ? program : nullptr, argv);
  host.quiet = true;
  const bool loaded = sd && sim_load(sd, options.program) == SIM_RC_OK;
  host.quiet = false;
  if (!loaded) {
    std::fprintf(stderr, "stub: cannot load %s\n", options.program.c_str());
    return 1;
  }
  if (!executable) {
    std::fprintf(stderr, "stub: %s is not an executable\n", options.program.c_str());
    return 1;
  }
  sim_create_inferior(sd, program);
  session s{.io = io,
            .sd = sd,
            .order = quv_little_endian(program) ? byte_order::little : byte_order::big,
            .breakpoint_packets = options.breakpoint_packets,
            .vcont = options.vcont,
            .program = program,
            .host = &host};
  simulated_program traced(s);
  trace_agent agent(traced);
  s.agent = &agent;
  host.io = &io;
  int status = 0;  // that of the last program that ran to its end after a detach
  for (;;) {
    const std::optional<std::string> request = read_packet(io);
    if (!request) break;
    if (*request == "\x03") continue;  // nothing runs between requests
    if (*request == oversized_request) {
      send_packet(io, "E01");
      continue;
    }
    if (*request == "QStartNoAckMode") {
      send_packet(io, "OK");
      io.noack = true;
      continue;
    }
    const std::optional<std::string> reply = answer(s, *request);
    if (!reply) break;
    // A kill or a restart in extended mode is answered by nothing.
    if (s.extended && (*request == "k" || request->starts_with('R'))) continue;
    send_packet(io, *reply);
    if (!s.detached) continue;
    // Let go, the program runs on to its end. In extended mode the session goes on, and an
    // attach then starts the program again, as after a kill.
    status = s.running_program ? run_to_end(s, options.out_fd) : 0;
    s.running_program = false;
    s.detached = false;
    host.detached_fd = -1;
    if (!s.extended) break;
  }
  sim_close(sd);
  quv_close(program);
  return status;
}

namespace {

constexpr char usage_text[] =
    "usage: stub [--port N [--any-user]] [--no-breakpoint-packets] [--plain] PROGRAM\n";

void print_help() {
  std::fputs(usage_text, stdout);
  std::fputs("Serves the remote debugging protocol for PROGRAM, run on the simulator, on standard\n"
             "input and output, or on one connection to the loopback port N. A connection is\n"
             "served only from a socket of the user who runs the stub, unless --any-user says\n"
             "otherwise; others are closed unanswered.\n"
             "\n"
             "  --port N                  listen on port N (1 to 65535) for the debugger\n"
             "  --any-user                serve a connection from any local user: the debugger\n"
             "                            then reaches this user's files through the program\n"
             "  --no-breakpoint-packets   refuse the breakpoint and watchpoint requests\n"
             "  --plain                   refuse vCont and the thread requests\n"
             "  --help                    print this text and exit\n"
             "  --version                 print the version and exit\n",
             stdout);
}

/// A port number from 1 to 65535, written in decimal and nothing else.
std::optional<int> port_number(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

/// Whether the connection may be served; says why not on the standard error.
bool accepts_peer(int connection, bool any_user) {
  if (any_user) return true;
  const std::optional<uid_t> owner = loopback_peer_owner(connection);
  if (owner && *owner == geteuid()) return true;
  const std::string peer = peer_name(connection);
  if (owner) {
    std::fprintf(stderr,
                 "stub: refused a connection from %s of user %u; it serves only user %u "
                 "(--any-user serves every user)\n",
                 peer.c_str(), static_cast<unsigned>(*owner), static_cast<unsigned>(geteuid()));
  } else {
    std::fprintf(stderr, "stub: refused a connection from %s: cannot tell whose it is\n",
                 peer.c_str());
  }
  return false;
}

/// The first connection on the loopback port that may be served; -1 after a report.
int accept_connection(int port, bool any_user) {
  const unique_fd listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int on = 1;
  setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(listener.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) < 0 ||
      listen(listener.get(), 1) < 0) {
    std::perror("stub: listen");
    return -1;
  }
  for (;;) {
    unique_fd connection(accept(listener.get(), nullptr, nullptr));
    if (connection.get() < 0 && errno == EINTR) continue;
    if (connection.get() < 0) {
      std::perror("stub: accept");
      return -1;
    }
    if (accepts_peer(connection.get(), any_user)) return connection.release();
  }
}

}  // namespace

int stub_main(int argc, char **argv) {
  stub_options options;
  int port = -1;
  bool any_user = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help") {
      print_help();
      return 0;
    } else if (word == "--version") {
      std::printf("stub (%s) %s\n%s\n%s\n", KALDRUNEX_NAME, KALDRUNEX_VERSION, KALDRUNEX_COPYRIGHT,
                  KALDRUNEX_NOTICE);
      return 0;
    } else if (word == "--no-breakpoint-packets") {
      options.breakpoint_packets = false;
    } else if (word == "--plain") {
      options.vcont = false;
    } else if (word == "--any-user") {
      any_user = true;
    } else if (word == "--port") {
      const std::optional<int> number = i + 1 < argc ? port_number(argv[i + 1]) : std::nullopt;
      if (!number) {
        std::fprintf(stderr, "stub: --port needs a port number from 1 to 65535%s%s%s\n",
                     i + 1 < argc ? ", not '" : "", i + 1 < argc ? argv[i + 1] : "",
                     i + 1 < argc ? "'" : "");
        return 2;
      }
      port = *number;
      ++i;
    } else if (word.starts_with("--")) {
      std::fprintf(stderr, "stub: unknown option %s\n%s", argv[i], usage_text);
      return 2;
    } else {
      options.program = argv[i];
    }
  }
  if (options.program.empty()) {
    std::fputs(usage_text, stderr);
    return 2;
  }
  if (port < 0) {
    if (any_user) {
      std::fprintf(stderr, "stub: --any-user needs --port\n%s", usage_text);
      return 2;
    }
    return run_stub(options);
  }
  const int connection = accept_connection(port, any_user);
  if (connection < 0) return 1;
  options.in_fd = connection;
  options.out_fd = connection;
  return run_stub(options);
}
