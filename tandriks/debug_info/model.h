// The format-neutral model of a program's debugging information: compilation units, their files,
// the names declared in them (types, tags, variables, functions, constants), and line numbers.
//
// Readers build it in source order through the operations below and hand the model's records
// around by pointer; a null pointer is the universal "none" and the failure result of every
// constructor, so a failure passes quietly through the calls that follow it. Nothing is freed
// before the handle: readers may keep pointers into the model for as long as it lives. Names are
// held by reference; the readers own their text.

#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

// Declares the records of a program model and the operations that build and query it. The handle
// keeps the records alive and is the root of a tree: a unit has files and line records, a file its
// global names, a name its type, variable, function or constant, and a function its parameters and
// nested blocks. The current_* pointers of the handle say where building goes on. Types form a
// graph beside that tree: a type record points at others, and its kind says which of its members
// count.
enum debug_type_kind : uint32_t {
  // Zero, and so the kind of a freshly made type record. As an argument it also means that the
  // kind is not known: the stab name readers pass it to look up a tag when a mangled name does not
  // tell a class from an enum.
  DEBUG_KIND_ILLEGAL,
  // Refers to a type through a slot that the reader may fill after this record was made, which
  // lets a type mention itself or one that comes later.
  DEBUG_KIND_INDIRECT,
  DEBUG_KIND_VOID,
  DEBUG_KIND_INT,
  DEBUG_KIND_FLOAT,
  DEBUG_KIND_COMPLEX,
  DEBUG_KIND_BOOL,
  DEBUG_KIND_STRUCT,
  DEBUG_KIND_UNION,
  DEBUG_KIND_CLASS,
  DEBUG_KIND_UNION_CLASS,
  DEBUG_KIND_ENUM,
  DEBUG_KIND_POINTER,
  DEBUG_KIND_FUNCTION,
  DEBUG_KIND_REFERENCE,
  DEBUG_KIND_RANGE,
  DEBUG_KIND_ARRAY,
  DEBUG_KIND_SET,
  DEBUG_KIND_OFFSET,
  DEBUG_KIND_METHOD,
  DEBUG_KIND_CONST,
  DEBUG_KIND_VOLATILE,
  // NAMED and TAGGED wrap another type under a name. Code that cares about the shape of a type
  // goes through debug_get_real_type first, or it sees only the wrapper.
  DEBUG_KIND_NAMED,
  DEBUG_KIND_TAGGED,
};

enum debug_object_kind : uint32_t {
  DEBUG_OBJECT_TYPE,
  DEBUG_OBJECT_TAG,
  DEBUG_OBJECT_VARIABLE,
  DEBUG_OBJECT_FUNCTION,
  DEBUG_OBJECT_INT_CONSTANT,
  DEBUG_OBJECT_FLOAT_CONSTANT,
  DEBUG_OBJECT_TYPED_CONSTANT,
};

enum debug_object_linkage : uint32_t {
  DEBUG_LINKAGE_AUTOMATIC,
  DEBUG_LINKAGE_STATIC,
  DEBUG_LINKAGE_GLOBAL,
  DEBUG_LINKAGE_NONE,
};

enum debug_var_kind : uint32_t {
  DEBUG_VAR_ILLEGAL,
  DEBUG_GLOBAL,
  DEBUG_STATIC,
  DEBUG_LOCAL_STATIC,
  DEBUG_LOCAL,
  DEBUG_REGISTER,
};

enum debug_parm_kind : uint32_t {
  DEBUG_PARM_ILLEGAL,
  DEBUG_PARM_STACK,
  DEBUG_PARM_REG,
  DEBUG_PARM_REFERENCE,
  DEBUG_PARM_REF_REG,
};

enum debug_visibility : uint32_t {
  DEBUG_VISIBILITY_PUBLIC,
  DEBUG_VISIBILITY_PROTECTED,
  DEBUG_VISIBILITY_PRIVATE,
  DEBUG_VISIBILITY_IGNORE,
};

