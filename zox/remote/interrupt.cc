// How the debugger interrupts a running program on the stub, and the monitor commands that pass
// through to the stub.

#include "zox/remote/interrupt.h"

#include <string>

#include "zox/base/errors.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/serial/serial.h"

bool interrupt_on_connect;

namespace {

constexpr const char *interrupt_sequence_words[] = {"Ctrl-C", "BREAK", "BREAK-g", nullptr};
const char *interrupt_sequence_mode = interrupt_sequence_words[0];
bool remote_break;

[[noreturn]] void bad_sequence() {
  internal_error(__FILE__, __LINE__, _("Invalid value for interrupt_sequence_mode: %s."),
                 interrupt_sequence_mode);
}

void show_interrupt_sequence(ui_file *stream, bool, cmd_element &, const char *) {
  const std::string_view mode = interrupt_sequence_mode;
  if (mode == "Ctrl-C") {
    fprintf_filtered(stream, _("Send the ASCII ETX character (Ctrl-c) to the remote target to "
                               "interrupt the execution of the program.\n"));
  } else if (mode == "BREAK") {
    fprintf_filtered(stream, _("send a break signal to the remote target to interrupt the "
                               "execution of the program.\n"));
  } else if (mode == "BREAK-g") {
    fprintf_filtered(stream, _("Send a break signal and 'g' a.k.a. Magic SysRq g to the remote "
                               "target to interrupt the execution of Linux kernel.\n"));
  } else {
    bad_sequence();
  }
}

}  // namespace

void send_interrupt_sequence() {
  const std::string_view mode = interrupt_sequence_mode;
  if (mode == "Ctrl-C") {
    if (serial_write(remote_desc, "\003", 1) != 0) perror_with_name(_("Remote write failed"));
  } else if (mode == "BREAK") {
    serial_send_break(remote_desc);
  } else if (mode == "BREAK-g") {
    serial_send_break(remote_desc);
    if (serial_write(remote_desc, "g", 1) != 0) perror_with_name(_("Remote write failed"));
  } else {
    bad_sequence();
  }
}

void remote_rcmd(std::string_view command, ui_file *output) {
  if (!remote_desc) error(_("remote rcmd is only available after target open"));
  const std::string body = "qRcmd," + bin2hex(command);
  if (static_cast<long>(body.size()) + 8 > get_remote_packet_size()) {
    error(_("\"monitor\" command ``%s'' is too long."), std::string(command).c_str());
  }
  if (!putpkt(body)) error(_("Communication problem with target."));
  std::string &reply = get_remote_state_raw().buf;
  for (;;) {
    if (getpkt_sane(reply, false) < 0 || reply.empty()) {
      error(_("Target does not support this command."));
    }
    if (reply.starts_with('O') && reply != "OK") {
      std::string text(reply.size() / 2, '\0');
      text.resize(hex2bin(std::string_view(reply).substr(1),
                          reinterpret_cast<unsigned char *>(text.data()), text.size()));
      fputs_unfiltered(text, zox_stdtarg);
      zox_flush(zox_stdtarg);
      continue;
    }
    if (reply == "OK") return;
    if (reply.size() == 3 && reply[0] == 'E' &&
        std::isdigit(static_cast<unsigned char>(reply[1])) &&
        std::isdigit(static_cast<unsigned char>(reply[2]))) {
      error(_("Protocol error with Rcmd"));
    }
    std::string text(reply.size() / 2, '\0');
    text.resize(hex2bin(reply, reinterpret_cast<unsigned char *>(text.data()), text.size()));
    fputs_unfiltered(text, output);
    return;
  }
}

void initialize_remote_interrupt() {
  add_setshow_enum_cmd("interrupt-sequence", class_support, std::span(interrupt_sequence_words, 3),
                       interrupt_sequence_mode, remote_set_cmdlist, remote_show_cmdlist,
                       {.set_doc = _("Set interrupt sequence to remote target."),
                        .show_doc = _("Show interrupt sequence to remote target."),
                        .help_doc = _("Valid value is \"Ctrl-C\", \"BREAK\" or \"BREAK-g\". The "
                                      "default is \"Ctrl-C\"."),
                        .on_show = show_interrupt_sequence});
  const setting_commands remotebreak = add_setshow_boolean_cmd(
      "remotebreak", class_none, remote_break, setlist, showlist,
      {.set_doc = _("Set whether to send break if interrupted."),
       .show_doc = _("Show whether to send break if interrupted."),
       .help_doc = _("If set, a break, instead of a cntrl-c, is sent to the remote target."),
       .on_set =
           [](bool) { interrupt_sequence_mode = interrupt_sequence_words[remote_break ? 1 : 0]; },
       .on_show = [](ui_file *, bool, cmd_element &, const char *) {}});
  deprecate_cmd(remotebreak.set, "set remote interrupt-sequence");
  deprecate_cmd(remotebreak.show, "show remote interrupt-sequence");
  add_setshow_boolean_cmd(
      "interrupt-on-connect", class_support, interrupt_on_connect, remote_set_cmdlist,
      remote_show_cmdlist,
      {.set_doc = _("Set whether interrupt-sequence is sent to remote target when zox connects "
                    "to."),
       .show_doc = _("\t\tShow whether interrupt-sequence is sent to remote target when zox "
                     "connects to."),
       .help_doc = _("\t\tIf set, interrupt sequence is sent to remote target."),
       // The show text does not begin with "Show ", so the usual sentence cannot be made of it.
       .shown_as = _("Whether interrupt-sequence is sent to remote target when zox connects to "
                     "is %s.\n")});
}
