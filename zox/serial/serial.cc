// The registry of serial interfaces, the shared handles and the session log.

#include "zox/serial/serial.h"

#include <cstdarg>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"

// Opens serial lines by name or descriptor and passes each operation on to the interface behind
// the handle. serial_open chooses the interface from the form of the name, so interfaces must be
// registered first. Handles sit on one shared list: opening a name or descriptor already there
// adds a reference, and release frees the handle when the last one is dropped. Reads and writes
// are copied to the session log while one is open, and reads also to the debug trace. Optional
// operations that an interface lacks fall back to a default instead of failing.
int global_serial_debug_p;

namespace {

// Linked through each interface's own `next`, newest first. The list does not own its entries.
serial_ops *interface_list;
serial *open_list;

constexpr const char *logbase_words[] = {"hex", "octal", "ascii"};
std::string serial_logfile;
const char *serial_logbase = logbase_words[2];
// Non-null only while a session log is being written; the functions that record test it first.
FILE *serial_logfp;
int serial_current_type;  ///< The kind letter of the log line being written; 0 for none.

// Appends one byte or marker to `out`. A newline byte becomes " 0a" in hex, " 012" in octal and a
// backslash with an n in ascii; only ascii runs its items together without a space.
void append_item(std::string &out, int ch, int timeout, std::string_view base) {
  char text[64];
  if (base != "ascii") out += ' ';
  // The markers are handled before the base is looked at, so they read the same in all three.
  switch (ch) {
  case SER_READ_TIMEOUT:
    std::snprintf(text, sizeof text, "<Timeout: %d seconds>", timeout);
    out += text;
    return;
  case SER_READ_ERROR:
    out += "<Error: ";
    out += std::strerror(errno);
    out += '>';
    return;
  case SER_READ_EOF: out += "<Eof>"; return;
  case SER_LOG_BREAK: out += "<Break>"; return;
  default: break;
  }
  if (base == "hex") {
    std::snprintf(text, sizeof text, "%02x", ch & 0xff);
  } else if (base == "octal") {
    std::snprintf(text, sizeof text, "%03o", ch & 0xff);
  } else {
    switch (ch) {
    // The backslash is doubled so that one in the data cannot be mistaken for the start of an
    // escape.
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
    }
    if (ch >= 0x20 && ch < 0x7f) {
      out += static_cast<char>(ch);
      return;
    }
    // Whatever is neither printable nor named above, such as 0x7f, becomes \x and two digits; the
    // mask keeps it to two.
    std::snprintf(text, sizeof text, "\\x%02x", ch & 0xff);
  }
  out += text;
}

/// One item of the log or the trace, with the line's kind letter when the kind changes.
std::string log_entry(int kind, int ch, int timeout) {
  std::string out;
  // Items of one kind share a line. In ascii, writing "ab" and then reading "+" gives a line "w
  // ab" followed by a line "r +".
  if (kind != serial_current_type) {
    out += '\n';
    out += static_cast<char>(kind);
    out += ' ';
    serial_current_type = kind;
  }
  append_item(out, ch, timeout, serial_logbase);
  return out;
}

// Needs an open log. It does not flush, so that serial_write can log a whole buffer and flush
// once.
void log_to_file(int kind, int ch, int timeout) {
  const std::string entry = log_entry(kind, ch, timeout);
  std::fwrite(entry.data(), 1, entry.size(), serial_logfp);
}

void end_log() {
  if (!serial_logfp) return;
  std::fputs("\nEnd of log\n", serial_logfp);
  // Forgetting the kind makes the first item of the next log start with its letter.
  serial_current_type = 0;
  std::fclose(serial_logfp);
  serial_logfp = nullptr;
}

// The handle gets no name, so serial_open never matches it and releasing it does not end the log.
// The caller holds its one reference.
serial *new_handle(serial_ops *ops) {
  auto *handle = new serial;
  handle->ops = ops;
  handle->buf_pos = handle->buf;
  handle->refcount = 1;
  handle->next = open_list;
  open_list = handle;
  return handle;
}

// Drops one reference; everything after the count test happens for the last one only.
// `really_close` false frees the handle but leaves its descriptor open. Null is accepted.
void release(serial *handle, bool really_close) {
  if (!handle) return;
  if (--handle->refcount > 0) return;
  // The log belongs to the line being debugged and ends when that line is closed; the descriptor
  // handles made and dropped around every error message leave it alone.
  if (!handle->name.empty()) end_log();
  if (really_close && handle->ops->close) handle->ops->close(handle);
  // Walks the links rather than the handles, so the head of the list needs no case of its own.
  for (serial **link = &open_list; *link; link = &(*link)->next) {
    if (*link == handle) {
      *link = handle->next;
      break;
    }
  }
  delete handle;
}

}  // namespace

