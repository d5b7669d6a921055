// The trace file: "tsave" writes a target's trace buffer with its definitions, and the "tfile"
// target layer answers trace-frame searches and register, memory and variable reads from one.
//
// The file is a header, definition lines up to an empty line, then the frames. A frame is a
// 2-byte tracepoint number (0 ends the frames), a 4-byte size and that many bytes of blocks; these
// integers are in the byte order of the host, while register and memory contents are in the
// target's. The file is untrusted: every read is checked against the frame's own size.

#include "zox/trace/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/base/options.h"
#include "zox/base/paths.h"
#include "zox/base/scanning.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/completion.h"
#include "zox/output/printing.h"
#include "zox/run/infcmd.h"
#include "zox/run/inferior.h"
#include "zox/run/thread.h"
#include "zox/target/ptid.h"
#include "zox/target/target.h"
#include "zox/trace/trace_run.h"
#include "zox/trace/tracepoint.h"
#include "zox/trace/uploaded_definitions.h"

// Saves a trace run to a file and later serves that file as a target. `tfile_open` checks the
// header, reads the definitions and notes where the frames begin; `tfile_trace_find` then selects
// a frame, and register, memory and variable reads walk the blocks of that frame alone. All of
// this shares the single `tfile` state and this register block size, which comes from the file's
// `R` line and must be known before an `R` block can be stepped over. `trace_save_command` writes
// the same layout from the live target.
int trace_regblock_size;

namespace {

constexpr char trace_file_header[] = "\x7fTRACE0\n";
// The eight characters of the header without the literal's closing null byte.
constexpr std::size_t header_size = 8;
// 2 bytes of tracepoint number plus 4 of size as they lie in the file. `sizeof(frame_header)`
// would not do, since the compiler pads that struct.
constexpr std::size_t frame_header_size = 6;
constexpr std::size_t max_definition_line = 999;
constexpr LONGEST raw_chunk = 2000;

target_ops tfile_ops;

struct trace_file_state {
  int fd = -1;
  std::string filename;
  off_t file_size = 0;
  off_t frames_offset = 0;
  /// Whether the definitions were read whole, so that `frames_offset` is where frames begin.
  bool frames_known = false;
  off_t cur_offset = 0;  ///< The blocks of the frame found last.
  // While this is 0, `walk_blocks` finds no blocks, so reads before a successful search come back
  // empty-handed.
  int cur_data_size = 0;

