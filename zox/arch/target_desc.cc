// Target descriptions: the model and its builders, the register numbering a back end takes from
// one, the current target's description, and the commands about it.

#include "zox/arch/target_desc.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "pallum/text.h"
#include "quv/core/arch.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/cli/help.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/target/target.h"
#include "zox/value/target_float.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"

enum tdesc_type_kind : int {
  TDESC_TYPE_INT8,
  TDESC_TYPE_INT16,
  TDESC_TYPE_INT32,
  TDESC_TYPE_INT64,
  TDESC_TYPE_INT128,
  TDESC_TYPE_UINT8,
  TDESC_TYPE_UINT16,
  TDESC_TYPE_UINT32,
  TDESC_TYPE_UINT64,
  TDESC_TYPE_UINT128,
  TDESC_TYPE_CODE_PTR,
  TDESC_TYPE_DATA_PTR,
  TDESC_TYPE_IEEE_SINGLE,
  TDESC_TYPE_IEEE_DOUBLE,
  TDESC_TYPE_ARM_FPA_EXT,
  TDESC_TYPE_VECTOR,
  TDESC_TYPE_UNION,
};

struct tdesc_type_field {
  std::string name;
  struct tdesc_type *type;
};

struct tdesc_type {
  std::string name;
  tdesc_type_kind kind;
  tdesc_type *element_type = nullptr;
  int count = 0;
  std::vector<tdesc_type_field> fields;
};

struct tdesc_reg {
  std::string name;
  LONGEST target_regnum;
  int save_restore;
  std::optional<std::string> group;
  int bitsize;
  std::string type;
  struct tdesc_type *tdesc_type;
};

struct tdesc_feature {
  std::string name;
  std::vector<std::unique_ptr<tdesc_reg>> registers;
  std::vector<std::unique_ptr<tdesc_type>> types;
};

struct target_desc {
  const quv_arch_info *arch = nullptr;
  int osabi = 0;
  std::vector<const quv_arch_info *> compatible;
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<std::unique_ptr<tdesc_feature>> features;
};

struct tdesc_arch_reg {
  tdesc_reg *reg = nullptr;
  struct type *type = nullptr;
};

struct tdesc_arch_data {
  std::vector<tdesc_arch_reg> arch_regs;
  const char *(*pseudo_register_name)(zoxarch *, int) = nullptr;
  type *(*pseudo_register_type)(zoxarch *, int) = nullptr;
  int (*pseudo_register_reggroup_p)(zoxarch *, int, const reggroup *) = nullptr;
};

namespace {

tdesc_type predefined_types[] = {
    {"int8", TDESC_TYPE_INT8, nullptr, 0, {}},
    {"int16", TDESC_TYPE_INT16, nullptr, 0, {}},
    {"int32", TDESC_TYPE_INT32, nullptr, 0, {}},
    {"int64", TDESC_TYPE_INT64, nullptr, 0, {}},
    {"int128", TDESC_TYPE_INT128, nullptr, 0, {}},
    {"uint8", TDESC_TYPE_UINT8, nullptr, 0, {}},
    {"uint16", TDESC_TYPE_UINT16, nullptr, 0, {}},
    {"uint32", TDESC_TYPE_UINT32, nullptr, 0, {}},
    {"uint64", TDESC_TYPE_UINT64, nullptr, 0, {}},
    {"uint128", TDESC_TYPE_UINT128, nullptr, 0, {}},
    {"code_ptr", TDESC_TYPE_CODE_PTR, nullptr, 0, {}},
    {"data_ptr", TDESC_TYPE_DATA_PTR, nullptr, 0, {}},
    {"ieee_single", TDESC_TYPE_IEEE_SINGLE, nullptr, 0, {}},
    {"ieee_double", TDESC_TYPE_IEEE_DOUBLE, nullptr, 0, {}},
    {"arm_fpa_ext", TDESC_TYPE_ARM_FPA_EXT, nullptr, 0, {}},
};

zoxarch_data_handle *tdesc_data;

void *tdesc_data_init(zoxarch *arch) {
  auto *data = zoxarch_obstack_new<tdesc_arch_data>(arch);
  zoxarch_keep(arch, std::shared_ptr<void>(data, [](void *p) {
                 static_cast<tdesc_arch_data *>(p)->~tdesc_arch_data();
               }));
  return data;
}

tdesc_arch_data *data_of(zoxarch *arch) {
  return static_cast<tdesc_arch_data *>(zoxarch_data(arch, tdesc_data));
}

const target_desc *current_target_desc;
bool target_desc_fetched;
std::string target_description_filename;

}  // namespace

