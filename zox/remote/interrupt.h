// Interrupting the program on the stub ("set remote interrupt-sequence": the byte 0x03, a serial
// break, or a break and "g"), and the stub's own monitor commands ("qRcmd").

#pragma once

#include <string_view>

class ui_file;

/// Whether the handshake starts by interrupting the program.
extern bool interrupt_on_connect;

void send_interrupt_sequence();
/// The target's monitor-command operation: the stub's output goes to `output`.
void remote_rcmd(std::string_view command, ui_file *output);

/// The interrupt settings.
void initialize_remote_interrupt();