  /// The frames read so far, so that stepping through them does not read the file from the
  /// first frame each time; a search still looks at them from the first.
  struct indexed_frame {
    off_t offset;
    int tracepoint;
    int data_size;
  };
  // In file order, so the index is the frame number. Appending may move the elements, so a pointer
  // into it holds only until the next frame is added.
  std::vector<indexed_frame> frames;
  // Set once the closing number 0 has been read; after that no search reads beyond the index.
  bool all_frames_indexed = false;
};
trace_file_state tfile;

[[noreturn]] void premature_end() { error(_("Premature end of file while reading trace file")); }

/// Reads exactly `size` bytes at `offset`, or fails as the trace file's readers must.
void read_at(off_t offset, void *into, std::size_t size) {
  // `pread` takes the offset explicitly, so readers never depend on where an earlier one left the
  // file position.
  const ssize_t got = pread(tfile.fd, into, size, offset);
  if (got < 0) perror_with_name(tfile.filename);
  if (static_cast<std::size_t>(got) < size) premature_end();
}

template <typename Integer>
Integer read_integer_at(off_t offset) {
  // The bytes are copied into a local, so the offset needs no alignment; the value comes out in
  // the host's byte order.
  Integer value;
  read_at(offset, &value, sizeof value);
  return value;
}

struct frame_header {
  int16_t tracepoint;
  int32_t data_size;
};

frame_header read_frame_header(off_t offset) {
  const int16_t tracepoint = read_integer_at<int16_t>(offset);
  // The end marker is recognised by its number alone. No size is read after it, so a file may stop
  // right there.
  if (tracepoint == 0) return {0, 0};
  const int32_t data_size = read_integer_at<int32_t>(offset + 2);
  // A negative size would send the search for the next frame backwards through the file.
  if (data_size < 0) error(_("File is not a valid trace file."));
  return {tracepoint, data_size};
}

CORE_ADDR tfile_get_traceframe_address(off_t offset) {
  const int16_t number = read_integer_at<int16_t>(offset);
  // A frame does not name its address in its header, so the address is that of the tracepoint now
  // known under the number. If there is none, or it has no location, the answer is 0.
  breakpoint *t = get_tracepoint_by_number_on_target(number);
  return t && t->loc ? t->loc->address : 0;
}

/// Calls `visit(type, offset of the block's contents)` for each block of the frame found last,
/// until it answers true.
template <typename Visit>
void walk_blocks(Visit visit, const char *unknown_message) {
  // Works on a copy of the offset, so the frame stays selected and each read starts again from its
  // first block.
  off_t at = tfile.cur_offset;
  const off_t end = tfile.cur_offset + tfile.cur_data_size;
  while (at < end) {
    const char type = read_integer_at<char>(at);
    const off_t contents = at + 1;
    LONGEST size;
    switch (type) {
    case 'R': size = trace_regblock_size; break;
    // 8 bytes of address, 2 of length, then the contents: a block of 16 bytes of memory has size
    // 26.
    case 'M': size = 10 + read_integer_at<uint16_t>(contents + 8); break;
    // A 4-byte variable number and its 8-byte value.
    case 'V': size = 12; break;
    // Without a known type the block's size is unknown, so nothing after it can be found either.
    // The message must take the type twice, as a character and as a number.
    default: error(unknown_message, type, static_cast<unsigned char>(type));
    }
    // A block is read whole, so its size is checked against the file before anything is made
    // for it.
    if (contents + size > end || contents + size > tfile.file_size) premature_end();
    if (visit(type, contents)) return;
    at = contents + size;
  }
}

// The layer's operations.

void tfile_close(bool) {
  // Makes closing harmless when no file is open, including a second time.
  if (tfile.fd < 0) return;
  // A file without frames never made a program present, so there is none to end.
  const int pid = ptid_get_pid(inferior_ptid);
  inferior_ptid = null_ptid;
  if (pid != 0) exit_inferior_silent(pid);
  close(tfile.fd);
  // Marks the state as closed, so that the descriptor, which the system may hand out again, is not
  // closed twice.
  tfile.fd = -1;
  tfile.filename.clear();
}

// Reads lines from `offset` up to the empty one and leaves `offset` just past it, which is where
// the frames begin. Tracepoints and variables gather in the caller's lists, while the block size
// and the run's status go straight to their globals.
void read_definitions(uploaded_tp **tps, uploaded_tsv **tsvs, off_t &offset) {
  std::string line;
  while (true) {
    char c;
    const ssize_t got = pread(tfile.fd, &c, 1, offset);
    if (got < 0) perror_with_name(tfile.filename);
    // The section has to end with an empty line, so running out of file earlier is an error even
    // after a complete line.
    if (got == 0) premature_end();
    ++offset;
    if (c != '\n') {
      // Bounds the memory that a file without newlines could make this loop use.
      if (line.size() >= max_definition_line) error(_("Excessively long lines in trace file"));
      line += c;
      continue;
    }
    if (line.empty()) return;
    const std::string_view text = line;
    if (text.starts_with("R ")) {
      // Hexadecimal, as `write_definitions` prints it: `R 200` means 512 bytes. Text that is no
      // number gives 0, which `tfile_open` refuses later.
      const long size = std::strtol(line.c_str() + 2, nullptr, 16);
      if (size < 0 || size > INT32_MAX) error(_("File is not a valid trace file."));
      trace_regblock_size = static_cast<int>(size);
    } else if (text.starts_with("status ")) {
      parse_trace_status(text.substr(7), current_trace_status());
    } else if (text.starts_with("tp ")) {
      parse_tracepoint_definition(text.substr(3), tps);
    } else if (text.starts_with("tsv ")) {
      parse_tsv_definition(text.substr(4), tsvs);
    } else {
      // An unknown kind of line is skipped with a warning, so the rest of the file stays usable.
      warning(_("Ignoring trace file definition \"%s\""), line.c_str());
    }
    line.clear();
  }
}

void tfile_open(std::string_view args, bool from_tty) {
  // Runs before anything is opened or changed, so an error raised here leaves the state as it was.
  target_preopen(from_tty);
  if (args.empty()) error(_("No trace file specified."));
  std::string path = tilde_expanded(args);
  if (!path.starts_with('/')) path = current_directory + "/" + path;
  // Opened before the old layer is removed, so a wrong file name leaves the current trace file in
  // place.
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) perror_with_name(path);
  unpush_target(&tfile_ops);
  push_target(&tfile_ops);
  // Stored only after the old layer is gone: `tfile_close` closes whatever descriptor is here, and
  // must not find the new one.
  tfile.fd = fd;
  tfile.filename = path;
  struct stat file_status;
  if (fstat(fd, &file_status) != 0) perror_with_name(path);
  tfile.file_size = file_status.st_size;
  // Stays false until the definitions have been read whole. Any error before that leaves the layer
  // pushed, and this flag keeps searches from taking other bytes for frames.
  tfile.frames_known = false;
  // Until a search finds a frame of this file there is none to read from.
  tfile.cur_offset = 0;
  tfile.cur_data_size = 0;
  tfile.frames.clear();
  tfile.all_frames_indexed = false;

