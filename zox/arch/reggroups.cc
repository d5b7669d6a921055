// Register groups and user registers.

#include "zox/arch/reggroups.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/frame/frame.h"
#include "zox/frame/register_values.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

namespace {

// Keeps two lists for each architecture: its register groups and its user registers, the `$` names
// computed from a frame. Both are reached through data handles and fall back on file-wide defaults
// in different ways. An architecture with no groups of its own uses the shared default list,
// whereas its user registers start as a copy of the built-in ones. User registers are numbered
// after the raw and pseudo registers, so a name maps to a number and that number later selects the
// function that reads the value. The `_initialize_` functions set up the handles and defaults and
// must run before any lookup.
reggroup general_group{"general", USER_REGGROUP};
reggroup float_group{"float", USER_REGGROUP};
reggroup system_group{"system", USER_REGGROUP};
reggroup vector_group{"vector", USER_REGGROUP};
reggroup all_group{"all", USER_REGGROUP};
reggroup save_group{"save", INTERNAL_REGGROUP};
reggroup restore_group{"restore", INTERNAL_REGGROUP};

/// An architecture's own groups, in the order they were added.
struct reggroup_list {
  // The groups are not owned: destroying the list frees the vector's storage but leaves the groups
  // themselves alone, since the standard ones are static objects.
  std::vector<reggroup *> groups;
};

std::vector<reggroup *> default_groups;
zoxarch_data_handle *reggroups_data;

// With `create` false the result may be null, and the caller has to deal with that.
reggroup_list *groups_of(zoxarch *arch, bool create) {
  auto *list = static_cast<reggroup_list *>(zoxarch_data(arch, reggroups_data));
  if (list == nullptr && create) {
    list = zoxarch_obstack_new<reggroup_list>(arch);
    // The deleter runs the destructor only, to release the vector's storage. It must not delete
    // the list, whose memory comes from the architecture's obstack.
    zoxarch_keep(arch, std::shared_ptr<void>(list, [](void *p) {
                   static_cast<reggroup_list *>(p)->~reggroup_list();
                 }));
    // Without this store the next call would find nothing again, and each added group would end up
    // in a separate list.
    deprecated_set_zoxarch_data(arch, reggroups_data, list);
  }
  return list;
}

// The new list is left empty on purpose: that is the state in which reggroup_next uses the
// defaults.
void *reggroups_init(zoxarch *arch) {
  auto *list = zoxarch_obstack_new<reggroup_list>(arch);
  zoxarch_keep(arch, std::shared_ptr<void>(
                         list, [](void *p) { static_cast<reggroup_list *>(p)->~reggroup_list(); }));
  return list;
}

struct user_reg {
  const char *name;
  user_reg_read_ftype *read;
  // Handed back unchanged to `read`. Like `name`, it is kept as a bare pointer, so what it points
  // to must outlive the list.
  const void *baton;
};

struct user_reg_list {
  std::vector<user_reg> regs;
};

std::vector<user_reg> builtin_user_regs;
zoxarch_data_handle *user_regs_data;

void *user_regs_init(zoxarch *arch) {
  auto *list = zoxarch_obstack_new<user_reg_list>(arch);
  zoxarch_keep(arch, std::shared_ptr<void>(
                         list, [](void *p) { static_cast<user_reg_list *>(p)->~user_reg_list(); }));
  // This is a copy taken once, so a built-in register added later does not reach an architecture
  // whose list already exists.
  list->regs = builtin_user_regs;
  return list;
}

user_reg_list *user_regs_of(zoxarch *arch) {
  auto *list = static_cast<user_reg_list *>(zoxarch_data(arch, user_regs_data));
  // Building the list with the same function as the hook means that registers added early still
  // come after the built-in ones.
  if (list == nullptr) {
    list = static_cast<user_reg_list *>(user_regs_init(arch));
    deprecated_set_zoxarch_data(arch, user_regs_data, list);
  }
  return list;
}

}  // namespace

reggroup *const general_reggroup = &general_group;
reggroup *const float_reggroup = &float_group;
reggroup *const system_reggroup = &system_group;
reggroup *const vector_reggroup = &vector_group;
reggroup *const all_reggroup = &all_group;
reggroup *const save_reggroup = &save_group;
reggroup *const restore_reggroup = &restore_group;