/// The virtual-table offset that marks a static method.
inline constexpr uint64_t VOFFSET_STATIC_METHOD = ~uint64_t{0};

// debug_type is itself a pointer, so `debug_type *` is a list of types or a slot holding one.
// Comparing two of them with == asks whether they are the same record; two records of equal shape
// need debug_type_samep.
struct debug_type_s;
using debug_type = debug_type_s *;
struct debug_name;

// Fields and method variants, like argument types, are handed on as arrays of pointers that end in
// null, with no count kept. A null from a failed constructor put in the middle would therefore
// hide everything after it.
struct debug_field_s {
  const char *name = nullptr;
  debug_type type = nullptr;
  debug_visibility visibility = DEBUG_VISIBILITY_PUBLIC;
  bool static_member = false;
  uint32_t bitpos = 0;
  uint32_t bitsize = 0;            ///< 0: not a bit-field.
  const char *physname = nullptr;  ///< Of a static member.
};
using debug_field = debug_field_s *;

struct debug_baseclass_s {
  debug_type type = nullptr;
  uint32_t bitpos = 0;
  bool is_virtual = false;
  debug_visibility visibility = DEBUG_VISIBILITY_PUBLIC;
};
using debug_baseclass = debug_baseclass_s *;

struct debug_method_variant_s {
  const char *physname = nullptr;
  debug_type type = nullptr;
  debug_visibility visibility = DEBUG_VISIBILITY_PUBLIC;
  bool constp = false;
  bool volatilep = false;
  // Zero is the default and so cannot mark a static method; VOFFSET_STATIC_METHOD, with all bits
  // set, does that.
  uint64_t voffset = 0;
  debug_type context = nullptr;
};
using debug_method_variant = debug_method_variant_s *;

struct debug_method_s {
  const char *name = nullptr;
  debug_method_variant *variants = nullptr;  ///< Null-terminated, or none.
};
using debug_method = debug_method_s *;

struct debug_class_type {
  debug_field *fields = nullptr;  ///< Null-terminated, or none.
  uint32_t mark = 0;
  uint32_t id = 0;  ///< 0: none yet.
  debug_baseclass *baseclasses = nullptr;
  debug_method *methods = nullptr;
  debug_type vptrbase = nullptr;
};

// One record shape serves all kinds. Reading a member that belongs to another kind gives its
// default and no error, so check kind first: a null target on an INT says nothing about the type.
struct debug_type_s {
  debug_type_kind kind = DEBUG_KIND_ILLEGAL;
  uint32_t size = 0;
  debug_type pointer = nullptr;  ///< The pointer to this type, made once.

  // Kind data; which members mean something depends on the kind.
  debug_type *slot = nullptr;  ///< INDIRECT: filled later by the reader.
  const char *tag = nullptr;   ///< INDIRECT.
  bool is_unsigned = false;    ///< INT.
  debug_class_type *kclass = nullptr;
  const char **enum_names = nullptr;  ///< ENUM: null-terminated, or none when undefined.
  // Value i belongs to enum_names[i]. The names alone give the length, since 0 is an ordinary
  // enumerator value and cannot end this array.
  const int64_t *enum_values = nullptr;
  debug_type target = nullptr;      ///< POINTER, REFERENCE, CONST, VOLATILE, OFFSET; return type.
  // An empty list and no list differ: make_list_of on an empty vector gives a list whose first
  // entry is null, while a null pointer here means that no list is held.
  debug_type *arg_types = nullptr;  ///< FUNCTION, METHOD: null-terminated, or none.
  bool varargs = false;
  debug_type domain = nullptr;      ///< METHOD; base type of OFFSET.
  debug_type element = nullptr;     ///< RANGE, ARRAY, SET.
  debug_type range = nullptr;       ///< ARRAY.
  int64_t lower = 0, upper = 0;     ///< RANGE, ARRAY.
  bool flag = false;                ///< ARRAY: string; SET: bit string.
  debug_name *name = nullptr;       ///< NAMED, TAGGED.
  debug_type underlying = nullptr;  ///< NAMED, TAGGED.
};