// Building.

target_desc *allocate_target_description() { return new target_desc; }
void free_target_description(target_desc *desc) { delete desc; }
void set_tdesc_architecture(target_desc *desc, const quv_arch_info *arch) { desc->arch = arch; }
void set_tdesc_osabi(target_desc *desc, int osabi) { desc->osabi = osabi; }

void tdesc_add_compatible(target_desc *desc, const quv_arch_info *arch) {
  if (arch == nullptr) return;
  if (std::find(desc->compatible.begin(), desc->compatible.end(), arch) != desc->compatible.end())
    internal_error(__FILE__, __LINE__,
                   _("Attempted to add duplicate compatible architecture \"%s\""),
                   arch->printable_name);
  desc->compatible.push_back(arch);
}

void set_tdesc_property(target_desc *desc, const char *key, const char *value) {
  zox_assert(key != NULL && value != NULL);
  for (auto &property : desc->properties)
    if (property.first == key)
      internal_error(__FILE__, __LINE__, _("Attempted to add duplicate property \"%s\""), key);
  desc->properties.emplace_back(key, value);
}

tdesc_feature *tdesc_create_feature(target_desc *desc, const char *name) {
  desc->features.push_back(std::make_unique<tdesc_feature>());
  desc->features.back()->name = name;
  return desc->features.back().get();
}

void tdesc_create_reg(tdesc_feature *feature, const char *name, long regnum, int save_restore,
                      const char *group, int bitsize, const char *type) {
  auto reg = std::make_unique<tdesc_reg>();
  reg->name = name;
  reg->target_regnum = regnum;
  reg->save_restore = save_restore;
  if (group != nullptr) reg->group = group;
  reg->bitsize = bitsize;
  reg->type = type != nullptr ? type : "<unknown>";
  reg->tdesc_type = tdesc_named_type(feature, reg->type.c_str());
  feature->registers.push_back(std::move(reg));
}

tdesc_type *tdesc_create_vector(tdesc_feature *feature, const char *name, tdesc_type *field_type,
                                int count) {
  auto made = std::make_unique<tdesc_type>();
  made->name = name;
  made->kind = TDESC_TYPE_VECTOR;
  made->element_type = field_type;
  made->count = count;
  feature->types.push_back(std::move(made));
  return feature->types.back().get();
}

tdesc_type *tdesc_create_union(tdesc_feature *feature, const char *name) {
  auto made = std::make_unique<tdesc_type>();
  made->name = name;
  made->kind = TDESC_TYPE_UNION;
  feature->types.push_back(std::move(made));
  return feature->types.back().get();
}

void tdesc_add_field(tdesc_type *type, const char *field_name, tdesc_type *field_type) {
  zox_assert(type->kind == TDESC_TYPE_UNION);
  type->fields.push_back({field_name, field_type});
}

// Queries.

const quv_arch_info *tdesc_architecture(const target_desc *desc) { return desc->arch; }
int tdesc_osabi(const target_desc *desc) { return desc->osabi; }
const char *tdesc_feature_name(const tdesc_feature *feature) { return feature->name.c_str(); }

