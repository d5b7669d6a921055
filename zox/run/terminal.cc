// Terminal ownership. The program shares the debugger's terminal: the debugger keeps the terminal
// state it had when it started, and takes it back whenever it is about to print or read.

#include "zox/run/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <optional>

#include "zox/cli/commands.h"
#include "zox/output/printing.h"
#include "zox/target/target.h"

namespace {

std::optional<termios> our_state;
std::optional<termios> inferior_state;
bool terminal_is_ours = true;

}  // namespace

bool zox_has_a_terminal() { return ::isatty(0) != 0; }

void initialize_stdin_serial() {
  termios state;
  if (zox_has_a_terminal() && ::tcgetattr(0, &state) == 0) our_state = state;
}

void terminal_init_inferior() { inferior_state = our_state; }

void terminal_inferior() {
  if (!terminal_is_ours || !zox_has_a_terminal()) return;
  if (inferior_state) ::tcsetattr(0, TCSADRAIN, &*inferior_state);
  terminal_is_ours = false;
}

void terminal_ours() {
  if (terminal_is_ours || !zox_has_a_terminal()) return;
  termios state;
  if (::tcgetattr(0, &state) == 0) inferior_state = state;
  if (our_state) ::tcsetattr(0, TCSADRAIN, &*our_state);
  terminal_is_ours = true;
}

void terminal_ours_for_output() { terminal_ours(); }

void terminal_save_ours() {
  termios state;
  if (terminal_is_ours && zox_has_a_terminal() && ::tcgetattr(0, &state) == 0) our_state = state;
}

void child_terminal_info(std::string_view, bool) {
  if (!zox_has_a_terminal()) {
    printf_filtered(_("This ZOX does not control a terminal.\n"));
    return;
  }
  printf_filtered(_("Inferior's terminal status (currently saved by ZOX):\n"));
  if (inferior_state) {
    printf_filtered("c_iflag = 0x%x, c_oflag = 0x%x,\n",
                    static_cast<unsigned>(inferior_state->c_iflag),
                    static_cast<unsigned>(inferior_state->c_oflag));
    printf_filtered("c_cflag = 0x%x, c_lflag = 0x%x\n",
                    static_cast<unsigned>(inferior_state->c_cflag),
                    static_cast<unsigned>(inferior_state->c_lflag));
  }
}

void _initialize_inflow() {
  add_info(
      "terminal",
      [](std::string_view args, bool from_tty) { current_target.to_terminal_info(args, from_tty); },
      _("Print inferior's saved terminal status."));
}