// The members have no defaults, so a caller of make passes all three or gets zeroes:
// DEBUG_VAR_ILLEGAL, no type and value 0.
struct debug_variable {
  debug_var_kind kind;
  debug_type type;
  uint64_t value;
};

struct debug_typed_constant {
  debug_type type;
  uint64_t value;
};

struct debug_block;
struct debug_parameter {
  debug_parameter *next = nullptr;
  const char *name = nullptr;
  debug_type type = nullptr;
  debug_parm_kind kind = DEBUG_PARM_ILLEGAL;
  uint64_t value = 0;
};

struct debug_function {
  debug_type return_type = nullptr;
  debug_parameter *parameters = nullptr;
  debug_block *blocks = nullptr;
};

// A list of names that grows at its end. tail addresses the link to be set next, at first list
// itself, so appending needs no special case for an empty list. A copy would keep a tail into the
// original, so a namespace has to stay where it was made.
struct debug_namespace {
  debug_name *list = nullptr;
  debug_name **tail = &list;
};

// kind decides which of the payload members counts; the others keep their defaults. A null
// variable, for example, is normal in a name that declares a type.
struct debug_name {
  debug_name *next = nullptr;
  const char *name = nullptr;
  uint32_t mark = 0;
  debug_object_kind kind = DEBUG_OBJECT_TYPE;
  debug_object_linkage linkage = DEBUG_LINKAGE_NONE;
  debug_type type = nullptr;  ///< TYPE, TAG.
  debug_variable *variable = nullptr;
  debug_function *function = nullptr;
  uint64_t int_constant = 0;
  double float_constant = 0;
  debug_typed_constant *typed_constant = nullptr;
};

// next links the blocks that share a parent and children the ones nested inside, so the blocks
// form a tree; parent is the way back up when a block ends.
struct debug_block {
  debug_block *next = nullptr;
  debug_block *parent = nullptr;
  debug_block *children = nullptr;
  uint64_t start = 0;
  // All ones until a closing address is stored, so a block that is still open reaches to the end
  // of the address space.
  uint64_t end = ~uint64_t{0};
  debug_namespace *locals = nullptr;
};

// Capacity of one debug_lineno record: 25 lines of one file, filled in turn, take three records
// with 10, 10 and 5 entries.
inline constexpr int DEBUG_LINENO_COUNT = 10;

struct debug_file {
  debug_file *next = nullptr;
  const char *filename = "";
  debug_namespace *globals = nullptr;
};

// linenos[i] goes with addrs[i]. The file is held once for the whole record, so lines from two
// files cannot share one. The arrays have no initialiser of their own, but make without arguments
// zeroes them.
struct debug_lineno {
  debug_lineno *next = nullptr;
  debug_file *file = nullptr;
  uint64_t linenos[DEBUG_LINENO_COUNT];
  uint64_t addrs[DEBUG_LINENO_COUNT];
};

struct debug_unit {
  debug_unit *next = nullptr;
  debug_file *files = nullptr;
  debug_lineno *linenos = nullptr;
};

struct debug_class_id {
  debug_type type;
  const char *tag;
};

struct debug_type_compare_list;

// The current_* members are the cursor for building and are null at first. Records refer to each
// other by raw pointer and are kept alive only through records_, so one created without make or
// make_list would not be covered by the lifetime of the handle.
struct debug_handle {
  debug_unit *units = nullptr;
  debug_unit *current_unit = nullptr;
  debug_file *current_file = nullptr;
  debug_function *current_function = nullptr;
  debug_block *current_block = nullptr;
  debug_lineno *current_lineno = nullptr;
  uint32_t mark = 0;
  uint32_t class_id = 0;
  uint32_t base_id = 0;
  debug_lineno *current_write_lineno = nullptr;
  unsigned current_write_lineno_index = 0;
  std::vector<debug_class_id> id_list;  ///< Newest first is searched from the back.
  debug_type_compare_list *compare_list = nullptr;

