// Program spaces and address spaces.

#include "zox/run/progspace.h"

#include "zox/base/errors.h"
#include "zox/run/inferior.h"
#include "zox/run/solib.h"

program_space *program_spaces;
program_space *current_program_space;

quv *current_program_space_exec_quv() {
  return current_program_space ? current_program_space->exec_handle : nullptr;
}

namespace {

int highest_address_space_num;
int last_program_space_num;
std::vector<std::unique_ptr<address_space>> address_spaces;
std::vector<std::unique_ptr<program_space>> owned_program_spaces;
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
  pspace->data.resize(program_space_keys.size());
  pspace->next = program_spaces;
  program_spaces = pspace.get();
  owned_program_spaces.push_back(std::move(pspace));
  return program_spaces;
}

void remove_program_space(program_space *pspace) {
  zox_assert(pspace != current_program_space);
  for (program_space **link = &program_spaces; *link; link = &(*link)->next) {
    if (*link == pspace) {
      *link = pspace->next;
      break;
    }
  }
  for (const auto &key : program_space_keys) {
    if (key->cleanup && pspace->data[key->index]) key->cleanup(pspace, pspace->data[key->index]);
  }
  free_so_list(pspace->so_list);
  pspace->so_list = nullptr;
  std::erase_if(owned_program_spaces, [&](const auto &owned) { return owned.get() == pspace; });
}

void set_current_program_space(program_space *pspace) {
  zox_assert(pspace != nullptr);
  current_program_space = pspace;
}

bool program_space_empty_p(program_space *pspace) {
  return pspace->exec_handle == nullptr && pspace->symfile_object_file == nullptr &&
         !find_inferior_for_program_space(pspace);
}

void prune_program_spaces() {
  for (program_space *pspace = program_spaces, *next; pspace; pspace = next) {
    next = pspace->next;
    if (pspace->removable && pspace != current_program_space &&
        !find_inferior_for_program_space(pspace)) {
      remove_program_space(pspace);
    }
  }
}

int number_of_program_spaces() {
  int count = 0;
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) ++count;
  return count;
}

void update_address_spaces() {}

void clear_program_space_solib_cache(program_space *) {}

program_space_data_key *register_program_space_data() {
  return register_program_space_data_with_cleanup(nullptr);
}

program_space_data_key *
register_program_space_data_with_cleanup(std::function<void(program_space *, void *)> cleanup) {
  auto key = std::make_unique<program_space_data_key>();
  key->index = program_space_keys.size();
  key->cleanup = std::move(cleanup);
  program_space_keys.push_back(std::move(key));
  for (program_space *pspace = program_spaces; pspace; pspace = pspace->next) {
    pspace->data.resize(program_space_keys.size());
  }
  return program_space_keys.back().get();
}

void *program_space_data(program_space *pspace, const program_space_data_key *key) {
  zox_assert(key->index < pspace->data.size());
  return pspace->data[key->index];
}

void set_program_space_data(program_space *pspace, const program_space_data_key *key, void *datum) {
  zox_assert(key->index < pspace->data.size());
  pspace->data[key->index] = datum;
}

void initialize_progspace() { current_program_space = add_program_space(nullptr); }
