// Program spaces and address spaces.

#include "zox/run/progspace.h"

#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/inferior.h"
#include "zox/run/solib.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symfile.h"
#include "zox/target/exec.h"
#include "zox/target/target.h"

// Keeps the list of program spaces, the address spaces they point to and the data other modules
// attach to them. The global list links raw pointers, while the vectors below own the records, so
// adding or removing a space has to update both. Work on one space is done by making it current
// for a while, since the executable and symbol routines act on the current space. Data keys and
// each space's data vector grow together, which lets a key's index be used directly.
program_space *program_spaces;
// Null until initialize_progspace has run, which is why current_program_space_exec_quv tests it.
program_space *current_program_space;

quv *current_program_space_exec_quv() {
  return current_program_space ? current_program_space->exec_handle : nullptr;
}

namespace {

int highest_address_space_num;
// Only ever counts up, so the number of a removed program space is not given out again. Address
// space numbers, in contrast, restart in update_address_spaces.
int last_program_space_num;
// Held by pointer so that the addresses handed out stay valid when the vector grows.
std::vector<std::unique_ptr<address_space>> address_spaces;
std::vector<std::unique_ptr<address_space>> retired_address_spaces;
std::vector<std::unique_ptr<program_space>> owned_program_spaces;
// A key's position here equals its index, and keys are never removed.
std::vector<std::unique_ptr<program_space_data_key>> program_space_keys;

}  // namespace

address_space *new_address_space() {
  auto aspace = std::make_unique<address_space>();
  aspace->num = ++highest_address_space_num;
  address_spaces.push_back(std::move(aspace));
  return address_spaces.back().get();
}

program_space *add_program_space(address_space *aspace) {
  auto pspace = std::make_unique<program_space>();
  pspace->num = ++last_program_space_num;
  pspace->aspace = aspace ? aspace : new_address_space();
  // One null slot for each key registered so far, as program_space_data asserts that the index is
  // in range.
  pspace->data.resize(program_space_keys.size());
  pspace->next = program_spaces;
  program_spaces = pspace.get();
  owned_program_spaces.push_back(std::move(pspace));
  return program_spaces;
}

namespace {

/// What the space holds goes before its record: breakpoints, libraries, executable, object files.
void release_program_space(program_space *pspace) {
  // The calls below that take no space work on the current one, so the space being released stands
  // in for it until this function returns.
  scoped_restore restore(current_program_space, pspace);
  breakpoint_program_space_exit(pspace);
  no_shared_libraries({}, false);
  exec_close();
  free_all_objfiles();
  pspace->target_sections.sections.clear();
}

}  // namespace

void remove_program_space(program_space *pspace) {
  // The caller must switch away first; otherwise current_program_space would be left pointing to a
  // deleted record.
  zox_assert(pspace != current_program_space);
  // Walks the links rather than the spaces, so that removing the head needs no special case.
  for (program_space **link = &program_spaces; *link; link = &(*link)->next) {
    if (*link == pspace) {
      *link = pspace->next;
      break;
    }
  }
  release_program_space(pspace);
  // Runs after the release above, so module data is still there while breakpoints and object files
  // are dropped. A key without a callback, or a slot that is null, is passed over.
  for (const auto &key : program_space_keys) {
    if (key->cleanup && pspace->data[key->index]) key->cleanup(pspace, pspace->data[key->index]);
  }
  free_so_list(pspace->so_list);
  pspace->so_list = nullptr;
  // Comes last because it destroys the record; pspace is dangling from here on.
  std::erase_if(owned_program_spaces, [&](const auto &owned) { return owned.get() == pspace; });
}

void set_current_program_space(program_space *pspace) {
  zox_assert(pspace != nullptr);
  current_program_space = pspace;
}

void prune_program_spaces() {
  for (program_space *pspace = program_spaces, *next; pspace; pspace = next) {
    // Saved first, since remove_program_space may destroy the node the loop stands on.
    next = pspace->next;
    if (pspace != current_program_space && !find_inferior_for_program_space(pspace)) {
      remove_program_space(pspace);
    }
  }
}

int number_of_program_spaces() {
  int count = 0;
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) ++count;
  return count;
}