// Only the pointer to the name is stored, so the string must live as long as the group.
reggroup *reggroup_new(const char *name, enum reggroup_type type) {
  return new reggroup{name, type};
}

// The first group added here replaces the defaults for this architecture. One that wants the
// standard groups as well must add them too.
void reggroup_add(zoxarch *arch, reggroup *group) {
  zox_assert(group != NULL);
  groups_of(arch, true)->groups.push_back(group);
}

reggroup *reggroup_next(zoxarch *arch, const reggroup *last) {
  reggroup_list *list = groups_of(arch, false);
  zox_assert(list != NULL);
  const std::vector<reggroup *> &groups = list->groups.empty() ? default_groups : list->groups;
  if (last == nullptr) return groups.empty() ? nullptr : groups.front();
  // The place in the list is found again by address on each call, so a group must appear only
  // once. In a list A, B, A the group after B would be A and the one after A would be B, and a
  // walk would not end.
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i] == last) return i + 1 < groups.size() ? groups[i + 1] : nullptr;
  return nullptr;
}

// Decides membership from the register's name, type and number. An unnamed register is in no
// group, not even "all", so the name is tested first.
int default_register_reggroup_p(zoxarch *arch, int regnum, const reggroup *group) {
  const char *name = zoxarch_register_name(arch, regnum);
  if (name == nullptr || *name == '\0') return 0;
  if (group == all_reggroup) return 1;
  type *of = register_type(arch, regnum);
  bool vector_p = of->has(TYPE_FLAG_VECTOR);
  bool float_p = of->code() == TYPE_CODE_FLT;
  if (group == float_reggroup) return float_p;
  if (group == vector_reggroup) return vector_p;
  // "General" is whatever is left over: neither of floating-point type nor marked as a vector.
  if (group == general_reggroup) return !float_p && !vector_p;
  // Only raw registers are saved and restored, since pseudo registers are computed from them. With
  // 16 raw registers, number 15 belongs to both groups and number 16 to neither.
  if (group == save_reggroup || group == restore_reggroup) return regnum < zoxarch_num_regs(arch);
  return 0;
}

static void maintenance_print_reggroups(std::string_view args, bool) {
  zoxarch *arch = get_current_arch();
  auto dump = [arch](ui_file *file) {
    fprintf_unfiltered(file, " %-10s %-10s\n", "Group", "Type");
    for (reggroup *group = reggroup_next(arch, nullptr); group != nullptr;
         group = reggroup_next(arch, group)) {
      const char *kind;
      switch (reggroup_type(group)) {
      case USER_REGGROUP: kind = "user"; break;
      case INTERNAL_REGGROUP: kind = "internal"; break;
      default: internal_error(__FILE__, __LINE__, _("bad switch"));
      }
      fprintf_unfiltered(file, " %-10s %-10s\n", reggroup_name(group), kind);
    }
  };
  if (args.empty()) {
    dump(zox_stdout);
    return;
  }
  std::unique_ptr<ui_file> file = zox_fopen(std::string(args), "w");
  if (file == nullptr) perror_with_name("maintenance print reggroups");
  dump(file.get());
}

void _initialize_reggroup() {
  reggroups_data = zoxarch_data_register_post_init(reggroups_init);
  // This order is the one in which reggroup_next walks the defaults and the print command lists
  // them.
  default_groups = {general_reggroup, float_reggroup, system_reggroup, vector_reggroup,
                    all_reggroup,     save_reggroup,  restore_reggroup};
  add_cmd("reggroups", class_maintenance, maintenance_print_reggroups,
          _("Print the internal register group names.\nTakes an optional file parameter."),
          maintenanceprintlist);
}

// User registers.

void user_reg_add_builtin(const char *name, user_reg_read_ftype *read, const void *baton) {
  builtin_user_regs.push_back({name, read, baton});
}

void user_reg_add(zoxarch *arch, const char *name, user_reg_read_ftype *read, const void *baton) {
  user_regs_of(arch)->regs.push_back({name, read, baton});
}

