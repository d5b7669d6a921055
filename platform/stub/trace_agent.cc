// The tracing agent's definitions, runs, frames and requests.

#include "platform/stub/trace_agent.h"

#include <cstdio>
#include <cstring>

#include "pallum/hex.h"

namespace {

/// Room for frames; a frame that does not fit ends the run as "buffer full".
constexpr size_t trace_buffer_size = 0x10000;
/// A memory block holds at most this much; a longer range takes several.
constexpr uint64_t max_block_length = 0xffff;
// A frame starts with its tracepoint number as an int16_t and the byte count of its blocks as an
// int32_t, 2 + 4 = 6. `record_frame` writes these and `selected_blocks` reads the count back at
// offset 2, so the three must change together.
constexpr size_t frame_header_size = 6;

/// Reads a hexadecimal number at `pos`; nothing when no digit is there or it is too long.
std::optional<uint64_t> hex_number(std::string_view text, size_t &pos) {
  const size_t start = pos;
  uint64_t value = 0;
  while (pos < text.size() && hex_p(text[pos])) {
    value = (value << 4) | hex_value(text[pos]);
    ++pos;
  }
  // Sixteen digits fill the 64 bits. A longer run has already shifted its top digits out of
  // `value`, so it is refused rather than cut; leading zeros count too. `pos` has moved past the
  // digits even then, so a caller must give up and not try another reading from there.
  if (pos == start || pos - start > 16) return std::nullopt;
  return value;
}

// `pos` moves only on a match, so a failed call costs nothing and callers can try one letter after
// another at the same place, as the option loop of `define_tracepoint` does.
bool expect(std::string_view text, size_t &pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

/// "-1" or a hexadecimal register number.
std::optional<int> base_register(std::string_view text, size_t &pos) {
  // `hex_number` takes no sign, so "-1" must be tried first. It means no base register:
  // `record_frame` then leaves the base at 0 and the start is an absolute address.
  if (text.substr(pos).starts_with("-1")) {
    pos += 2;
    return -1;
  }
  const std::optional<uint64_t> regno = hex_number(text, pos);
  if (!regno || *regno > 0xffff) return std::nullopt;
  return static_cast<int>(*regno);
}

/// "Xlen,bytes" at `pos`, the length in bytes; nothing when the bytes do not match it.
std::optional<std::vector<uint8_t>> program_at(std::string_view text, size_t &pos) {
  const std::optional<uint64_t> length = hex_number(text, pos);
  // The length is held against the digits that are left before it is doubled, so `2 * *length`
  // cannot overflow below. With "3,220127", six digits remain after the comma, and 3 <= 6 / 2
  // passes; a length of 4 would be refused.
  if (!length || !expect(text, pos, ',') || *length > (text.size() - pos) / 2) return std::nullopt;
  const std::optional<byte_vector> bytes = hex_decode(text.substr(pos, 2 * *length));
  if (!bytes) return std::nullopt;
  // Leaves `pos` just behind the bytes, where another action or option may follow.
  pos += 2 * *length;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

/// The actions of one piece, which may hold several back to back.
std::optional<std::vector<trace_action>> parse_actions(std::string_view piece) {
  // No separator stands between actions. None of the letters R, M and X is a hexadecimal digit, so
  // the number before a letter ends there: "R03M-1,1000,8" gives a register action, then 8 bytes
  // at 0x1000. An empty piece gives an empty list, which is no error.
  std::vector<trace_action> actions;
  size_t pos = 0;
  while (pos < piece.size()) {
    trace_action action{.kind = piece[pos++]};
    switch (action.kind) {
    case 'R':
      // The mask: every register is recorded whatever it names.
      if (pos >= piece.size() || !hex_p(piece[pos])) return std::nullopt;
      while (pos < piece.size() && hex_p(piece[pos])) ++pos;
      break;
    case 'M': {
      const std::optional<int> base = base_register(piece, pos);
      if (!base || !expect(piece, pos, ',')) return std::nullopt;
      const std::optional<uint64_t> start = hex_number(piece, pos);
      if (!start || !expect(piece, pos, ',')) return std::nullopt;
      const std::optional<uint64_t> length = hex_number(piece, pos);
      if (!length) return std::nullopt;
      action.base_register = *base;
      action.start = *start;
      action.length = *length;
      break;
    }
    case 'X': {
      std::optional<std::vector<uint8_t>> program = program_at(piece, pos);
      if (!program) return std::nullopt;
      action.program = std::move(*program);
      break;
    }
    // One unknown letter refuses the whole piece. The caller adds actions only after a full parse,
    // so none of a bad piece's actions reach the tracepoint.
    default: return std::nullopt;
    }
    actions.push_back(std::move(action));
  }
  return actions;
}

// Writes the value in the host's byte order, whatever the traced program's order is; `native_at`
// is the matching reader.
template <typename T>
void append_native(std::vector<uint8_t> &to, T value) {
  uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  to.insert(to.end(), bytes, bytes + sizeof value);
}

// The copy allows any alignment, which matters because blocks of odd sizes follow each other in
// the buffer. The range is not checked here: the caller must know that `at + sizeof value` lies
// within `from`.
template <typename T>
T native_at(std::span<const uint8_t> from, size_t at) {
  T value;
  std::memcpy(&value, from.data() + at, sizeof value);
  return value;
}

std::string hex_of(std::span<const uint8_t> bytes) {
  return hex_encode(byte_span(bytes.data(), bytes.size()));
}

// Text beyond 127 characters is cut. Parts of free length, such as conditions, actions and names,
// are therefore appended to the result by the callers and not passed through the pattern.
std::string format(const char *pattern, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

}  // namespace

/// What a program run by the agent reaches of the traced program. As it stands it records
/// nothing, as a condition must not.
struct trace_agent::evaluating : agent_host {
  evaluating(traced_program &program, std::map<int, trace_variable> &variables)
      : program(program), variables(variables) {}

  bool read_memory(uint64_t address, std::span<uint8_t> into) override {
    return program.read_memory(address, into);
  }
  std::optional<uint64_t> read_register(int regno) override { return program.read_register(regno); }
  bool big_endian() const override { return program.big_endian(); }
  void record_memory(uint64_t, uint64_t) override {}
  void record_variable(int) override {}

  int64_t variable(int number) override {
    // An undefined variable reads as 0, and the lookup does not create it.
    auto found = variables.find(number);
    return found == variables.end() ? 0 : found->second.value;
  }

  void set_variable(int number, int64_t value) override {
    // Creates the variable when it was never defined, so a program may set any number. The map is
    // the agent's own, held by reference: an assignment lasts after the program ends, also when a
    // condition makes it or when the frame being made is later dropped.
    trace_variable &v = variables[number];
    v.number = number;
    v.value = value;
    v.known = true;
  }

  traced_program &program;
  std::map<int, trace_variable> &variables;
};

/// The frame being made: its blocks so far, within the room left in the buffer.
struct trace_agent::collecting : evaluating {
  collecting(traced_program &program, std::map<int, trace_variable> &variables, size_t room)
      : evaluating(program, variables), room(room) {}

  void record_memory(uint64_t address, uint64_t length) override {
    while (length > 0 && !full) {
      // Keeps the length within the block's 16-bit field. It also bounds the allocation: however
      // long a range is asked for, at most 0xffff bytes are set aside before `fits` can refuse.
      const uint64_t piece = std::min(length, max_block_length);
      std::vector<uint8_t> bytes(static_cast<size_t>(piece));
      // What the program cannot read is not recorded; the debugger then finds it missing.
      if (!program.read_memory(address, bytes)) return;
      // 11 is the type letter, the 8-byte address and the 2-byte length that precede the data.
      if (!fits(11 + bytes.size())) return;
      blocks.push_back('M');
      append_native<uint64_t>(blocks, address);
      append_native<uint16_t>(blocks, static_cast<uint16_t>(piece));
      blocks.insert(blocks.end(), bytes.begin(), bytes.end());
      address += piece;
      length -= piece;
    }
  }

  void record_variable(int number) override {
    // 13 is the type letter, the 4-byte number and the 8-byte value. The value is the one held at
    // this moment, so a program that sets a variable after recording it leaves the earlier value
    // in the frame.
    if (!fits(13)) return;
    blocks.push_back('V');
    append_native<int32_t>(blocks, number);
    append_native<int64_t>(blocks, variable(number));
  }

  void record_registers() {
    // Several actions of one tracepoint may ask for registers; the frame needs them once, since
    // the program does not run while the frame is made.
    if (registers_recorded) return;
    const std::vector<uint8_t> block = program.register_block();
    // An 'R' block carries no length. Whoever walks the frame must supply the same size, which is
    // why the readers pass the size of `register_block()` to `for_each_block`.
    if (!fits(1 + block.size())) return;
    blocks.push_back('R');
    blocks.insert(blocks.end(), block.begin(), block.end());
    registers_recorded = true;
  }

  // A refusal also marks the frame as full, and that mark is not taken back. A smaller block may
  // still be added afterwards, but `record_frame` then drops the frame as a whole.
  bool fits(size_t bytes) {
    if (blocks.size() + bytes <= room) return true;
    full = true;
    return false;
  }

  size_t room;
  std::vector<uint8_t> blocks;
  bool registers_recorded = false;
  bool full = false;
};

// Nothing is returned for a request not known here, which differs from "E01", the answer to a
// known request that is refused.
std::optional<std::string> trace_agent::answer(std::string_view request) {
  if (request == "QTinit") {
    definitions_.clear();
    variables_.clear();
    readonly_.clear();
    buffer_.clear();
    frames_.clear();
    running_ = ever_run_ = false;
    stop_reason_ = "tnotrun";
    // These are indexes into the frames and the definitions just cleared, so they must be reset
    // along with them.
    selected_ = stepping_ = -1;
    return "OK";
  }
  if (request.starts_with("QTDP:")) return define_tracepoint(request.substr(5));
  if (request.starts_with("QTDV:")) return define_variable(request.substr(5));
  if (request.starts_with("QTro")) return set_readonly_regions(request.substr(4));
  if (request == "QTStart") return start();
  if (request == "QTStop") {
    // A run that has already ended keeps its reason: a late "QTStop" does not turn "tfull" into
    // "tstop".
    if (running_) stop("tstop");
    return "OK";
  }
  if (request.starts_with("QTDisconnected:")) {
    // Whether a trace runs on without the debugger: it always does here, but the flag must be one.
    size_t pos = 15;
    const std::optional<uint64_t> flag = hex_number(request, pos);
    return flag && *flag <= 1 && pos == request.size() ? "OK" : "E01";
  }
  if (request == "qTStatus") return status();
  if (request.starts_with("QTFrame:")) return find_frame(request.substr(8));
  if (request.starts_with("qTV:")) return variable_value(request.substr(4));
  if (request.starts_with("qTBuffer:")) return raw_buffer(request.substr(9));
  // The "f" requests put the cursor back to the start and the "s" requests go on from it, so an
  // upload has to begin with "qTfP" or "qTfV".
  if (request == "qTfP") {
    upload_definition_ = 0;
    upload_piece_ = 0;
    return next_definition_piece();
  }
  if (request == "qTsP") return next_definition_piece();
  if (request == "qTfV") {
    upload_variable_ = 0;
    return next_variable_piece();
  }
  if (request == "qTsV") return next_variable_piece();
  return std::nullopt;
}

// Number and address together name a definition, so one number may stand at several addresses. The
// address is compared as sent, without the mask. The pointer is good only until `definitions_`
// grows.
trace_definition *trace_agent::find_definition(int number, uint64_t address) {
  for (trace_definition &tp : definitions_) {
    if (tp.number == number && tp.address == address) return &tp;
  }
  return nullptr;
}

/// "N:ADDR:E:STEP:PASS[:Fsize][:Xlen,cond]" defines a tracepoint, and "-N:ADDR:PIECE" adds
/// actions to it ("S" first for the while-stepping block's); a "-" at the end says more follow.
std::string trace_agent::define_tracepoint(std::string_view args) {
  if (running_) return "E01";
  if (args.ends_with('-')) args.remove_suffix(1);
  const bool piece = args.starts_with('-');
  size_t pos = piece ? 1 : 0;
  const std::optional<uint64_t> number = hex_number(args, pos);
  // The upper limit is what the int16_t in a frame's header can hold.
  if (!number || *number == 0 || *number > 0x7fff || !expect(args, pos, ':')) return "E01";
  const std::optional<uint64_t> address = hex_number(args, pos);
  if (!address || !expect(args, pos, ':')) return "E01";
  if (piece) {
    trace_definition *tp = find_definition(static_cast<int>(*number), *address);
    if (!tp) return "E01";
    std::string_view text = args.substr(pos);
    // The 'S' has a lasting effect: later pieces for this tracepoint go to the stepping list even
    // without one, so the ordinary actions must come first.
    if (text.starts_with('S')) {
      tp->receiving_steps = true;
      text.remove_prefix(1);
    }
    std::optional<std::vector<trace_action>> actions = parse_actions(text);
    if (!actions) return "E01";
    auto &into = tp->receiving_steps ? tp->step_collect : tp->collect;
    // The parsed actions are what `record_frame` carries out; the text, without its 'S', is kept
    // for `next_definition_piece` to send back as it came.
    into.insert(into.end(), actions->begin(), actions->end());
    (tp->receiving_steps ? tp->step_actions : tp->actions).emplace_back(text);
    return "OK";
  }
  // Built aside and stored at the end, so a malformed request leaves an earlier definition of the
  // same tracepoint as it was.
  trace_definition tp{.number = static_cast<int>(*number), .address = *address};
  if (pos >= args.size() || (args[pos] != 'E' && args[pos] != 'D')) return "E01";
  tp.enabled = args[pos++] == 'E';
  if (!expect(args, pos, ':')) return "E01";
  const std::optional<uint64_t> step = hex_number(args, pos);
  if (!step || !expect(args, pos, ':')) return "E01";
  const std::optional<uint64_t> pass = hex_number(args, pos);
  if (!pass) return "E01";
  tp.step_count = *step;
  tp.pass_count = *pass;
  while (expect(args, pos, ':')) {
    if (expect(args, pos, 'F')) {
      // Fast tracepoints are recorded like the others: every instruction is watched anyway.
      if (!hex_number(args, pos)) return "E01";
    } else if (expect(args, pos, 'X')) {
      std::optional<std::vector<uint8_t>> condition = program_at(args, pos);
      if (!condition) return "E01";
      tp.condition = std::move(*condition);
    } else {
      return "E01";
    }
  }
  if (pos != args.size()) return "E01";
  // A repeated definition replaces the old one at its place in the list. The actions collected for
  // the old one go with it and have to be sent again.
  if (trace_definition *old = find_definition(tp.number, tp.address)) {
    *old = std::move(tp);
  } else {
    definitions_.push_back(std::move(tp));
  }
  return "OK";
}

/// "N:INITIAL:BUILTIN:NAME", the name in hexadecimal.
std::string trace_agent::define_variable(std::string_view args) {
  size_t pos = 0;
  const std::optional<uint64_t> number = hex_number(args, pos);
  // The limit lets the number fit both the map's int key and the int32_t of a 'V' block.
  if (!number || *number > 0x7fffffff || !expect(args, pos, ':')) return "E01";
  const std::optional<uint64_t> initial = hex_number(args, pos);
  if (!initial || !expect(args, pos, ':')) return "E01";
  const std::optional<uint64_t> builtin = hex_number(args, pos);
  if (!builtin || !expect(args, pos, ':')) return "E01";
  const std::optional<byte_vector> name = hex_decode(args.substr(pos));
  if (!name) return "E01";
  trace_variable &v = variables_[static_cast<int>(*number)];
  // The initial value is 64 bits in two's complement, so ffffffffffffffff defines -1.
  v = {.number = static_cast<int>(*number),
       .initial = static_cast<int64_t>(*initial),
       .value = static_cast<int64_t>(*initial),
       .builtin = *builtin != 0,
       .name = std::string(name->begin(), name->end())};
  return "OK";
}

/// ":START,END" for each read-only region.
std::string trace_agent::set_readonly_regions(std::string_view args) {
  std::vector<std::pair<uint64_t, uint64_t>> regions;
  size_t pos = 0;
  while (expect(args, pos, ':')) {
    const std::optional<uint64_t> start = hex_number(args, pos);
    if (!start || !expect(args, pos, ',')) return "E01";
    const std::optional<uint64_t> end = hex_number(args, pos);
    if (!end) return "E01";
    // Masked here because `frame_memory` masks the address it looks up, and the two are compared
    // in `readonly`. The end is the first address after the region.
    regions.emplace_back(*start & program_.address_mask(), *end & program_.address_mask());
  }
  if (pos != args.size()) return "E01";
  // The new list replaces the old one, and only when all of it was read; a request without regions
  // empties it.
  readonly_ = std::move(regions);
  return "OK";
}

std::string trace_agent::start() {
  // The definitions stay and the last run's frames go. Hits and variables start afresh, so pass
  // counts and conditions do not depend on an earlier run.
  buffer_.clear();
  frames_.clear();
  selected_ = -1;
  stepping_ = -1;
  for (trace_definition &tp : definitions_) tp.hits = 0;
  for (auto &[number, v] : variables_) {
    v.value = v.initial;
    v.known = true;
  }
  running_ = true;
  ever_run_ = true;
  return "OK";
}

// Ends the run but keeps the frames, which can be searched only from now on, as `find_frame`
// refuses while a run is on. Dropping `stepping_` ends an unfinished while-stepping block too.
void trace_agent::stop(const char *reason, int tracepoint) {
  running_ = false;
  stepping_ = -1;
  stop_reason_ = reason;
  stopping_tracepoint_ = tracepoint;
}

std::string trace_agent::status() const {
  const size_t free = trace_buffer_size - buffer_.size();
  if (running_) return format("T1;tframes:%zx;tfree:%zx", frames_.size(), free);
  if (!ever_run_) return "T0;tnotrun:0";
  // The tracepoint number is in hexadecimal like the counts: a run ended by the pass count of
  // tracepoint 16 reports "tpasscount:10".
  return format("T0;%s:%x;tframes:%zx;tfree:%zx", stop_reason_.c_str(), stopping_tracepoint_,
                frames_.size(), free);
}

bool trace_agent::condition_holds(trace_definition &tp) {
  if (tp.condition.empty()) return true;
  evaluating host(program_, variables_);
  const agent_outcome outcome = run_agent_program(tp.condition, host);
  // A condition that faults counts as false, so the tracepoint records nothing and its hit count
  // stays.
  return outcome.fault == agent_fault::none && outcome.top != 0;
}

// A frame is kept whole or not at all: blocks gather in `frame`, and the buffer and index change
// only after the last action. False means that the run has been stopped, and the caller must
// return at once.
bool trace_agent::record_frame(const trace_definition &tp, const std::vector<trace_action> &actions,
                               uint64_t pc) {
  // The header is taken off the room before any block is made. With 0xff00 bytes in use, `used` is
  // 0xff06 and 0xfa bytes remain for blocks.
  const size_t used = buffer_.size() + frame_header_size;
  collecting frame(program_, variables_, used < trace_buffer_size ? trace_buffer_size - used : 0);
  for (const trace_action &action : actions) {
    switch (action.kind) {
    case 'R': frame.record_registers(); break;
    case 'M': {
      uint64_t base = 0;
      if (action.base_register >= 0) {
        const std::optional<uint64_t> value = program_.read_register(action.base_register);
        // An unreadable base register skips this action alone; the others still go into the frame.
        if (!value) break;
        base = *value;
      }
      // The sum wraps at 64 bits, so a start of fffffffffffffff8 on a base of 0x1000 gives 0xff8,
      // eight bytes below the register's value.
      frame.record_memory(base + action.start, action.length);
      break;
    }
    // Only 'X' gets here, as `parse_actions` lets no other letter through.
    default:
      // A program that faults keeps what it recorded before the fault.
      run_agent_program(action.program, frame);
      break;
    }
  }
  if (frame.full) {
    stop("tfull");
    return false;
  }
  // The offset must be taken before the header is appended, while the buffer's end is still the
  // frame's start. The pc is held in this index alone and is not part of the raw buffer.
  frames_.push_back({.offset = buffer_.size(), .tracepoint = tp.number, .pc = pc});
  append_native<int16_t>(buffer_, static_cast<int16_t>(tp.number));
  append_native<int32_t>(buffer_, static_cast<int32_t>(frame.blocks.size()));
  buffer_.insert(buffer_.end(), frame.blocks.begin(), frame.blocks.end());
  return true;
}

void trace_agent::arrived(uint64_t pc) {
  if (!running_) return;
  pc &= program_.address_mask();
  // Stepping comes before the tracepoints. In the other order, the arrival that hits a tracepoint
  // would also count as the first of its own steps; as it is, a step count of 2 records the two
  // arrivals after the hit.
  if (stepping_ >= 0) {
    const trace_definition &tp = definitions_[static_cast<size_t>(stepping_)];
    if (!record_frame(tp, tp.step_collect, pc)) return;
    if (--steps_left_ == 0) stepping_ = -1;
  }
  for (size_t i = 0; i < definitions_.size(); ++i) {
    trace_definition &tp = definitions_[i];
    if (!tp.enabled || (tp.address & program_.address_mask()) != pc || !condition_holds(tp)) {
      continue;
    }
    if (!record_frame(tp, tp.collect, pc)) return;
    // Counted only after the frame was stored, so a frame that did not fit is no hit.
    ++tp.hits;
    // There is one stepping state for all tracepoints: a new hit takes it over and cuts short a
    // block still under way.
    if (tp.step_count > 0) {
      stepping_ = static_cast<int>(i);
      steps_left_ = tp.step_count;
    }
    // A pass count of 0 sets no limit. With 3, the third frame is kept and then the run ends,
    // before that hit's steps and before any later tracepoint at the same address.
    if (tp.pass_count > 0 && tp.hits >= tp.pass_count) {
      stop("tpasscount", tp.number);
      return;
    }
  }
}

/// "N", "pc:ADDR", "tdp:N", "range:A:B" or "outside:A:B". A number selects that frame (all ones
/// leaves the frames); the searches look at the frames after the selected one.
std::string trace_agent::find_frame(std::string_view args) {
  if (running_) return "E01";
  enum { by_pc, by_tracepoint, in_range, outside_range } kind;
  size_t pos = 0;
  if (args.starts_with("pc:")) {
    kind = by_pc;
    pos = 3;
  } else if (args.starts_with("tdp:")) {
    kind = by_tracepoint;
    pos = 4;
  } else if (args.starts_with("range:")) {
    kind = in_range;
    pos = 6;
  } else if (args.starts_with("outside:")) {
    kind = outside_range;
    pos = 8;
  } else {
    const std::optional<uint64_t> number = hex_number(args, pos);
    if (!number || pos != args.size()) return "E01";
    // All ones in 32 bits, that is -1 as the debugger writes it.
    if (*number == 0xffffffff) {
      selected_ = -1;
      return "OK";
    }
    // A failed selection or search leaves the selected frame as it was.
    if (*number >= frames_.size()) return "F-1";
    selected_ = static_cast<int>(*number);
    return format("F%xT%x", selected_, frames_[static_cast<size_t>(selected_)].tracepoint);
  }
  const uint64_t mask = program_.address_mask();
  const std::optional<uint64_t> first = hex_number(args, pos);
  if (!first) return "E01";
  uint64_t second = 0;
  if (kind == in_range || kind == outside_range) {
    const std::optional<uint64_t> end =
        expect(args, pos, ':') ? hex_number(args, pos) : std::nullopt;
    if (!end) return "E01";
    second = *end & mask;
  }
  if (pos != args.size()) return "E01";
  const uint64_t a = *first & mask;
  // With no frame selected, -1 + 1 starts at the first. The search does not wrap: with frame 4 of
  // 6 selected, only frame 5 is looked at.
  for (size_t i = static_cast<size_t>(selected_ + 1); i < frames_.size(); ++i) {
    const frame_index &f = frames_[i];
    // The recorded pc was masked in `arrived`, so the masked bounds compare like with like. Both
    // ends belong to the range. A tracepoint number is compared without the mask.
    const bool match = kind == by_pc           ? f.pc == a
                       : kind == by_tracepoint ? f.tracepoint == static_cast<int>(*first)
                       : kind == in_range      ? a <= f.pc && f.pc <= second
                                               : f.pc < a || f.pc > second;
    if (!match) continue;
    selected_ = static_cast<int>(i);
    return format("F%xT%x", selected_, f.tracepoint);
  }
  return "F-1";
}

// A frame must be selected, for -1 is not checked here. The span points into `buffer_` and is good
// only until that changes.
std::span<const uint8_t> trace_agent::selected_blocks() const {
  const frame_index &f = frames_[static_cast<size_t>(selected_)];
  const std::span<const uint8_t> buffer(buffer_);
  const auto size = static_cast<size_t>(native_at<int32_t>(buffer, f.offset + 2));
  return buffer.subspan(f.offset + frame_header_size, size);
}

/// Walks a frame's blocks, handing each to `visit` with its type and contents.
template <typename Visit>
void for_each_block(std::span<const uint8_t> blocks, size_t register_bytes, Visit visit) {
  size_t pos = 0;
  while (pos < blocks.size()) {
    const uint8_t type = blocks[pos];
    size_t size = 0;
    if (type == 'R') {
      size = register_bytes;
    } else if (type == 'M') {
      // The length lies after the type letter and the 8-byte address, at `pos + 9`, so 11 bytes
      // must be there before it is read. `size` leaves out the type letter: 8 + 2 and the data
      // here, 4 + 8 for a 'V' block.
      if (pos + 11 > blocks.size()) return;
      size = 10 + native_at<uint16_t>(blocks, pos + 9);
    } else if (type == 'V') {
      size = 12;
    } else {
      // The size of an unknown block cannot be told, so nothing after it can be found either.
      return;
    }
    if (pos + 1 + size > blocks.size()) return;
    // True from `visit` ends the walk, so the first matching block wins.
    if (visit(type, blocks.subspan(pos + 1, size))) return;
    pos += 1 + size;
  }
}

std::string trace_agent::frame_memory(uint64_t address, size_t length) {
  const uint64_t mask = program_.address_mask();
  address &= mask;
  std::string reply;
  const size_t register_bytes = program_.register_block().size();
  for_each_block(selected_blocks(), register_bytes, [&](uint8_t type, std::span<const uint8_t> b) {
    if (type != 'M') return false;
    const uint64_t start = native_at<uint64_t>(b, 0) & mask;
    const std::span<const uint8_t> bytes = b.subspan(10);
    // One block must cover the whole request; neighbouring blocks are not joined. A block of 16
    // bytes at 0x1000 answers 8 bytes at 0x1008, since both end at 0x1010, but not 9.
    if (start > address || address + length > start + bytes.size()) return false;
    reply = hex_of(bytes.subspan(static_cast<size_t>(address - start), length));
    return true;
  });
  if (!reply.empty() || length == 0) return reply;
  // Read-only memory is the same in every frame.
  if (readonly(address, length)) {
    std::vector<uint8_t> bytes(length);
    if (program_.read_memory(address, bytes)) return hex_of(bytes);
  }
  // Writable memory may have changed since the frame was made, so its present contents are not
  // offered in place of what was not collected.
  return "E01";
}

bool trace_agent::readonly(uint64_t address, size_t length) const {
  for (const auto &[start, end] : readonly_) {
    if (start <= address && address + length <= end) return true;
  }
  return false;
}

std::string trace_agent::frame_registers(size_t register_count, size_t register_bytes) {
  const size_t block_size = register_count * register_bytes;
  std::string reply;
  for_each_block(selected_blocks(), block_size, [&](uint8_t type, std::span<const uint8_t> b) {
    if (type != 'R') return false;
    reply = hex_of(b);
    return true;
  });
  // Two 'x' for each byte mark the registers as unavailable at the length of a real reply: 33
  // registers of 4 bytes give 264 of them.
  if (reply.empty()) reply.assign(2 * block_size, 'x');
  return reply;
}

/// "N": the variable's value in the selected frame, else its value now; "U" when unknown.
std::string trace_agent::variable_value(std::string_view args) {
  size_t pos = 0;
  const std::optional<uint64_t> number = hex_number(args, pos);
  if (!number || pos != args.size()) return "E01";
  // With a frame selected, a variable it did not record is "U", even if its present value is
  // known.
  if (selected_ >= 0) {
    std::string reply = "U";
    for_each_block(selected_blocks(), program_.register_block().size(),
                   [&](uint8_t type, std::span<const uint8_t> b) {
                     if (type != 'V' || native_at<int32_t>(b, 0) != static_cast<int32_t>(*number))
                       return false;
                     reply =
                         format("V%llx", static_cast<unsigned long long>(native_at<int64_t>(b, 4)));
                     return true;
                   });
    return reply;
  }
  auto found = variables_.find(static_cast<int>(*number));
  if (found == variables_.end() || !found->second.known) return "U";
  return format("V%llx", static_cast<unsigned long long>(found->second.value));
}

/// "OFFSET,LENGTH" of the raw frames; "l" past their end.
std::string trace_agent::raw_buffer(std::string_view args) const {
  size_t pos = 0;
  const std::optional<uint64_t> offset = hex_number(args, pos);
  if (!offset || !expect(args, pos, ',')) return "E01";
  const std::optional<uint64_t> length = hex_number(args, pos);
  if (!length || pos != args.size()) return "E01";
  if (*offset >= buffer_.size()) return "l";
  // The offset is known to be below the size here, so the subtraction cannot wrap. A reply may
  // hold less than was asked: for 0x2000 bytes from 0x10 of 0x1800, `count` is 0x17f0 but 0x1000
  // bytes are sent, and the next request should start at 0x1010.
  const size_t count = static_cast<size_t>(std::min<uint64_t>(*length, buffer_.size() - *offset));
  // Two digits a byte must fit a reply.
  return hex_of(
      std::span(buffer_).subspan(static_cast<size_t>(*offset), std::min<size_t>(count, 0x1000)));
}

/// The definitions again, one piece a reply: "T" for each tracepoint, then its "A" and "S" pieces.
std::string trace_agent::next_definition_piece() {
  while (upload_definition_ < definitions_.size()) {
    const trace_definition &tp = definitions_[upload_definition_];
    // Piece 0 is the definition itself, then come the actions and the stepping actions. With two
    // actions and one stepping action, pieces 1 and 2 are "A" and piece 3 is "S"; piece 4 finds
    // nothing, so the loop moves on and answers with the next definition in the same call.
    const size_t piece = upload_piece_++;
    if (piece == 0) {
      std::string text =
          format("T%x:%llx:%c:%llx:%llx", tp.number, static_cast<unsigned long long>(tp.address),
                 tp.enabled ? 'E' : 'D', static_cast<unsigned long long>(tp.step_count),
                 static_cast<unsigned long long>(tp.pass_count));
      if (!tp.condition.empty())
        text += format(":X%zx,", tp.condition.size()) + hex_of(tp.condition);
      return text;
    }
    const size_t action = piece - 1;
    const auto address = static_cast<unsigned long long>(tp.address);
    if (action < tp.actions.size()) {
      return format("A%x:%llx:", tp.number, address) + tp.actions[action];
    }
    if (action - tp.actions.size() < tp.step_actions.size()) {
      return format("S%x:%llx:", tp.number, address) + tp.step_actions[action - tp.actions.size()];
    }
    ++upload_definition_;
    upload_piece_ = 0;
  }
  return "l";
}

std::string trace_agent::next_variable_piece() {
  // After variable 0x7fffffff the cursor is 0x80000000, which no int holds. Without this test the
  // cast below would not give a number past the last one, and the upload might not end.
  if (upload_variable_ > INT32_MAX) return "l";
  auto next = variables_.lower_bound(static_cast<int>(upload_variable_));
  if (next == variables_.end()) return "l";
  const trace_variable &v = next->second;
  // The cursor is a number and not an iterator, so variables may be added or cleared between two
  // requests.
  upload_variable_ = int64_t{v.number} + 1;
  return format("%x:%llx:%x:", v.number, static_cast<unsigned long long>(v.initial),
                v.builtin ? 1 : 0) +
         hex_encode(byte_span(reinterpret_cast<const uint8_t *>(v.name.data()), v.name.size()));
}