// Links the object itself, so it must outlive the list and be added only once: adding the head
// again would make it point to itself and lookups would loop. Of two with one name, the later is
// found first.
void serial_add_interface(serial_ops *ops) {
  ops->next = interface_list;
  interface_list = ops;
}

serial_ops *serial_interface_lookup(std::string_view name) {
  for (serial_ops *ops = interface_list; ops; ops = ops->next) {
    if (name == ops->name) return ops;
  }
  return nullptr;
}

serial *serial_open(std::string_view name) {
  // The same name shares one handle, so two opens need two closes. Descriptor handles have an
  // empty name and are passed over.
  for (serial *handle = open_list; handle; handle = handle->next) {
    if (!handle->name.empty() && handle->name == name) {
      ++handle->refcount;
      return handle;
    }
  }
  std::string_view open_name = name;
  const char *interface;
  // The order of the tests matters: a command such as "| ssh host:1" contains a colon but must go
  // to the pipe, and so the bar is tested before the colon. A plain device path matches none of
  // them and ends at "hardwire".
  if (name == "pc") {
    interface = "pc";
  } else if (name.starts_with("lpt")) {
    interface = "parallel";
  } else if (name.starts_with('|')) {
    interface = "pipe";
    // Only the interface sees the shortened text: "|  stub -x" opens "stub -x", while the handle
    // keeps the full name for later matching.
    open_name.remove_prefix(1);
    while (!open_name.empty() && (open_name[0] == ' ' || open_name[0] == '\t')) {
      open_name.remove_prefix(1);
    }
  } else if (name.find(':') != std::string_view::npos) {
    interface = "tcp";
  } else {
    interface = "hardwire";
  }
  serial_ops *ops = serial_interface_lookup(interface);
  if (!ops) {
    errno = ENOENT;
    return nullptr;
  }
  // Built by hand rather than by new_handle, because a handle may join the list only once its open
  // has succeeded.
  auto *handle = new serial;
  handle->ops = ops;
  handle->buf_pos = handle->buf;
  if (ops->open(handle, open_name) != 0) {
    // Freeing the handle could change errno, which tells the caller why the open failed.
    const int saved = errno;
    delete handle;
    errno = saved;
    return nullptr;
  }
  handle->name = std::string(name);
  handle->refcount = 1;
  handle->next = open_list;
  open_list = handle;
  // Reached only for a newly opened line; a shared handle returned earlier and leaves the running
  // log alone. The file is truncated, and the kind is reset so that the first item gets its
  // letter.
  if (!serial_logfile.empty()) {
    serial_current_type = 0;
    serial_logfp = std::fopen(serial_logfile.c_str(), "w");
    if (!serial_logfp) perror_with_name(serial_logfile);
  }
  return handle;
}

// Wraps a descriptor that is already open, so the interface's `open` is not called. If any open
// handle has this descriptor, that one is shared. "hardwire" stands in when no "terminal"
// interface is registered.
serial *serial_fdopen(int fd) {
  if (serial *handle = serial_for_fd(fd)) {
    ++handle->refcount;
    return handle;
  }
  serial_ops *ops = serial_interface_lookup("terminal");
  if (!ops) ops = serial_interface_lookup("hardwire");
  if (!ops) return nullptr;
  serial *handle = new_handle(ops);
  handle->fd = fd;
  return handle;
}

void serial_close(serial *handle) { release(handle, true); }
// For descriptors that must stay open after the handle is gone.
void serial_un_fdopen(serial *handle) { release(handle, false); }

int serial_readchar(serial *handle, int timeout) {
  const int ch = handle->ops->readchar(handle, timeout);
  // Logged after the read, so time-outs, errors and end of file are recorded as well as bytes. The
  // flush keeps the file current to the last item.
  if (serial_logfp) {
    log_to_file('r', ch, timeout);
    std::fflush(serial_logfp);
  }
  if (serial_debug_p(handle)) {
    std::string trace = "[" + log_entry('r', ch, timeout) + "]";
    fputs_unfiltered(trace, zox_stdlog);
    zox_flush(zox_stdlog);
  }
  return ch;
}

int serial_write(serial *handle, const char *bytes, size_t len) {
  if (serial_logfp) {
    // Logged before the write, so the log shows what was to be sent even if the write fails.
    // Without the cast, a byte of 0x80 or more could turn negative and be taken for a marker.
    for (size_t i = 0; i < len; ++i) log_to_file('w', static_cast<unsigned char>(bytes[i]), 0);
    std::fflush(serial_logfp);
  }
  return handle->ops->write(handle, bytes, len);
}