bool tdesc_compatible_p(const target_desc *desc, const quv_arch_info *arch) {
  for (const quv_arch_info *compatible : desc->compatible)
    if (compatible == arch || arch->compatible(arch, compatible) != nullptr ||
        compatible->compatible(compatible, arch) != nullptr)
      return true;
  return false;
}

bool tdesc_compatible_listed(const target_desc *desc, const quv_arch_info *arch) {
  return std::find(desc->compatible.begin(), desc->compatible.end(), arch) !=
         desc->compatible.end();
}

const char *tdesc_property(const target_desc *desc, const char *key) {
  for (auto &property : desc->properties)
    if (property.first == key) return property.second.c_str();
  return nullptr;
}

bool tdesc_has_registers(const target_desc *desc) {
  if (desc == nullptr) return false;
  for (auto &feature : desc->features)
    if (!feature->registers.empty()) return true;
  return false;
}

const tdesc_feature *tdesc_find_feature(const target_desc *desc, const char *name) {
  for (auto &feature : desc->features)
    if (feature->name == name) return feature.get();
  return nullptr;
}

tdesc_type *tdesc_named_type(const tdesc_feature *feature, const char *id) {
  for (auto &type : feature->types)
    if (type->name == id) return type.get();
  for (tdesc_type &type : predefined_types)
    if (type.name == id) return &type;
  return nullptr;
}

static tdesc_reg *tdesc_find_register_early(const tdesc_feature *feature, const char *name) {
  for (auto &reg : feature->registers)
    if (strcasecmp(reg->name.c_str(), name) == 0) return reg.get();
  return nullptr;
}

tdesc_arch_data *tdesc_data_alloc() { return new tdesc_arch_data; }
void tdesc_data_cleanup(tdesc_arch_data *data) { delete data; }

bool tdesc_numbered_register(const tdesc_feature *feature, tdesc_arch_data *data, int regno,
                             const char *name) {
  tdesc_reg *reg = tdesc_find_register_early(feature, name);
  if (reg == nullptr) return false;
  if (data->arch_regs.size() <= size_t(regno)) data->arch_regs.resize(regno + 1);
  data->arch_regs[regno] = {reg, nullptr};
  return true;
}

bool tdesc_numbered_register_choices(const tdesc_feature *feature, tdesc_arch_data *data, int regno,
                                     const char *const names[]) {
  for (int i = 0; names[i] != nullptr; ++i)
    if (tdesc_numbered_register(feature, data, regno, names[i])) return true;
  return false;
}

bool tdesc_unnumbered_register(const tdesc_feature *feature, const char *name) {
  return tdesc_find_register_early(feature, name) != nullptr;
}

int tdesc_register_size(const tdesc_feature *feature, const char *name) {
  tdesc_reg *reg = tdesc_find_register_early(feature, name);
  zox_assert(reg != NULL);
  return reg->bitsize;
}

// The methods a description's registers get.

namespace {

tdesc_reg *tdesc_find_register(zoxarch *arch, int regno) {
  tdesc_arch_data *data = data_of(arch);
  if (regno < 0 || size_t(regno) >= data->arch_regs.size()) return nullptr;
  return data->arch_regs[regno].reg;
}

bool is_pseudo(zoxarch *arch, int regno) {
  int num_regs = zoxarch_num_regs(arch);
  return regno >= num_regs && regno < num_regs + zoxarch_num_pseudo_regs(arch);
}

}  // namespace

const char *tdesc_register_name(zoxarch *arch, int regno) {
  if (tdesc_reg *reg = tdesc_find_register(arch, regno)) return reg->name.c_str();
  if (is_pseudo(arch, regno)) {
    tdesc_arch_data *data = data_of(arch);
    zox_assert(data->pseudo_register_name != NULL);
    return data->pseudo_register_name(arch, regno);
  }
  return "";
}