  char header[header_size];
  const ssize_t got = pread(fd, header, header_size, 0);
  if (got < 0) perror_with_name(path);
  if (static_cast<std::size_t>(got) < header_size) premature_end();
  if (std::memcmp(header, trace_file_header, header_size) != 0) {
    error(_("File is not a valid trace file."));
  }
  // Cleared so that a size left from an earlier file cannot hide a missing `R` line.
  trace_regblock_size = 0;
  trace_status *status = current_trace_status();
  *status = {};
  status->from_file = 1;
  // Stands for "not told"; a file whose status line gives no count is then treated as one without
  // frames.
  status->traceframe_count = -1;

  uploaded_tp *tps = nullptr;
  uploaded_tsv *tsvs = nullptr;
  off_t offset = header_size;
  // The lists are plain pointers that nothing else frees, so a failure in the middle of the
  // definitions must release them before passing the error on.
  try {
    read_definitions(&tps, &tsvs, offset);
  } catch (...) {
    free_uploaded_tps(&tps);
    free_uploaded_tsvs(&tsvs);
    throw;
  }
  merge_uploaded_tracepoints(&tps);
  merge_uploaded_trace_state_variables(&tsvs);
  tfile.frames_offset = offset;
  // Without the size no `R` block could be stepped over, so the file is refused before its frames
  // count as known.
  if (trace_regblock_size == 0) error(_("No register block size recorded in trace file"));
  tfile.frames_known = true;
  // No frames means nothing to look at, so no program is made to appear; `tfile_close` sees the
  // null pid and ends none.
  if (status->traceframe_count <= 0) {
    warning(_("No traceframes present in this file."));
    return;
  }
  // The registers and memory of a frame are read through a thread, so process 1 is made up to own
  // them.
  inferior_appeared(current_inferior(), 1);
  inferior_ptid = pid_to_ptid(1);
  add_thread_silent(inferior_ptid);
  post_create_inferior(&tfile_ops, from_tty);
}

/// Frame `counter` of the file, read into the index when it is not there yet; null past the
/// last frame.
const trace_file_state::indexed_frame *indexed_frame_at(int counter) {
  // Extends the index only as far as `counter` needs. Each frame starts where the last one ends:
  // one at offset 100 with 20 bytes of blocks puts the next at 126.
  while (static_cast<int>(tfile.frames.size()) <= counter && !tfile.all_frames_indexed) {
    const off_t offset = tfile.frames.empty()
                             ? tfile.frames_offset
                             : tfile.frames.back().offset + static_cast<off_t>(frame_header_size) +
                                   tfile.frames.back().data_size;
    const frame_header header = read_frame_header(offset);
    if (header.tracepoint == 0) {
      tfile.all_frames_indexed = true;
      break;
    }
    tfile.frames.push_back({offset, header.tracepoint, header.data_size});
  }
  if (counter < 0 || counter >= static_cast<int>(tfile.frames.size())) return nullptr;
  return &tfile.frames[static_cast<std::size_t>(counter)];
}

