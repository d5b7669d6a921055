// One kind of handle for every byte stream that reaches a remote target: a terminal line, a
// command run through the shell, or a TCP or UDP connection.
//
// Interfaces register by name at start-up and a handle is opened by a device name whose form picks
// the interface ("|command" a pipe, anything with a colon TCP, else a device path). Handles are
// shared: opening the same name twice gives the same handle with a higher reference count. Reads
// are buffered in the handle; an error or end of file is sticky until the input is flushed.

#pragma once

#include "pallum/text.h"

#include <memory>
#include <string>
#include <string_view>

class ui_file;
struct serial;

inline constexpr int SER_READ_ERROR = -1;
inline constexpr int SER_READ_TIMEOUT = -2;
inline constexpr int SER_READ_EOF = -3;
inline constexpr int SER_LOG_BREAK = 1235;

/// An interface's saved line state; each interface derives its own.
struct serial_tty_state {
  virtual ~serial_tty_state() = default;
};

/// One interface. A null operation is "not supported"; the base layer supplies defaults.
struct serial_ops {
  const char *name = nullptr;
  serial_ops *next = nullptr;
  int (*open)(serial *, std::string_view name) = nullptr;
  void (*close)(serial *) = nullptr;
  int (*readchar)(serial *, int timeout) = nullptr;
  int (*write)(serial *, const char *bytes, size_t len) = nullptr;
  int (*flush_output)(serial *) = nullptr;
  int (*flush_input)(serial *) = nullptr;
  int (*send_break)(serial *) = nullptr;
  void (*go_raw)(serial *) = nullptr;
  std::unique_ptr<serial_tty_state> (*get_tty_state)(serial *) = nullptr;
  int (*set_tty_state)(serial *, serial_tty_state *) = nullptr;
  int (*setbaudrate)(serial *, int rate) = nullptr;
  int (*setstopbits)(serial *, int count) = nullptr;
  int (*drain_output)(serial *) = nullptr;
  long (*read_prim)(serial *, size_t count) = nullptr;
  long (*write_prim)(serial *, const void *bytes, size_t count) = nullptr;
};

struct serial {
  int fd = -1;
  int side_fd = -1;  ///< Copied to the error stream whenever the line is read; -1 for none.
  serial_ops *ops = nullptr;
  int state_pid = -1;  ///< The pipe interface's child process.
  int buf_count = 0;   ///< Bytes left in `buf`; a negative value is a sticky result.
  unsigned char *buf_pos = nullptr;
  unsigned char buf[1024] = {};
  int timeout_left = 0;
  int write_timeout =
      -1;  ///< Seconds a write may wait for the peer to make room; negative for ever.
  std::string name;
  serial *next = nullptr;
  int refcount = 0;
  int debug_p = 0;
};

void serial_add_interface(serial_ops *ops);
serial_ops *serial_interface_lookup(std::string_view name);

/// Opens a line by name, or returns null with errno set by the interface.
serial *serial_open(std::string_view name);
serial *serial_fdopen(int fd);
void serial_close(serial *handle);
void serial_un_fdopen(serial *handle);

/// A byte 0..255 or one of the SER_READ_ results; `timeout` in seconds, negative for ever.
int serial_readchar(serial *handle, int timeout);
/// 0 on success, nonzero on failure (errno set).
int serial_write(serial *handle, const char *bytes, size_t len);
/// Formats the text and writes it whole; 0 on success.
PRINTF_LIKE(2, 3) int serial_printf(serial *handle, const char *format, ...);
int serial_send_break(serial *handle);
int serial_flush_input(serial *handle);
int serial_flush_output(serial *handle);
int serial_drain_output(serial *handle);
void serial_raw(serial *handle);
int serial_setbaudrate(serial *handle, int rate);
int serial_setstopbits(serial *handle, int count);
std::unique_ptr<serial_tty_state> serial_get_tty_state(serial *handle);
int serial_set_tty_state(serial *handle, serial_tty_state *state);
void serial_debug(serial *handle, int on);
int serial_debug_p(serial *handle);
int deprecated_serial_fd(serial *handle);
serial *serial_for_fd(int fd);
void serial_log_command(std::string_view text);

/// Formats one logged item ("<Timeout: 2 seconds>", an escaped byte ...) in the given base.
std::string serial_log_item(int ch, int timeout, std::string_view base);

extern int global_serial_debug_p;

// The base layer shared by descriptor-backed interfaces.
int ser_base_readchar(serial *handle, int timeout);
int ser_base_write(serial *handle, const char *bytes, size_t len);
int ser_base_flush_input(serial *handle);
long ser_base_read_prim(serial *handle, size_t count);
long ser_base_write_prim(serial *handle, const void *bytes, size_t count);

void _initialize_serial();
void _initialize_ser_hardwire();
void _initialize_ser_pipe();
void _initialize_ser_tcp();
