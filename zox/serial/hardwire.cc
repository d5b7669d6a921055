// A terminal device as the line, switched to raw mode by the remote target.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <optional>
#include <string>

#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/serial/serial.h"

namespace {

/// Whether raw mode turns on RTS/CTS flow control.
bool serial_hwflow;

// Holds a whole termios, so restoring brings back every setting at once. The derived type is what
// hardwire_set_tty_state checks for before it uses a state.
struct hardwire_tty_state : serial_tty_state {
  termios settings{};
};

int hardwire_open(serial *handle, std::string_view name) {
  // The name is copied because a string_view need not end in a null byte. O_NOCTTY keeps the
  // device from becoming the debugger's controlling terminal, and O_CLOEXEC keeps it out of
  // programs started later.
  handle->fd = open(std::string(name).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  return handle->fd < 0 ? -1 : 0;
}

// Setting the descriptor to -1 makes a second close do nothing.
void hardwire_close(serial *handle) {
  if (handle->fd >= 0) close(handle->fd);
  handle->fd = -1;
}

// Starts from the current settings, so the line speed is kept. A descriptor that is no terminal is
// left as it was.
void hardwire_raw(serial *handle) {
  termios settings{};
  if (tcgetattr(handle->fd, &settings) < 0) return;
  cfmakeraw(&settings);
  settings.c_iflag = 0;
  settings.c_oflag = 0;
  settings.c_lflag = 0;
  // CSIZE masks all the character size bits, so it has to be cleared before CS8 is set. CLOCAL
  // makes the line ignore the modem control signals.
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  settings.c_cflag |= CLOCAL | CS8;
  if (serial_hwflow) {
    settings.c_cflag |= CRTSCTS;
  } else {
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  }
  // With both at 0 a read returns at once with whatever is there. The waiting is done by the poll
  // in ser_base_readchar, which takes a read of 0 bytes as end of file.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  tcsetattr(handle->fd, TCSANOW, &settings);
}

// The caller owns the result and must expect null, which is what a descriptor that is no terminal
// gives.
std::unique_ptr<serial_tty_state> hardwire_get_tty_state(serial *handle) {
  auto state = std::make_unique<hardwire_tty_state>();
  if (tcgetattr(handle->fd, &state->settings) < 0) return nullptr;
  return state;
}

int hardwire_set_tty_state(serial *handle, serial_tty_state *state) {
  // A null state, or one made by another interface, gives a null pointer here and is refused with
  // -1.
  auto *saved = dynamic_cast<hardwire_tty_state *>(state);
  if (!saved) return -1;
  return tcsetattr(handle->fd, TCSANOW, &saved->settings);
}

struct baud_row {
  int rate;
  speed_t code;
};
/// The speeds a line takes, in increasing order. The codes are the terminal interface's own.
constexpr baud_row baudtab[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},     {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

/// The code of an exact rate; a warning naming the nearest ones when there is none.
std::optional<speed_t> rate_to_code(int rate) {
  // Relies on the table's increasing order: the first row above the rate proves that there is no
  // exact match. 14400 passes 9600, stops at 19200 and names those two; 40 stops at the first row
  // and names the minimum, 50.
  for (size_t i = 0; i < std::size(baudtab); ++i) {
    if (baudtab[i].rate == rate) return baudtab[i].code;
    if (rate < baudtab[i].rate) {
      if (i == 0) {
        warning(_("Invalid baud rate %d.  Minimum value is %d."), rate, baudtab[0].rate);
      } else {
        warning(_("Invalid baud rate %d.  Closest values are %d and %d."), rate,
                baudtab[i - 1].rate, baudtab[i].rate);
      }
      return std::nullopt;
    }
  }
  warning(_("Invalid baud rate %d.  Maximum value is %d."), rate, std::end(baudtab)[-1].rate);
  return std::nullopt;
}

// The user has already been warned when no code is found; EINVAL is for callers that report errno.
// Both directions get the same speed, and the other settings are read first so that they survive.
int hardwire_setbaudrate(serial *handle, int rate) {
  const std::optional<speed_t> code = rate_to_code(rate);
  if (!code) {
    errno = EINVAL;
    return -1;
  }
  termios settings{};
  if (tcgetattr(handle->fd, &settings) < 0) return -1;
  cfsetispeed(&settings, *code);
  cfsetospeed(&settings, *code);
  return tcsetattr(handle->fd, TCSANOW, &settings);
}

int hardwire_send_break(serial *handle) { return tcsendbreak(handle->fd, 0); }

int hardwire_drain(serial *handle) { return tcdrain(handle->fd); }

serial_ops hardwire_ops{
    .name = "hardwire",
    .open = hardwire_open,
    .close = hardwire_close,
    .readchar = ser_base_readchar,
    .write = ser_base_write,
    .send_break = hardwire_send_break,
    .go_raw = hardwire_raw,
    .get_tty_state = hardwire_get_tty_state,
    .set_tty_state = hardwire_set_tty_state,
    .setbaudrate = hardwire_setbaudrate,
    .drain_output = hardwire_drain,
};

}  // namespace

void _initialize_ser_hardwire() {
  serial_add_interface(&hardwire_ops);
  // The setting is read only in hardwire_raw, so a change reaches an open line the next time it is
  // put in raw mode.
  add_setshow_boolean_cmd(
      "remoteflow", class_none, serial_hwflow, setlist, showlist,
      {.set_doc = _("Set use of hardware flow control for remote serial I/O."),
       .show_doc = _("Show use of hardware flow control for remote serial I/O."),
       .help_doc = _("Enable or disable hardware flow control (RTS/CTS) on the serial port\nwhen "
                     "debugging using remote targets."),
       .shown_as = _("Hardware flow control is %s.\n")});
}