// Tries the frames in order from the first and answers the number of the first match, which
// becomes the frame that later reads use. A failed search answers -1 and leaves the earlier
// selection alone.
int tfile_trace_find(int kind, int number, ULONGEST first, ULONGEST second, int *tracepoint) {
  if (kind < find_number || kind > find_outside) {
    internal_error(__FILE__, __LINE__, _("unknown tfind type"));
  }
  // A file that failed to open stays the layer, but what follows its header is no frame.
  if (!tfile.frames_known) {
    if (tracepoint) *tracepoint = -1;
    return -1;
  }
  for (int counter = 0;; ++counter) {
    const trace_file_state::indexed_frame *frame = indexed_frame_at(counter);
    if (!frame) {
      if (tracepoint) *tracepoint = -1;
      return -1;
    }
    bool found = false;
    switch (kind) {
    case find_number: found = counter == number; break;
    case find_tracepoint: found = frame->tracepoint == number; break;
    default: {
      // Looked up only for the searches by address, since it costs another read and a tracepoint
      // lookup for each frame.
      const CORE_ADDR address = tfile_get_traceframe_address(frame->offset);
      if (kind == find_pc) found = address == first;
      if (kind == find_range) found = first <= address && address <= second;
      if (kind == find_outside) found = address < first || address > second;
    }
    }
    if (found) {
      printf_filtered(_("Found traceframe %d.\n"), counter);
      if (tracepoint) *tracepoint = frame->tracepoint;
      // Skips the frame's header, so that `walk_blocks` starts on the type byte of the first
      // block.
      tfile.cur_offset = frame->offset + static_cast<off_t>(frame_header_size);
      tfile.cur_data_size = frame->data_size;
      return counter;
    }
    // A frame asked for by number needs no look at the ones before it.
    if (kind == find_number && number > counter && indexed_frame_at(number)) counter = number - 1;
  }
}

void tfile_fetch_registers(target_ops *, regcache *cache, int regno) {
  if (trace_regblock_size == 0) return;
  zoxarch *arch = get_regcache_arch(cache);
  walk_blocks(
      [&](char type, off_t contents) {
        if (type != 'R') return false;
        std::vector<zox_byte> block(static_cast<std::size_t>(trace_regblock_size));
        read_at(contents, block.data(), block.size());
        int offset = 0;
        // Registers lie packed in number order, so the offset of one is the sum of the sizes
        // before it: with 8-byte registers, number 3 starts at 24.
        for (int regnum = 0; regnum < zoxarch_num_regs(arch); ++regnum) {
          const int size = register_size(arch, regnum);
          // A block shorter than the architecture's registers supplies those that fit whole and
          // leaves the others unsupplied.
          if (offset + size > trace_regblock_size) break;
          // A register of -1 asks for all of them. Values already valid in the cache are kept.
          if ((regno == -1 || regno == regnum) && !regcache_valid_p(cache, regnum)) {
            regcache_raw_supply(cache, regnum, block.data() + offset);
          }
          if (regno == regnum) break;
          offset += size;
        }
        // The first register block settles the request, and any later one is not looked at.
        return true;
      },
      _("Unknown block type '%c' (0x%x) in trace frame"));
}

// Answers a read from the first memory block that holds the whole range, and -1 if none does; a
// range spread over two blocks is not pieced together.
LONGEST tfile_xfer_partial(target_ops *, target_object object, const char *, zox_byte *readbuf,
                           const zox_byte *writebuf, ULONGEST offset, LONGEST length) {
  if (object != TARGET_OBJECT_MEMORY) return -1;
  if (writebuf) error(_("tfile_xfer_partial: trace file is read-only"));
  LONGEST result = -1;
  walk_blocks(
      [&](char type, off_t contents) {
        if (type != 'M') return false;
        const uint64_t address = read_integer_at<uint64_t>(contents);
        const uint16_t size = read_integer_at<uint16_t>(contents + 8);
        // For a block of 16 bytes at 0x1000, 8 bytes at 0x1008 end exactly at 0x1010 and are
        // served; 8 bytes at 0x100c run past it, and the walk goes on.
        if (address > offset || offset + static_cast<ULONGEST>(length) > address + size) {
          return false;
        }
        const std::size_t wanted = static_cast<std::size_t>(length);
        const ssize_t got =
            pread(tfile.fd, readbuf, wanted, contents + 10 + static_cast<off_t>(offset - address));
        if (got < 0) perror_with_name(tfile.filename);
        if (static_cast<std::size_t>(got) < wanted) {
          error(_("Premature end of file qwhile reading trace file"));
        }
        result = length;
        return true;
      },
      _("Unknown block type '%c' (0x%x) in traceframe"));
  return result;
}