// Spaces are renumbered from 1 in list order. With three program spaces, a shared architecture
// puts all of them on address space 1; otherwise the newest gets 1 and the oldest 3.
void update_address_spaces() {
  const bool shared = zoxarch_has_shared_address_space(target_zoxarch);
  highest_address_space_num = 0;
  // Breakpoint locations may still name the old spaces until they are re-set, so the records are
  // kept rather than freed.
  std::move(address_spaces.begin(), address_spaces.end(),
            std::back_inserter(retired_address_spaces));
  // The moved-from vector still holds three or however many null entries, so it is emptied before
  // new spaces are added.
  address_spaces.clear();
  address_space *common = shared ? new_address_space() : nullptr;
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    pspace->aspace = shared ? common : new_address_space();
  }
  // Each inferior keeps its own copy of the pointer, which must follow its program space or
  // address matching would use a retired one.
  for (inferior *inf = inferior_list; inf; inf = inf->next) {
    if (inf->pspace) inf->aspace = inf->pspace->aspace;
  }
}

program_space *clone_program_space(program_space *dest, program_space *src) {
  program_space *saved = current_program_space;
  // Restores the caller's space even if opening a file throws. The switch is needed because
  // exec_file_attach and symbol_file_add_main take no space and load into the current one.
  scope_exit restore([saved] { set_current_program_space(saved); });
  set_current_program_space(dest);
  if (!src->exec_filename.empty()) exec_file_attach(src->exec_filename, false);
  if (src->symfile_object_file) symbol_file_add_main(src->symfile_object_file->name, false);
  return dest;
}

program_space_data_key *register_program_space_data() {
  return register_program_space_data_with_cleanup(nullptr);
}

program_space_data_key *
register_program_space_data_with_cleanup(std::function<void(program_space *, void *)> cleanup) {
  auto key = std::make_unique<program_space_data_key>();
  key->index = program_space_keys.size();
  key->cleanup = std::move(cleanup);
  program_space_keys.push_back(std::move(key));
  // Spaces that already exist get a slot too. If two keys are registered, the third gets index 2
  // and every data vector grows to 3 entries, the new one null.
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    pspace->data.resize(program_space_keys.size());
  }
  return program_space_keys.back().get();
}

// Yields null until something has been set for this space.
void *program_space_data(program_space *pspace, const program_space_data_key *key) {
  zox_assert(key->index < pspace->data.size());
  return pspace->data[key->index];
}

// Replaces the slot without calling the key's cleanup on the old value, so whoever stores a new
// datum must deal with the previous one.
void set_program_space_data(program_space *pspace, const program_space_data_key *key, void *datum) {
  zox_assert(key->index < pspace->data.size());
  pspace->data[key->index] = datum;
}

namespace {

void maintenance_info_program_spaces_command(std::string_view args, bool) {
  prune_program_spaces();
  // Stays negative when no ID is given, which selects every space.
  int requested = -1;
  if (!args.empty()) {
    requested = static_cast<int>(parse_and_eval_long(args));
    bool known = false;
    for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
      known |= pspace->num == requested;
    }
    if (!known) error(_("program space ID %d not known."), requested);
  }
  // The table wants its row count up front, so the filter here must match the one in the printing
  // loop.
  int rows = 0;
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    if (requested < 0 || pspace->num == requested) ++rows;
  }
  table_scope table(uiout, 3, rows, "pspaces");
  ui_out_table_header(uiout, 1, align_left, "current", "");
  ui_out_table_header(uiout, 4, align_left, "id", "Id");
  ui_out_table_header(uiout, 17, align_left, "exec", "Executable");
  ui_out_table_body(uiout);
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    if (requested >= 0 && pspace->num != requested) continue;
    tuple_scope row(uiout, {});
    if (pspace == current_program_space) {
      ui_out_field_string(uiout, "current", "*");
    } else {
      ui_out_field_skip(uiout, "current");
    }
    ui_out_field_int(uiout, "id", pspace->num);
    if (pspace->exec_handle) {
      ui_out_field_string(uiout, "exec", pspace->exec_filename);
    } else {
      ui_out_field_skip(uiout, "exec");
    }
    bool first = true;
    for (inferior *inf = inferior_list; inf; inf = inf->next) {
      if (inf->pspace != pspace) continue;
      const std::string process = target_pid_to_str(pid_to_ptid(inf->pid));
      if (first) {
        printf_filtered("\n\tBound inferiors: ID %d (%s)", inf->num, process.c_str());
        first = false;
      } else {
        printf_filtered(", ID %d (%s)", inf->num, process.c_str());
      }
    }
    ui_out_text(uiout, "\n");
  }
}

}  // namespace

void initialize_progspace() {
  add_cmd("program-spaces", class_maintenance, maintenance_info_program_spaces_command,
          _("Info about currently known program spaces."), maintenanceinfolist);
  current_program_space = add_program_space(nullptr);
}
