// What the rest of the debugger asks of the remote target, which it may not include: the
// architectures offer descriptions by register-block size, and the symbol readers open
// "remote:" object files through the stub.

#pragma once

#include <string_view>

struct quv;
struct target_desc;
struct zoxarch;

/// The description to assume when the remote register block has that many bytes.
void register_remote_g_packet_guess(zoxarch *arch, int bytes, const target_desc *description);

/// Whether `name` begins with "remote:".
bool remote_filename_p(std::string_view name);
/// An object-file handle whose bytes are read through the stub; null with the library's error.
quv *remote_quv_open(std::string_view name, const char *target);
