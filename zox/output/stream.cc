#include "zox/output/stream.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "zox/base/event_loop.h"
#include "zox/base/options.h"

namespace {

ui_file discarded_output;
stdio_file process_input(stdin);
stdio_file process_output(stdout);
stdio_file process_errors(stderr);

standard_streams interpreter_streams{&process_output, &process_errors, &process_errors,
                                     &process_errors, &process_errors};
ui_file *diversion = nullptr;

void update_standard_streams() {
  zox_stdout = diversion ? diversion : interpreter_streams.out;
  zox_stderr = diversion ? diversion : interpreter_streams.err;
  zox_stdlog = diversion ? diversion : interpreter_streams.log;
  zox_stdtarg = diversion ? diversion : interpreter_streams.targ;
  zox_stdtargerr = interpreter_streams.targerr;
}

}  // namespace

ui_file *zox_stdout = &process_output;
ui_file *zox_stderr = &process_errors;
ui_file *zox_stdlog = &process_errors;
ui_file *zox_stdin = &process_input;
ui_file *zox_stdtarg = &process_errors;
ui_file *zox_stdtargerr = &process_errors;
ui_file *zox_stdtargin = &process_input;

standard_streams console_streams() {
  return {.out = batch_silent ? &discarded_output : &process_output,
          .err = &process_errors,
          .log = &process_errors,
          .targ = &process_errors,
          .targerr = &process_errors};
}

void set_standard_streams(const standard_streams &streams) {
  interpreter_streams = streams;
  update_standard_streams();
}

void divert_standard_streams(ui_file *stream) {
  diversion = stream;
  update_standard_streams();
}

long ui_file::read(std::span<char>) {
  errno = EBADF;
  return 0;
}

stdio_file::~stdio_file() {
  if (owned_) std::fclose(file_);
}

void stdio_file::write(std::string_view text) {
  if (!text.empty()) fwrite_unlocked(text.data(), 1, text.size(), file_);
}

void stdio_file::flush() { std::fflush(file_); }

bool stdio_file::lost_output() { return std::fflush(file_) != 0 || std::ferror(file_); }

long stdio_file::read(std::span<char> buffer) {
  const int descriptor = fileno(file_);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(descriptor, &readable);
  if (zox_select(descriptor + 1, &readable, nullptr, nullptr, nullptr) < 0) return -1;
  return ::read(descriptor, buffer.data(), buffer.size());
}

bool stdio_file::isatty() const { return ::isatty(fileno(file_)); }

std::string mem_file::release() { return std::exchange(text_, {}); }

void tee_file::write(std::string_view text) {
  first_->write(text);
  second_->write(text);
}

void tee_file::flush() {
  first_->flush();
  second_->flush();
}

std::unique_ptr<ui_file> zox_fopen(const std::string &name, const char *mode) {
  std::FILE *file = std::fopen(name.c_str(), mode);
  if (!file) return nullptr;
  return std::make_unique<stdio_file>(file, true);
}
