// Running other programs, alone or in a pipeline whose stages are joined by pipes or by temporary
// files.
//
// A program that cannot be executed is not a failure of `run`: the child says why on its standard
// error and exits with status 255.

#pragma once

#include "pallum/arguments.h"
#include "pallum/files.h"

#include <sys/time.h>
#include <sys/types.h>

/// Flags of a pipeline.
enum : unsigned {
  PEX_RECORD_TIMES = 0x1,
  PEX_USE_PIPES = 0x2,
  PEX_SAVE_TEMPS = 0x4,
};

/// Flags of one stage.
enum : unsigned {
  PEX_LAST = 0x1,
  PEX_SEARCH = 0x2,  ///< Look for the program on PATH.
  PEX_SUFFIX = 0x4,  ///< The output name is a suffix for the pipeline's temporary base.
  PEX_STDERR_TO_STDOUT = 0x8,
  PEX_STDERR_TO_PIPE = 0x40,
};

struct pex_stage {
  unsigned flags = 0;
  std::string executable;
  argument_list argv;
  std::optional<std::string> outname;
  std::optional<std::string> errname;
  std::optional<argument_list> environment;  ///< By default the caller's own.
};

struct pex_error {
  const char *message;
  int error_number = 0;  ///< 0 when the failure is not the system's.
};

struct pex_time {
  timeval user;
  timeval system;
};

class pex_pipeline {
public:
  /// `pname` is the caller's name in a child's message; `tempbase` begins temporary file names.
  pex_pipeline(unsigned flags, std::string pname, std::optional<std::string> tempbase = {});
  pex_pipeline(const pex_pipeline &) = delete;
  /// Terminates and reaps children that nobody waited for, and removes the temporary files.
  ~pex_pipeline();

  /// Starts the next program; answers nothing on success.
  [[nodiscard]] std::optional<pex_error> run(pex_stage stage);

  /// Both wait for every program started and answer in the order of starting; nothing when waiting
  /// fails, or times are not recorded.
  std::optional<std::vector<int>> get_status();
  std::optional<std::vector<pex_time>> get_times();

  /// Before the first program: a stream that becomes its input.  The pipeline owns a file's stream;
  /// the caller closes a pipe's.  Null with `errno` set on failure.
  std::FILE *input_file(unsigned flags, const std::optional<std::string> &name = {});
  unique_stream input_pipe();

  /// The output of the latest program, if it was not flagged as the last, and its error pipe.
  unique_stream read_output();
  unique_stream read_err();

private:
  struct redirections;

  std::optional<pex_error> open_input(redirections &streams);
  std::optional<pex_error> open_output(const pex_stage &stage, redirections &streams);
  std::optional<pex_error> open_errors(const pex_stage &stage, redirections &streams);
  std::optional<pex_error> start_child(pex_stage &stage, const redirections &streams);
  std::optional<std::string> temp_file(unsigned flags, const std::optional<std::string> &name);
  bool input_is_open() const;
  bool wait_for_children();

  unsigned flags_;
  std::string pname_;
  std::optional<std::string> tempbase_;

  /// The next program reads the named file, or else the descriptor, or else the caller's input.
  std::optional<std::string> next_input_name_;
  unique_fd next_input_;
  bool complete_ = false;
  unique_stream input_file_;
  unique_fd stderr_pipe_;

  std::vector<pid_t> children_;
  std::vector<int> statuses_;  ///< Of the children waited for so far.
  std::vector<pex_time> times_;
  std::vector<std::string> temporary_files_;
};

struct pex_result {
  std::optional<pex_error> error;
  int status = 0;
};

/// Runs one program to its end.
pex_result pex_one(std::string pname, pex_stage stage);