namespace {

int tdesc_remote_register_number(zoxarch *arch, int regno) {
  tdesc_reg *reg = tdesc_find_register(arch, regno);
  return reg != nullptr ? reg->target_regnum : -1;
}

type *tdesc_zox_type(zoxarch *arch, tdesc_type *of) {
  const builtin_type_set *types = builtin_type(arch);
  switch (of->kind) {
  case TDESC_TYPE_INT8: return types->bt_int8;
  case TDESC_TYPE_INT16: return types->bt_int16;
  case TDESC_TYPE_INT32: return types->bt_int32;
  case TDESC_TYPE_INT64: return types->bt_int64;
  case TDESC_TYPE_INT128: return types->bt_int128;
  case TDESC_TYPE_UINT8: return types->bt_uint8;
  case TDESC_TYPE_UINT16: return types->bt_uint16;
  case TDESC_TYPE_UINT32: return types->bt_uint32;
  case TDESC_TYPE_UINT64: return types->bt_uint64;
  case TDESC_TYPE_UINT128: return types->bt_uint128;
  case TDESC_TYPE_CODE_PTR: return types->bt_code_pointer;
  case TDESC_TYPE_DATA_PTR: return types->bt_data_pointer;
  case TDESC_TYPE_IEEE_SINGLE:
    return arch_float_type(arch, -1, "builtin_type_ieee_single", &floatformats_ieee_single);
  case TDESC_TYPE_IEEE_DOUBLE:
    return arch_float_type(arch, -1, "builtin_type_ieee_double", &floatformats_ieee_double);
  case TDESC_TYPE_ARM_FPA_EXT:
    return arch_float_type(arch, -1, "builtin_type_arm_ext", &floatformats_arm_ext);
  case TDESC_TYPE_VECTOR: {
    type *vector = init_vector_type(tdesc_zox_type(arch, of->element_type), of->count);
    vector->main->name = zoxarch_obstack_copy_string(arch, of->name);
    return vector;
  }
  case TDESC_TYPE_UNION: {
    type *made = arch_composite_type(arch, nullptr, TYPE_CODE_UNION);
    made->main->name = zoxarch_obstack_copy_string(arch, of->name);
    for (auto &field : of->fields) {
      type *field_type = tdesc_zox_type(arch, field.type);
      append_composite_type_field(made, zoxarch_obstack_copy_string(arch, field.name), field_type);
      if (field_type->has(TYPE_FLAG_VECTOR)) made->set(TYPE_FLAG_VECTOR);
    }
    return made;
  }
  }
  internal_error(__FILE__, __LINE__, _("Type \"%s\" has an unknown kind %d"), of->name.c_str(),
                 of->kind);
}

type *tdesc_register_type(zoxarch *arch, int regno) {
  tdesc_arch_data *data = data_of(arch);
  tdesc_reg *reg = tdesc_find_register(arch, regno);
  if (reg == nullptr) {
    if (is_pseudo(arch, regno)) {
      zox_assert(data->pseudo_register_type != NULL);
      return data->pseudo_register_type(arch, regno);
    }
    return builtin_type(arch)->bt_int0;
  }
  tdesc_arch_reg &entry = data->arch_regs[regno];
  if (entry.type != nullptr) return entry.type;
  const builtin_type_set *types = builtin_type(arch);
  if (reg->tdesc_type != nullptr) {
    entry.type = tdesc_zox_type(arch, reg->tdesc_type);
  } else if (reg->type == "float") {
    if (reg->bitsize == zoxarch_float_bit(arch)) {
      entry.type = types->bt_float;
    } else if (reg->bitsize == zoxarch_double_bit(arch)) {
      entry.type = types->bt_double;
    } else if (reg->bitsize == zoxarch_long_double_bit(arch)) {
      entry.type = types->bt_long_double;
    } else {
      warning(_("Register \"%s\" has an unsupported size (%d bits)"), reg->name.c_str(),
              reg->bitsize);
      entry.type = types->bt_double;
    }
  } else if (reg->type == "int") {
    if (reg->bitsize == zoxarch_long_bit(arch)) {
      entry.type = types->bt_long;
    } else if (reg->bitsize == 8) {
      entry.type = types->bt_char;
    } else if (reg->bitsize == zoxarch_short_bit(arch)) {
      entry.type = types->bt_short;
    } else if (reg->bitsize == zoxarch_int_bit(arch)) {
      entry.type = types->bt_int;
    } else if (reg->bitsize == zoxarch_long_long_bit(arch)) {
      entry.type = types->bt_long_long;
    } else if (reg->bitsize == zoxarch_ptr_bit(arch)) {
      entry.type = types->bt_data_pointer;
    } else {
      warning(_("Register \"%s\" has an unsupported size (%d bits)"), reg->name.c_str(),
              reg->bitsize);
      entry.type = types->bt_long;
    }
  } else {
    internal_error(__FILE__, __LINE__, _("Register \"%s\" has an unknown type \"%s\""),
                   reg->name.c_str(), reg->type.c_str());
  }
  return entry.type;
}

int tdesc_register_reggroup_p(zoxarch *arch, int regno, const reggroup *group) {
  tdesc_arch_data *data = data_of(arch);
  if (is_pseudo(arch, regno) && data->pseudo_register_reggroup_p != nullptr)
    return data->pseudo_register_reggroup_p(arch, regno, group);
  int answer = tdesc_register_in_reggroup_p(arch, regno, group);
  if (answer != -1) return answer;
  return default_register_reggroup_p(arch, regno, group);
}

}  // namespace

