// Bringing the modules up.

#include "zox/arch/zoxarch.h"
#include "zox/base/hooks.h"
#include "zox/cli/pending.h"
#include "zox/cli/registration.h"
#include "zox/run/inferior.h"
#include "zox/run/progspace.h"
#include "zox/target/target.h"

namespace {

void initialize_all_files() {
#define INITIALIZER(name) name();
#include "zox/cli/initializers.def"
#undef INITIALIZER
}

}  // namespace

void zox_init() {
  initialize_utils();
  initialize_targets();
  initialize_all_files();
  initialize_progspace();
  initialize_inferiors();
  initialize_current_architecture();
  register_set_prefix();
  init_cli_cmds();
  initialize_input();
  async_init_signals();
}
