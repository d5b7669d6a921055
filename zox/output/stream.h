// Streams: where all of the debugger's text goes.
//
// Streams are passed by pointer, since the standard ones are replaced while logging and by the
// machine interface. To capture what a printer writes, hand it a `mem_file`:
//
//   mem_file text;
//   type_print(value_type, "", &text, -1);
//   return text.release();

#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "zox/base/defs.h"

/// A stream. The base class itself discards what it is given.
class ui_file {
public:
  ui_file() = default;
  ui_file(const ui_file &) = delete;
  ui_file &operator=(const ui_file &) = delete;
  virtual ~ui_file() = default;

  virtual void write(std::string_view) {}
  virtual void flush() {}
  /// Returns the number of bytes read, or -1.
  virtual long read(std::span<char> buffer);
  virtual bool isatty() const { return false; }
  /// What a collecting stream holds, and emptying it.
  virtual std::string_view contents() const { return {}; }
  virtual void rewind() {}
  /// Flushes, and answers whether some of what was written never arrived.
  virtual bool lost_output() { return false; }
};

/// A stream over a stdio file.
class stdio_file final : public ui_file {
public:
  explicit stdio_file(std::FILE *file, bool owned = false) : file_(file), owned_(owned) {}
  ~stdio_file() override;

  void write(std::string_view text) override;
  void flush() override;
  /// Waits for input and reads it from the descriptor, past the file's buffer.
  long read(std::span<char> buffer) override;
  bool isatty() const override;
  bool lost_output() override;

private:
  std::FILE *file_;
  bool owned_;
};

/// A stream that collects text in memory.
class mem_file final : public ui_file {
public:
  void write(std::string_view text) override { text_ += text; }
  std::string_view contents() const override { return text_; }
  void rewind() override { text_.clear(); }

  const char *c_str() const { return text_.c_str(); }
  /// Takes the text, leaving the stream empty.
  std::string release();

private:
  std::string text_;
};

/// A stream that writes to two others, which must outlive it.
class tee_file final : public ui_file {
public:
  tee_file(ui_file *first, ui_file *second) : first_(first), second_(second) {}

  void write(std::string_view text) override;
  void flush() override;

private:
  ui_file *first_;
  ui_file *second_;
};

/// Opens a file as fopen does; null, with errno set, on failure.
std::unique_ptr<ui_file> zox_fopen(const std::string &name, const char *mode);

inline void zox_flush(ui_file *stream) { stream->flush(); }
inline void ui_file_write(ui_file *stream, std::string_view bytes) { stream->write(bytes); }
inline long ui_file_read(ui_file *stream, std::span<char> buffer) { return stream->read(buffer); }

// The standard streams. Change them only through the functions below.
extern ui_file *zox_stdout;
extern ui_file *zox_stderr;
extern ui_file *zox_stdlog;  ///< For the traces of "set debug".
extern ui_file *zox_stdin;
extern ui_file *zox_stdtarg;  ///< The debugged program's output, errors and input.
extern ui_file *zox_stdtargerr;
extern ui_file *zox_stdtargin;

/// The output streams that an interpreter provides.
struct standard_streams {
  ui_file *out;
  ui_file *err;
  ui_file *log;
  ui_file *targ;
  ui_file *targerr;
};

/// The process's own standard output and error; under `--batch-silent` the output is discarded.
standard_streams console_streams();

/// Installs an interpreter's streams. A diversion stays in force.
void set_standard_streams(const standard_streams &streams);

/// Sends output, errors, traces and the program's output to `stream`, until called with null.
void divert_standard_streams(ui_file *stream);