  /// Every record of the model; none moves or dies before the handle.
  template <typename T, typename... Arguments>
  T *make(Arguments &&...arguments) {
    auto owned = std::make_shared<T>(std::forward<Arguments>(arguments)...);
    // Taken before the move below, which leaves owned empty.
    T *record = owned.get();
    records_.push_back(std::move(owned));
    return record;
  }
  /// A null-terminated array of `count` entries.
  template <typename T>
  T *make_list(size_t count) {
    // The extra entry is the terminator, as T{} is null for pointers. A request for 3 entries
    // yields 4, all cleared, and a count of 0 still gives a valid array that holds just the end
    // mark.
    auto owned = std::make_shared<std::vector<T>>(count + 1, T{});
    // The vector is not resized after this, so the address of its buffer stays good for as long as
    // records_ holds it.
    T *list = owned->data();
    records_.push_back(std::move(owned));
    return list;
  }
  /// A null-terminated copy of `items`.
  template <typename T>
  T *make_list_of(const std::vector<T> &items) {
    T *list = make_list<T>(items.size());
    std::copy(items.begin(), items.end(), list);
    return list;
  }

private:
  // Holds records of unlike types as void. Each shared_ptr remembers the type it was created with,
  // so the right destructor still runs, for instance for the byte vector that read_debugging_info
  // hands to make.
  std::deque<std::shared_ptr<void>> records_;
};

// Building, in calling order.
std::shared_ptr<debug_handle> debug_init();
bool debug_set_filename(debug_handle &info, const char *name);
bool debug_start_source(debug_handle &info, const char *name);
bool debug_record_function(debug_handle &info, const char *name, debug_type return_type,
                           bool global, uint64_t address);
bool debug_record_parameter(debug_handle &info, const char *name, debug_type type,
                            debug_parm_kind kind, uint64_t value);
bool debug_end_function(debug_handle &info, uint64_t address);
bool debug_start_block(debug_handle &info, uint64_t address);
bool debug_end_block(debug_handle &info, uint64_t address);
bool debug_record_line(debug_handle &info, uint64_t line, uint64_t address);
bool debug_start_common_block(debug_handle &info, const char *name);
bool debug_end_common_block(debug_handle &info, const char *name);
bool debug_record_int_const(debug_handle &info, const char *name, uint64_t value);
bool debug_record_float_const(debug_handle &info, const char *name, double value);
bool debug_record_typed_const(debug_handle &info, const char *name, debug_type type,
                              uint64_t value);
bool debug_record_label(debug_handle &info, const char *name, debug_type type, uint64_t address);
bool debug_record_variable(debug_handle &info, const char *name, debug_type type,
                           debug_var_kind kind, uint64_t value);

// Making types.
debug_type debug_make_indirect_type(debug_handle &info, debug_type *slot, const char *tag);
debug_type debug_make_void_type(debug_handle &info);
debug_type debug_make_int_type(debug_handle &info, unsigned size, bool is_unsigned);
debug_type debug_make_float_type(debug_handle &info, unsigned size);
debug_type debug_make_bool_type(debug_handle &info, unsigned size);
debug_type debug_make_complex_type(debug_handle &info, unsigned size);
debug_type debug_make_struct_type(debug_handle &info, bool is_struct, uint64_t size,
                                  debug_field *fields);
debug_type debug_make_object_type(debug_handle &info, bool is_struct, uint64_t size,
                                  debug_field *fields, debug_baseclass *baseclasses,
                                  debug_method *methods, debug_type vptrbase, bool ownvptr);