// Answers 1 and sets `value` from the first block with this number, or answers 0 and leaves
// `value` untouched.
int tfile_get_trace_state_variable_value(int number, LONGEST *value) {
  int found = 0;
  walk_blocks(
      [&](char type, off_t contents) {
        if (type != 'V' || read_integer_at<int32_t>(contents) != number) return false;
        *value = read_integer_at<int64_t>(contents + 4);
        found = 1;
        return true;
      },
      _("Unknown block type '%c' (0x%x) in traceframe"));
  return found;
}

// Saving.

/// Writes all of `bytes`, or reports the file.
void write_all(std::FILE *stream, const std::string &path, const void *bytes, std::size_t size) {
  if (std::fwrite(bytes, 1, size, stream) != size) perror_with_name(path);
}

void write_text(std::FILE *stream, const std::string &path, const std::string &text) {
  write_all(stream, path, text.data(), text.size());
}

const char *stop_reason_keyword(trace_stop_reason reason) {
  // Indexed by the enum's value, so the order must follow `trace_stop_reason`; a reason outside
  // the table becomes `tunknown`.
  static const char *const names[] = {"tunknown", "tnotrun",       "tstop",
                                      "tfull",    "tdisconnected", "tpasscount"};
  return reason >= 0 && reason <= stop_passcount ? names[reason] : "tunknown";
}

// Two digits for each byte: "ab" becomes "6162". A colon or newline in a name thus cannot break
// the line it is written in. The `unsigned char` keeps bytes above 0x7f from being sign-extended
// to more digits.
std::string hex_of(std::string_view text) {
  std::string out;
  for (unsigned char c : text) out += string_printf("%02x", c);
  return out;
}

// Writes the lines that `read_definitions` reads back, numbers in hexadecimal, and ends with the
// empty line that separates them from the frames.
void write_definitions(std::FILE *stream, const std::string &path) {
  const trace_status *status = current_trace_status();
  write_text(stream, path, string_printf("R %x\n", static_cast<unsigned>(trace_regblock_size)));
  write_text(stream, path,
             string_printf("status %c;%s:%x;tframes:%x;tfree:%llx\n", status->running ? '1' : '0',
                           stop_reason_keyword(status->stop_reason),
                           static_cast<unsigned>(status->stopping_tracepoint),
                           static_cast<unsigned>(status->traceframe_count),
                           static_cast<unsigned long long>(status->buffer_free)));
  uploaded_tsv *tsvs = nullptr;
  uploaded_tp *tps = nullptr;
  // Frees both lists on every way out, as any of the writes below can end in an error.
  struct freer {
    uploaded_tsv **tsvs;
    uploaded_tp **tps;
    ~freer() {
      free_uploaded_tsvs(tsvs);
      free_uploaded_tps(tps);
    }
  } free_at_exit{&tsvs, &tps};
  current_target.to_upload_trace_state_variables(&tsvs);
  for (uploaded_tsv *v = tsvs; v; v = v->next.get()) {
    write_text(stream, path,
               string_printf("tsv %x:%s:%x:%s\n", static_cast<unsigned>(v->number),
                             phex_nz(static_cast<ULONGEST>(v->initial_value), 8),
                             static_cast<unsigned>(v->builtin), hex_of(v->name).c_str()));
  }
  current_target.to_upload_tracepoints(&tps);
  for (uploaded_tp *t = tps; t; t = t->next.get()) {
    std::string line = string_printf(
        "tp T%x:%s:%c:%x:%x", static_cast<unsigned>(t->number), phex_nz(t->addr, 8),
        t->enabled ? 'E' : 'D', static_cast<unsigned>(t->step), static_cast<unsigned>(t->pass));
    if (t->type == bp_fast_tracepoint)
      line += string_printf(":F%x", static_cast<unsigned>(t->orig_size));
    if (!t->cond.empty()) {
      // The condition is kept as hex text, two digits a byte, while the length written counts
      // bytes: "2200" gives `:X2,2200`.
      line += string_printf(":X%x,%s", static_cast<unsigned>(t->cond.size() / 2), t->cond.c_str());
    }
    write_text(stream, path, line + "\n");
    // The actions follow their tracepoint's `T` line and repeat its number and address, which tie
    // them to it.
    for (const std::string &piece : t->actions) {
      write_text(stream, path,
                 string_printf("tp A%x:%s:%s\n", static_cast<unsigned>(t->number),
                               phex_nz(t->addr, 8), piece.c_str()));
    }
    for (const std::string &piece : t->step_actions) {
      write_text(stream, path,
                 string_printf("tp S%x:%s:%s\n", static_cast<unsigned>(t->number),
                               phex_nz(t->addr, 8), piece.c_str()));
    }
  }
  write_text(stream, path, "\n");
}