// Formats the whole text first, so that it is logged and sent by one serial_write, whose result it
// returns.
int serial_printf(serial *handle, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = string_vprintf(format, arguments);
  va_end(arguments);
  return serial_write(handle, text.data(), text.size());
}

int serial_send_break(serial *handle) {
  if (serial_logfp) log_to_file('w', SER_LOG_BREAK, 0);
  return handle->ops->send_break ? handle->ops->send_break(handle) : 0;
}

// The fallback here is the base layer, not 0, because the unread bytes are held in the handle's
// own buffer.
int serial_flush_input(serial *handle) {
  return handle->ops->flush_input ? handle->ops->flush_input(handle) : ser_base_flush_input(handle);
}
int serial_flush_output(serial *handle) {
  return handle->ops->flush_output ? handle->ops->flush_output(handle) : 0;
}
int serial_drain_output(serial *handle) {
  return handle->ops->drain_output ? handle->ops->drain_output(handle) : 0;
}
void serial_raw(serial *handle) {
  if (handle->ops->go_raw) handle->ops->go_raw(handle);
}
// An interface without a speed accepts any rate and reports success.
int serial_setbaudrate(serial *handle, int rate) {
  return handle->ops->setbaudrate ? handle->ops->setbaudrate(handle, rate) : 0;
}
int serial_setstopbits(serial *handle, int count) {
  return handle->ops->setstopbits ? handle->ops->setstopbits(handle, count) : 0;
}
std::unique_ptr<serial_tty_state> serial_get_tty_state(serial *handle) {
  return handle->ops->get_tty_state ? handle->ops->get_tty_state(handle) : nullptr;
}
int serial_set_tty_state(serial *handle, serial_tty_state *state) {
  return handle->ops->set_tty_state ? handle->ops->set_tty_state(handle, state) : 0;
}

void serial_debug(serial *handle, int on) { handle->debug_p = on; }
// Either switch is enough: the handle's own or the one for all lines.
int serial_debug_p(serial *handle) { return handle->debug_p || global_serial_debug_p; }

int deprecated_serial_fd(serial *handle) {
  if (handle->fd < 0) internal_error(__FILE__, __LINE__, _("serial: FD not valid"));
  return handle->fd;
}

// Adds no reference; serial_fdopen counts its own when it shares the result.
serial *serial_for_fd(int fd) {
  for (serial *handle = open_list; handle; handle = handle->next) {
    if (handle->fd == fd) return handle;
  }
  return nullptr;
}

void serial_log_command(std::string_view text) {
  if (!serial_logfp) return;
  // Marks the line as a command's, so the next byte read or written starts a line of its own. The
  // text goes out as it is, without escapes or base.
  serial_current_type = 'c';
  std::fputs("\nc ", serial_logfp);
  std::fwrite(text.data(), 1, text.size(), serial_logfp);
  std::fflush(serial_logfp);
}

// Formats with the caller's base and leaves the log's kind untouched, so it can be used while a
// log is being written.
std::string serial_log_item(int ch, int timeout, std::string_view base) {
  std::string out;
  append_item(out, ch, timeout, base);
  return out;
}

void _initialize_serial() {
  // Static because the commands registered here go on using these lists after the function
  // returns.
  static cmd_list serial_set_cmdlist, serial_show_cmdlist;
  add_prefix_cmd("serial", class_maintenance,
                 list_subcommands("\"set serial\" must be followed by the name of a command.\n",
                                  serial_set_cmdlist, "set serial "),
                 _("Set default serial/parallel port configuration."), serial_set_cmdlist,
                 "set serial ", unknown_words::refuse, setlist);
  add_prefix_cmd("serial", class_maintenance, show_all_settings(serial_show_cmdlist),
                 _("Show default serial/parallel port configuration."), serial_show_cmdlist,
                 "show serial ", unknown_words::refuse, showlist);
  // The name is looked at only when serial_open opens a new line, so a change does not affect a
  // log already running.
  add_setshow_filename_cmd("remotelogfile", class_none, serial_logfile, setlist, showlist,
                           {.set_doc = _("Set filename for remote session recording."),
                            .show_doc = _("Show filename for remote session recording."),
                            .help_doc = _("This file is used to record the remote session for "
                                          "future playback\nby zoxserver.")});
  add_setshow_enum_cmd("remotelogbase", class_none, logbase_words, serial_logbase, setlist,
                       showlist,
                       {.set_doc = _("Set numerical base for remote session logging"),
                        .show_doc = _("Show numerical base for remote session logging")});
  add_setshow_zinteger_cmd("serial", class_maintenance, global_serial_debug_p, setdebuglist,
                           showdebuglist,
                           {.set_doc = _("Set serial debugging."),
                            .show_doc = _("Show serial debugging."),
                            .help_doc = _("When non-zero, serial port debugging is enabled.")});
}