int tdesc_register_in_reggroup_p(zoxarch *arch, int regno, const reggroup *group) {
  tdesc_reg *reg = tdesc_find_register(arch, regno);
  if (reg != nullptr && reg->group) {
    if (group == float_reggroup) return *reg->group == "float";
    if (group == vector_reggroup) return *reg->group == "vector";
    if (group == general_reggroup) return *reg->group == "general";
  }
  if (reg != nullptr && (group == save_reggroup || group == restore_reggroup))
    return reg->save_restore;
  return -1;
}

void tdesc_use_registers(zoxarch *arch, const target_desc *desc, tdesc_arch_data *early_data) {
  zox_assert(tdesc_has_registers(desc));
  tdesc_arch_data *data = data_of(arch);
  data->arch_regs = std::move(early_data->arch_regs);
  delete early_data;
  std::unordered_set<const tdesc_reg *> unnumbered;
  for (auto &feature : desc->features)
    for (auto &reg : feature->registers) unnumbered.insert(reg.get());
  for (tdesc_arch_reg &entry : data->arch_regs) unnumbered.erase(entry.reg);
  int num_regs = zoxarch_num_regs(arch);
  zox_assert(data->arch_regs.size() <= size_t(num_regs));
  data->arch_regs.resize(num_regs);
  for (auto &feature : desc->features)
    for (auto &reg : feature->registers)
      if (unnumbered.count(reg.get())) {
        data->arch_regs.push_back({reg.get(), nullptr});
        ++num_regs;
      }
  set_zoxarch_num_regs(arch, num_regs);
  set_zoxarch_register_name(arch, tdesc_register_name);
  set_zoxarch_register_type(arch, tdesc_register_type);
  set_zoxarch_remote_register_number(arch, tdesc_remote_register_number);
  set_zoxarch_register_reggroup_p(arch, tdesc_register_reggroup_p);
}

bool tdesc_uses_registers(zoxarch *arch) { return !data_of(arch)->arch_regs.empty(); }

void set_tdesc_pseudo_register_name(zoxarch *arch, const char *(*name)(zoxarch *, int)) {
  data_of(arch)->pseudo_register_name = name;
}
void set_tdesc_pseudo_register_type(zoxarch *arch, type *(*type_of)(zoxarch *, int)) {
  data_of(arch)->pseudo_register_type = type_of;
}
void set_tdesc_pseudo_register_reggroup_p(zoxarch *arch,
                                          int (*member)(zoxarch *, int, const reggroup *)) {
  data_of(arch)->pseudo_register_reggroup_p = member;
}

