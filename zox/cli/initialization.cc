// Bringing the modules up.

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/hooks.h"
#include "zox/cli/registration.h"
#include "zox/lang/language.h"
#include "zox/run/infcmd.h"
#include "zox/run/inferior.h"
#include "zox/run/progspace.h"
#include "zox/run/terminal.h"
#include "zox/target/target.h"
#include "zox/value/charset.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"

namespace {

void initialize_all_files() {
#define INITIALIZER(name) name();
#include "zox/cli/initializers.def"
#undef INITIALIZER
}

/// Addresses are kept sign-extended to 64 bits and cut to the architecture's width for printing.
int address_bits(zoxarch *arch) {
  if (!arch) arch = get_current_arch();
  return arch ? zoxarch_addr_bit(arch) : 64;
}

std::optional<std::string> demangle_in(language lang, std::string_view name, int options) {
  return language_demangle(language_def(lang), name, options);
}

/// The character of an escape sequence, which names a character of the target, in the host's
/// character set.
int escape_to_host(char c) {
  const zox_byte byte = static_cast<zox_byte>(c);
  std::string converted;
  try {
    convert_between_encodings(target_charset(), host_charset(), byte_span(&byte, 1), 1, converted,
                              transliterations::none);
  } catch (const zox_error &) {
    converted.clear();
  }
  if (converted.size() != 1) {
    error(_("The escape sequence `%c' is equivalent to plain `%c', which has no equivalent\n"
            "in the `%s' character set."),
          c, c, target_charset());
  }
  return static_cast<unsigned char>(converted.front());
}

/// What the output layer and the scanners ask of the layers above them.
void install_core_services() {
  core.address_bits = address_bits;
  core.can_dereference = can_dereference;
  core.demangle = demangle_in;
  core.escape_to_host = escape_to_host;
}

}  // namespace

void zox_init() {
  install_core_services();
  initialize_targets();
  initialize_utils();
  initialize_all_files();
  initialize_progspace();
  initialize_inferiors();
  initialize_current_architecture();
  register_set_prefix();
  register_terminal_alias();
  init_cli_cmds();
  // The line editor asks whether standard input is a terminal, which this finds out.
  initialize_stdin_serial();
  initialize_input();
  async_init_signals();
  // Only now is every language registered; the first command must not note a change of language.
  set_language(language_c);
  expected_language = current_language;
}