// The architecture's registers are searched before the user registers, so a real register called
// "pc" hides the built-in `$pc`.
int user_reg_map_name_to_regnum(zoxarch *arch, const char *name, int len) {
  // A length lets a caller pass a name inside a longer text: "pc+4" with `len` 2 looks up "pc".
  std::string_view wanted = len < 0 ? std::string_view(name) : std::string_view(name, len);
  int maxregs = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  for (int i = 0; i < maxregs; ++i) {
    const char *regname = zoxarch_register_name(arch, i);
    if (regname != nullptr && wanted == regname) return i;
  }
  const auto &regs = user_regs_of(arch)->regs;
  // The number is the position in the list plus `maxregs`. With 16 raw and 4 pseudo registers, the
  // second user register is 16 + 4 + 1 = 21. New entries go at the end, so numbers already given
  // out stay valid.
  for (size_t i = 0; i < regs.size(); ++i)
    if (wanted == regs[i].name) return maxregs + i;
  return -1;
}

const char *user_reg_map_regnum_to_name(zoxarch *arch, int regnum) {
  int maxregs = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  if (regnum < 0) return nullptr;
  if (regnum < maxregs) return zoxarch_register_name(arch, regnum);
  const auto &regs = user_regs_of(arch)->regs;
  size_t index = regnum - maxregs;
  return index < regs.size() ? regs[index].name : nullptr;
}

// Takes only numbers in the user range; raw and pseudo registers fail the assertion.
value *value_of_user_reg(int regnum, frame_info *frame) {
  zoxarch *arch = get_frame_arch(frame);
  int maxregs = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  const auto &regs = user_regs_of(arch)->regs;
  zox_assert(regnum >= maxregs && size_t(regnum - maxregs) < regs.size());
  const user_reg &reg = regs[regnum - maxregs];
  return reg.read(frame, reg.baton);
}

// The four registers that every architecture has, in some form.

namespace {

// The architecture does the conversion because a pointer's stored bytes need not equal the
// address.
value *pointer_value(zoxarch *arch, type *pointer, CORE_ADDR address) {
  value *result = allocate_value(pointer);
  zoxarch_address_to_pointer(arch, pointer, value_contents_raw(result).data(), address);
  return result;
}

// Prefers a real register and otherwise builds a data pointer from the frame's base address, so
// `$fp` has a value even where no register holds it.
value *value_of_builtin_frame_fp_reg(frame_info *frame, const void *) {
  zoxarch *arch = get_frame_arch(frame);
  if (zoxarch_deprecated_fp_regnum(arch) >= 0)
    return value_of_register(zoxarch_deprecated_fp_regnum(arch), frame);
  return pointer_value(arch, builtin_type(arch)->bt_data_pointer, get_frame_base_address(frame));
}

value *value_of_builtin_frame_pc_reg(frame_info *frame, const void *) {
  zoxarch *arch = get_frame_arch(frame);
  if (zoxarch_pc_regnum(arch) >= 0) return value_of_register(zoxarch_pc_regnum(arch), frame);
  return pointer_value(arch, builtin_type(arch)->bt_code_pointer, get_frame_pc(frame));
}

// `$sp` and `$ps` have no substitute that could be computed from the frame, so a missing register
// ends in an error.
value *value_of_builtin_frame_sp_reg(frame_info *frame, const void *) {
  zoxarch *arch = get_frame_arch(frame);
  if (zoxarch_sp_regnum(arch) >= 0) return value_of_register(zoxarch_sp_regnum(arch), frame);
  error(_("Standard register ``$sp'' is not available for this target"));
}

value *value_of_builtin_frame_ps_reg(frame_info *frame, const void *) {
  zoxarch *arch = get_frame_arch(frame);
  if (zoxarch_ps_regnum(arch) >= 0) return value_of_register(zoxarch_ps_regnum(arch), frame);
  error(_("Standard register ``$ps'' is not available for this target"));
}

}  // namespace

void _initialize_user_regs() { user_regs_data = zoxarch_data_register_post_init(user_regs_init); }

void _initialize_frame_reg() {
  user_reg_add_builtin("fp", value_of_builtin_frame_fp_reg, nullptr);
  user_reg_add_builtin("pc", value_of_builtin_frame_pc_reg, nullptr);
  user_reg_add_builtin("sp", value_of_builtin_frame_sp_reg, nullptr);
  user_reg_add_builtin("ps", value_of_builtin_frame_ps_reg, nullptr);
}