// The current target's description.

void target_find_description() {
  if (target_desc_fetched) return;
  zox_assert(zoxarch_target_desc(target_zoxarch) == NULL);
  current_target_desc = nullptr;
  if (!target_description_filename.empty())
    current_target_desc = file_read_description_xml(target_description_filename.c_str());
  if (current_target_desc == nullptr)
    current_target_desc = target_read_description_xml(&current_target);
  if (current_target_desc == nullptr)
    current_target_desc = target_read_description(&current_target);
  if (current_target_desc != nullptr) {
    zoxarch_info info;
    info.target_desc = current_target_desc;
    if (!zoxarch_update_p(info))
      warning(_("Architecture rejected target-supplied description"));
    else if (tdesc_has_registers(current_target_desc) && !tdesc_uses_registers(target_zoxarch))
      warning(_("Target-supplied registers are not supported by the current architecture"));
  }
  target_desc_fetched = true;
}

void target_clear_description() {
  if (!target_desc_fetched) return;
  target_desc_fetched = false;
  current_target_desc = nullptr;
  if (!zoxarch_update_p(zoxarch_info_init()))
    internal_error(__FILE__, __LINE__, _("Could not remove target-supplied description"));
}

const target_desc *target_current_description() {
  return target_desc_fetched ? current_target_desc : nullptr;
}

// Printing a description as code that builds it.

static void maint_print_c_tdesc_cmd(std::string_view, bool) {
  const target_desc *desc = target_current_description();
  if (desc == nullptr) error(_("There is no target description to print."));
  if (target_description_filename.empty())
    error(_("The current target description did not come from an XML file."));
  std::string base = target_description_filename.substr(target_description_filename.rfind('/') + 1);
  std::string name = base.substr(0, base.find('.'));
  std::replace(name.begin(), name.end(), '-', '_');
  printf_unfiltered("/* THIS FILE IS GENERATED.  Original: %s */\n\n", base.c_str());
  printf_unfiltered("#include \"zox-base.h\"\n");
  printf_unfiltered("#include \"zox-tdesc.h\"\n");
  printf_unfiltered("\n");
  printf_unfiltered("struct target_desc *tdesc_%s;\n", name.c_str());
  printf_unfiltered("static void\n");
  printf_unfiltered("initialize_tdesc_%s (void)\n", name.c_str());
  printf_unfiltered("{\n");
  printf_unfiltered("  struct target_desc *result = allocate_target_description ();\n");
  printf_unfiltered("  struct tdesc_feature *feature;\n");
  printf_unfiltered("  struct tdesc_type *field_type, *type;\n");
  printf_unfiltered("\n");
  if (desc->arch != nullptr) {
    printf_unfiltered("  set_tdesc_architecture (result, quv_scan_arch (\"%s\"));\n",
                      desc->arch->printable_name);
    printf_unfiltered("\n");
  }
  for (const quv_arch_info *compatible : desc->compatible)
    printf_unfiltered("  tdesc_add_compatible (result, quv_scan_arch (\"%s\"));\n",
                      compatible->printable_name);
  if (!desc->compatible.empty()) printf_unfiltered("\n");
  for (auto &property : desc->properties)
    printf_unfiltered("  set_tdesc_property (result, \"%s\", \"%s\");\n", property.first.c_str(),
                      property.second.c_str());
  for (auto &feature : desc->features) {
    printf_unfiltered("  feature = tdesc_create_feature (result, \"%s\");\n",
                      feature->name.c_str());
    for (auto &type : feature->types) {
      switch (type->kind) {
      case TDESC_TYPE_VECTOR:
        printf_unfiltered("  field_type = tdesc_named_type (feature, \"%s\");\n",
                          type->element_type->name.c_str());
        printf_unfiltered("  tdesc_create_vector (feature, \"%s\", field_type, %d);\n",
                          type->name.c_str(), type->count);
        break;
      case TDESC_TYPE_UNION:
        printf_unfiltered("  type = tdesc_create_union (feature, \"%s\");\n", type->name.c_str());
        for (auto &field : type->fields) {
          printf_unfiltered("  field_type = tdesc_named_type (feature, \"%s\");\n",
                            field.type->name.c_str());
          printf_unfiltered("  tdesc_add_field (type, \"%s\", field_type);\n", field.name.c_str());
        }
        break;
      default: error(_("C output is not supported type \"%s\"."), type->name.c_str());
      }
      printf_unfiltered("\n");
    }
    for (auto &reg : feature->registers) {
      printf_unfiltered("  tdesc_create_reg (feature, \"%s\", %ld, %d, ", reg->name.c_str(),
                        long(reg->target_regnum), reg->save_restore);
      if (reg->group)
        printf_unfiltered("\"%s\", ", reg->group->c_str());
      else
        printf_unfiltered("NULL, ");
      printf_unfiltered("%d, \"%s\");\n", reg->bitsize, reg->type.c_str());
    }
    printf_unfiltered("\n");
  }
  printf_unfiltered("  tdesc_%s = result;\n", name.c_str());
  printf_unfiltered("}\n");
}

