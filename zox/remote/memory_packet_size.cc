// Memory packet limits.

#include "zox/remote/memory_packet_size.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/remote/remote_registers.h"

namespace {

struct memory_packet_config {
  const char *name;
  long size = 0;  ///< 0: no limit of the user's.
  bool fixed = false;
};

memory_packet_config memory_read_packet_config{"memory-read-packet-size"};
memory_packet_config memory_write_packet_config{"memory-write-packet-size"};

/// The most a memory packet may be, and the least that still carries one byte.
constexpr long max_memory_packet_size = 16384;
constexpr long min_memory_packet_size = 20;

long get_memory_packet_size(const memory_packet_config &config) {
  if (config.fixed) return config.size <= 0 ? max_memory_packet_size : config.size;
  long size = get_remote_packet_size();
  if (config.size > 0 && config.size < size) size = config.size;
  // Without a size of the stub's own, the register block it really sends is known to fit.
  const long actual = get_remote_arch_state().actual_register_packet_size;
  if (get_remote_state_raw().explicit_packet_size == 0 && actual > 0 && actual < size) {
    size = actual;
  }
  return std::clamp(size, min_memory_packet_size, max_memory_packet_size);
}

void set_memory_packet_size(std::string_view args, memory_packet_config &config) {
  if (args.empty()) error(_("Argument required (integer, `fixed' or `limited')."));
  if (args == "hard" || args == "fixed") {
    if (!config.fixed &&
        !query(_("The target may not be able to correctly handle a %s\nof %ld bytes. Change the "
                 "packet size? "),
               config.name, config.size)) {
      error(_("Packet size not changed."));
    }
    config.fixed = true;
    return;
  }
  if (args == "soft" || args == "limit") {
    config.fixed = false;
    return;
  }
  const std::string text(args);
  char *end;
  errno = 0;
  const long size = std::strtol(text.c_str(), &end, 0);
  if (end == text.c_str() || *end != '\0' || errno != 0) {
    error(_("Invalid %s (bad syntax)."), config.name);
  }
  config.size = size;
}

void show_memory_packet_size(const memory_packet_config &config) {
  printf_filtered(_("The %s is %ld. "), config.name, config.size);
  if (config.fixed) {
    printf_filtered(_("Packets are fixed at %ld bytes.\n"), get_memory_packet_size(config));
  } else {
    printf_filtered(_("Packets are limited to %ld bytes.\n"), get_memory_packet_size(config));
  }
}

}  // namespace

long get_memory_read_packet_size() { return get_memory_packet_size(memory_read_packet_config); }
long get_memory_write_packet_size() { return get_memory_packet_size(memory_write_packet_config); }

void initialize_memory_packet_size() {
  const auto set_write = [](std::string_view args, bool) {
    set_memory_packet_size(args, memory_write_packet_config);
  };
  const auto show_write = [](std::string_view, bool) {
    show_memory_packet_size(memory_write_packet_config);
  };
  add_cmd("memory-write-packet-size", class_none, set_write,
          _("Set the maximum number of bytes per memory-write packet.\nSpecify the number of "
            "bytes in a packet or 0 (zero) for the\ndefault packet size.  The actual limit is "
            "further reduced\ndependent on the target.  Specify ``fixed'' to disable the\nfurther "
            "restriction and ``limit'' to enable that restriction."),
          remote_set_cmdlist);
  add_cmd(
      "memory-read-packet-size", class_none,
      [](std::string_view args, bool) { set_memory_packet_size(args, memory_read_packet_config); },
      _("Set the maximum number of bytes per memory-read packet.\nSpecify the number of bytes "
        "in a packet or 0 (zero) for the\ndefault packet size.  The actual limit is further "
        "reduced\ndependent on the target.  Specify ``fixed'' to disable the\nfurther "
        "restriction and ``limit'' to enable that restriction."),
      remote_set_cmdlist);
  add_cmd("memory-write-packet-size", class_none, show_write,
          _("Show the maximum number of bytes per memory-write packet."), remote_show_cmdlist);
  add_cmd(
      "memory-read-packet-size", class_none,
      [](std::string_view, bool) { show_memory_packet_size(memory_read_packet_config); },
      _("Show the maximum number of bytes per memory-read packet."), remote_show_cmdlist);
  deprecate_cmd(add_cmd("remotewritesize", class_none, set_write,
                        _("Set the maximum number of bytes per memory write packet (deprecated)."),
                        setlist),
                "set remote memory-write-packet-size");
  deprecate_cmd(add_cmd("remotewritesize", class_none, show_write,
                        _("Show the maximum number of bytes per memory write packet (deprecated)."),
                        showlist),
                "show remote memory-write-packet-size");
}
