// Target descriptions: what a connected target says it is — architecture, OS ABI, the
// architectures it can also run, properties, and its registers grouped in named features.
//
// Descriptions come from a local XML file (`set tdesc filename`), from the target's "target.xml",
// from the target's own method, or are built in code by a back end.  They are immutable once made
// and never freed.

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zox/base/defs.h"

struct quv_arch_info;
struct reggroup;
struct tdesc_feature;
struct tdesc_type;
struct tdesc_arch_data;
struct target_desc;

target_desc *allocate_target_description();
void free_target_description(target_desc *desc);
void set_tdesc_architecture(target_desc *desc, const quv_arch_info *arch);
void set_tdesc_osabi(target_desc *desc, int osabi);
void tdesc_add_compatible(target_desc *desc, const quv_arch_info *arch);
void set_tdesc_property(target_desc *desc, const char *key, const char *value);
tdesc_feature *tdesc_create_feature(target_desc *desc, const char *name);
void tdesc_create_reg(tdesc_feature *feature, const char *name, long regnum, int save_restore,
                      const char *group, int bitsize, const char *type);
tdesc_type *tdesc_create_vector(tdesc_feature *feature, const char *name, tdesc_type *field_type,
                                int count);
tdesc_type *tdesc_create_union(tdesc_feature *feature, const char *name);
void tdesc_add_field(tdesc_type *type, const char *field_name, tdesc_type *field_type);

const quv_arch_info *tdesc_architecture(const target_desc *desc);
int tdesc_osabi(const target_desc *desc);
bool tdesc_compatible_p(const target_desc *desc, const quv_arch_info *arch);
/// Whether the architecture itself is in the list.
bool tdesc_compatible_listed(const target_desc *desc, const quv_arch_info *arch);
const char *tdesc_property(const target_desc *desc, const char *key);
bool tdesc_has_registers(const target_desc *desc);
const tdesc_feature *tdesc_find_feature(const target_desc *desc, const char *name);
const char *tdesc_feature_name(const tdesc_feature *feature);
tdesc_type *tdesc_named_type(const tdesc_feature *feature, const char *id);

/// The register table a back end fills while it builds a vector.
tdesc_arch_data *tdesc_data_alloc();
void tdesc_data_cleanup(tdesc_arch_data *data);
bool tdesc_numbered_register(const tdesc_feature *feature, tdesc_arch_data *data, int regno,
                             const char *name);
bool tdesc_numbered_register_choices(const tdesc_feature *feature, tdesc_arch_data *data, int regno,
                                     const char *const names[]);
bool tdesc_unnumbered_register(const tdesc_feature *feature, const char *name);
int tdesc_register_size(const tdesc_feature *feature, const char *name);
/// Numbers the description's remaining registers after those of the back end.
void tdesc_use_registers(zoxarch *arch, const target_desc *desc, tdesc_arch_data *early_data);
void set_tdesc_pseudo_register_name(zoxarch *arch, const char *(*name)(zoxarch *, int));
void set_tdesc_pseudo_register_type(zoxarch *arch, type *(*type_of)(zoxarch *, int));
void set_tdesc_pseudo_register_reggroup_p(zoxarch *arch,
                                          int (*member)(zoxarch *, int, const reggroup *));
/// The description's name for a register, or "" for none.
const char *tdesc_register_name(zoxarch *arch, int regno);
/// 1 or 0, or -1 for no opinion.
int tdesc_register_in_reggroup_p(zoxarch *arch, int regno, const reggroup *group);

/// Fetches the current target's description once per connection and re-selects the
/// architecture.
void target_find_description();
void target_clear_description();
const target_desc *target_current_description();

/// From a file of XML, or from the target's "target.xml"; null with a warning when malformed.
const target_desc *file_read_description_xml(const char *filename);
const target_desc *target_read_description_xml(target_ops *ops);
