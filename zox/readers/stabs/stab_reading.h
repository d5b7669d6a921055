// Reading stabs from the ".stab" and ".stabstr" sections of an ELF file: a quick scan at load
// that makes a partial symbol table for each unit, and the full reading of a unit on demand.

#pragma once

#include "zox/base/defs.h"

struct quv_section;

/// Scans the stab section; called by the ELF reader when the file has ".stab" and ".stabstr".
void elfstab_build_psymtabs(objfile *file, quv_section *stab_section, quv_section *stabstr);

#include <memory>

struct symtab;

/// Reads the stabs of one unit that another format keeps (ECOFF files hold them among their local
/// symbols): each entry in order, then the end of the unit. The builder's state is this reader's
/// while it lives.
class stabs_unit_reader {
public:
  explicit stabs_unit_reader(objfile *file);
  stabs_unit_reader(const stabs_unit_reader &) = delete;
  ~stabs_unit_reader();

  void symbol(int type, int desc, CORE_ADDR value, const char *name);
  /// Ends the open unit at `end`; its primary symtab, or null when no unit was open.
  symtab *finish(CORE_ADDR end);

private:
  struct state;
  std::unique_ptr<state> state_;
};