static cmd_list tdesc_set_cmdlist, tdesc_show_cmdlist, tdesc_unset_cmdlist;

void _initialize_target_descriptions() {
  tdesc_data = zoxarch_data_register_pre_init(tdesc_data_init);
  add_prefix_cmd(
      "tdesc", class_maintenance,
      [](std::string_view, bool) {
        help_list(tdesc_set_cmdlist, "set tdesc ", class_none, zox_stdout);
      },
      _("Set target description specific variables."), tdesc_set_cmdlist, "set tdesc ",
      unknown_words::refuse, setlist);
  add_prefix_cmd(
      "tdesc", class_maintenance,
      [](std::string_view, bool from_tty) { cmd_show_list(tdesc_show_cmdlist, from_tty); },
      _("Show target description specific variables."), tdesc_show_cmdlist, "show tdesc ",
      unknown_words::refuse, showlist);
  add_prefix_cmd(
      "tdesc", class_maintenance,
      [](std::string_view, bool) {
        help_list(tdesc_unset_cmdlist, "unset tdesc ", class_none, zox_stdout);
      },
      _("Unset target description specific variables."), tdesc_unset_cmdlist, "unset tdesc ",
      unknown_words::refuse, unsetlist);
  add_setshow_filename_cmd(
      "filename", class_obscure, target_description_filename, tdesc_set_cmdlist, tdesc_show_cmdlist,
      {.set_doc = _("Set the file to read for an XML target description"),
       .show_doc = _("Show the file to read for an XML target description"),
       .help_doc = _("When set, ZOX will read the target description from a local\n"
                     "file instead of querying the remote target."),
       .on_set =
           [](bool) {
             target_clear_description();
             target_find_description();
           },
       .on_show =
           [](ui_file *file, bool, cmd_element &, const char *value) {
             if (value != nullptr && *value != '\0')
               fprintf_filtered(file, _("The target description will be read from \"%s\".\n"),
                                value);
             else
               fprintf_filtered(file, _("The target description will be read from the target.\n"));
           }});
  add_cmd(
      "filename", class_obscure,
      [](std::string_view, bool) {
        target_description_filename.clear();
        target_clear_description();
        target_find_description();
      },
      _("Unset the file to read for an XML target description.  When unset,\n"
        "ZOX will read the description from the target."),
      tdesc_unset_cmdlist);
  add_cmd("c-tdesc", class_maintenance, maint_print_c_tdesc_cmd,
          _("Print the current target description as a C source file."), maintenanceprintlist);
}