debug_type debug_make_enum_type(debug_handle &info, const char **names, const int64_t *values);
debug_type debug_make_pointer_type(debug_handle &info, debug_type target);
debug_type debug_make_function_type(debug_handle &info, debug_type return_type,
                                    debug_type *arg_types, bool varargs);
debug_type debug_make_reference_type(debug_handle &info, debug_type target);
debug_type debug_make_range_type(debug_handle &info, debug_type element, int64_t lower,
                                 int64_t upper);
debug_type debug_make_array_type(debug_handle &info, debug_type element, debug_type range,
                                 int64_t lower, int64_t upper, bool is_string);
debug_type debug_make_set_type(debug_handle &info, debug_type element, bool bitstring);
debug_type debug_make_offset_type(debug_handle &info, debug_type base, debug_type target);
debug_type debug_make_method_type(debug_handle &info, debug_type return_type, debug_type domain,
                                  debug_type *arg_types, bool varargs);
debug_type debug_make_const_type(debug_handle &info, debug_type target);
debug_type debug_make_volatile_type(debug_handle &info, debug_type target);
debug_type debug_make_undefined_tagged_type(debug_handle &info, const char *tag,
                                            debug_type_kind kind);

debug_field debug_make_field(debug_handle &info, const char *name, debug_type type, uint64_t bitpos,
                             uint64_t bitsize, debug_visibility visibility);
debug_field debug_make_static_member(debug_handle &info, const char *name, debug_type type,
                                     const char *physname, debug_visibility visibility);
debug_baseclass debug_make_baseclass(debug_handle &info, debug_type type, uint64_t bitpos,
                                     bool is_virtual, debug_visibility visibility);
debug_method debug_make_method(debug_handle &info, const char *name,
                               debug_method_variant *variants);
debug_method_variant debug_make_method_variant(debug_handle &info, const char *physname,
                                               debug_type type, debug_visibility visibility,
                                               bool constp, bool volatilep, uint64_t voffset,
                                               debug_type context);
debug_method_variant debug_make_static_method_variant(debug_handle &info, const char *physname,
                                                      debug_type type, debug_visibility visibility,
                                                      bool constp, bool volatilep);

// Naming types.
debug_type debug_name_type(debug_handle &info, const char *name, debug_type type);
debug_type debug_tag_type(debug_handle &info, const char *name, debug_type type);
bool debug_record_type_size(debug_handle &info, debug_type type, unsigned size);

// Queries.
debug_type debug_find_named_type(debug_handle &info, const char *name);
debug_type debug_find_tagged_type(debug_handle &info, const char *name, debug_type_kind kind);
const char *debug_get_type_name(debug_handle &info, debug_type type);
uint64_t debug_get_type_size(debug_handle &info, debug_type type);
debug_type_kind debug_get_type_kind(debug_handle &info, debug_type type);
debug_type debug_get_return_type(debug_handle &info, debug_type type);
const debug_type *debug_get_parameter_types(debug_handle &info, debug_type type, bool *varargs);
debug_type debug_get_target_type(debug_handle &info, debug_type type);
const debug_field *debug_get_fields(debug_handle &info, debug_type type);
debug_type debug_get_field_type(debug_handle &info, debug_field field);
const char *debug_get_field_name(debug_handle &info, debug_field field);
uint64_t debug_get_field_bitpos(debug_handle &info, debug_field field);
uint64_t debug_get_field_bitsize(debug_handle &info, debug_field field);
debug_visibility debug_get_field_visibility(debug_handle &info, debug_field field);
const char *debug_get_field_physname(debug_handle &info, debug_field field);

/// The type behind INDIRECT, NAMED and TAGGED links; none for a cycle of them.
debug_type debug_get_real_type(debug_handle &info, debug_type type);
/// Structural identity; self-referential types terminate.
bool debug_type_samep(debug_handle &info, debug_type first, debug_type second);
/// Gives a struct-like type its class id for the current write pass.
bool debug_set_class_id(debug_handle &info, const char *tag, debug_type type);

void debug_error(const char *message);
