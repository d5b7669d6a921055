// Register groups, named sets such as "general" or "float" by which registers are displayed,
// saved and restored; and user registers, `$` names computed by a function from a frame.

#pragma once

#include "zox/base/defs.h"

enum reggroup_type { USER_REGGROUP, INTERNAL_REGGROUP };

struct reggroup {
  const char *name;
  reggroup_type type;
};

reggroup *reggroup_new(const char *name, reggroup_type type);
inline const char *reggroup_name(const reggroup *group) { return group->name; }
inline reggroup_type reggroup_type(const reggroup *group) { return group->type; }
void reggroup_add(zoxarch *arch, reggroup *group);
/// The group after `last` (the first for null) in the architecture's list, or the defaults.
reggroup *reggroup_next(zoxarch *arch, const reggroup *last);
int default_register_reggroup_p(zoxarch *arch, int regnum, const reggroup *group);

extern reggroup *const general_reggroup;
extern reggroup *const float_reggroup;
extern reggroup *const system_reggroup;
extern reggroup *const vector_reggroup;
extern reggroup *const all_reggroup;
extern reggroup *const save_reggroup;
extern reggroup *const restore_reggroup;

using user_reg_read_ftype = value *(frame_info *frame, const void *baton);
/// Must be called during start-up, before any architecture's list is made.
void user_reg_add_builtin(const char *name, user_reg_read_ftype *read, const void *baton);
void user_reg_add(zoxarch *arch, const char *name, user_reg_read_ftype *read, const void *baton);
/// A register's number by name: the architecture's own, else a user register's; -1 for none.
/// A negative `len` takes the whole of `name`.
int user_reg_map_name_to_regnum(zoxarch *arch, const char *name, int len);
const char *user_reg_map_regnum_to_name(zoxarch *arch, int regnum);
value *value_of_user_reg(int regnum, frame_info *frame);