void trace_save_command(std::string_view args, bool from_tty) {
  bool target_does_save = false;
  std::string filename;
  for (const std::string &word : zox_buildargv(args)) {
    if (word == "-r") {
      target_does_save = true;
    } else if (word.starts_with('-')) {
      error(_("unknown option `%s'"), word.c_str());
    } else {
      // When several names are given, the last one counts.
      filename = word;
    }
  }
  if (filename.empty()) error_no_arg(_("file in which to save trace data"));
  if (target_does_save) {
    // The name goes to the target as typed, without expanding `~`, since the file is made on the
    // target's own filesystem.
    if (current_target.to_save_trace_data(filename) < 0) {
      error(_("Target failed to save trace data to '%s'."), filename.c_str());
    }
    return;
  }
  // Must come before the definitions are written, because the status line takes its frame count
  // and stop reason from here.
  current_target.to_get_trace_status(current_trace_status());
  const std::string path = tilde_expanded(filename);
  std::FILE *stream = std::fopen(path.c_str(), "wb");
  if (!stream) {
    error(_("Unable to open file '%s' for saving trace data (%s)"), filename.c_str(),
          safe_strerror(errno));
  }
  // Closes the stream when an error leaves the function early as well.
  struct closer {
    std::FILE *stream;
    ~closer() { std::fclose(stream); }
  } close_at_exit{stream};
  write_all(stream, path, trace_file_header, header_size);
  write_definitions(stream, path);
  std::vector<zox_byte> chunk(raw_chunk);
  // The target's buffer already has the frame layout, so it is copied unread, piece by piece. The
  // offset advances by what arrived, so a short answer loses nothing; only 0 ends the copy.
  for (ULONGEST offset = 0;;) {
    const LONGEST got = current_target.to_get_raw_trace_data(chunk.data(), offset, raw_chunk);
    if (got < 0) error(_("Failure to get requested trace buffer data"));
    if (got == 0) break;
    write_all(stream, path, chunk.data(), static_cast<std::size_t>(got));
    offset += static_cast<ULONGEST>(got);
  }
  // Zero reads the same in any byte order, and its first two bytes are the tracepoint number 0
  // that ends the frames.
  const uint32_t end_marker = 0;
  write_all(stream, path, &end_marker, sizeof end_marker);
  // Buffered bytes may fail to reach the disk only now, and the result of the later `fclose` is
  // not looked at.
  if (std::fflush(stream) != 0) perror_with_name(path);
  if (from_tty) printf_filtered(_("Trace data saved to file '%s'.\n"), filename.c_str());
}

}  // namespace

// Fills in the layer's operations and registers it, then adds the command that writes such files.
void initialize_trace_file() {
  tfile_ops.to_shortname = "tfile";
  tfile_ops.to_longname = "Local trace dump file";
  tfile_ops.to_doc = "Use a trace file as a target.  Specify the filename of the trace file.";
  tfile_ops.to_open = tfile_open;
  tfile_ops.to_close = tfile_close;
  tfile_ops.to_fetch_registers = tfile_fetch_registers;
  tfile_ops.to_xfer_partial = tfile_xfer_partial;
  tfile_ops.to_files_info = [](target_ops *) { printf_filtered(_("Looking at a trace file.\n")); };
  // The status was put in place from the file by `tfile_open`, so there is no running target to
  // ask and the answer is -1.
  tfile_ops.to_get_trace_status = [](trace_status *) { return -1; };
  tfile_ops.to_trace_find = tfile_trace_find;
  tfile_ops.to_get_trace_state_variable_value = tfile_get_trace_state_variable_value;
  tfile_ops.to_stratum = stratum_process;
  tfile_ops.to_has_memory = [](target_ops *) { return 1; };
  tfile_ops.to_has_stack = [](target_ops *) { return 1; };
  tfile_ops.to_has_registers = [](target_ops *) { return 1; };
  tfile_ops.to_magic = OPS_MAGIC;
  add_target(&tfile_ops);
  cmd_element *command =
      add_com("tsave", class_tracepoints, trace_save_command,
              _("Save the trace data to a file.\n"
                "Use the '-r' option to direct the target to save directly to the file,\n"
                "using its own filesystem."));
  command->completer = filename_completer;
}
