// Where a program on the simulator reads and writes its standard streams.
//
// A program run by the host gets its streams from a shell: the terminal of `set inferior-tty`
// first, then the redirections among its arguments. The simulator runs the program in the
// debugger's own process, so the same is done here, when the run starts: the terminal is opened
// for all three streams, then "<", ">", ">>", "2>", "2>>" and "2>&1" are applied from left to
// right, as a shell applies them. The program is given no arguments, so the other words change
// nothing.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The host descriptors of the three streams; -1 where the stream is the debugger's own.
class program_streams {
public:
  program_streams() = default;
  program_streams(const program_streams &) = delete;
  program_streams &operator=(const program_streams &) = delete;
  program_streams(program_streams &&other) noexcept;
  program_streams &operator=(program_streams &&other) noexcept;
  ~program_streams();

  int input = -1;
  int output = -1;
  int error = -1;

private:
  friend program_streams open_program_streams(const std::optional<std::string> &, std::string_view);
  std::vector<int> opened_;
};

/// Opens what the terminal and the arguments name; throws the debugger's error, having opened
/// nothing, when a file cannot be opened or a redirection names none.
program_streams open_program_streams(const std::optional<std::string> &terminal,
                                     std::string_view arguments);
