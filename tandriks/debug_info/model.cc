// Building and querying the debugging-information model.

#include <cstdio>
#include <cstring>

#include "pallum/intl.h"
#include "tandriks/debug_info/model.h"

namespace {

/// The types being resolved or measured, innermost last; a type met again closes a cycle.
struct type_chain {
  // Links live in the frames of the recursive lookups below and point outward, so a chain needs no
  // allocation and is valid only while those calls run.
  const type_chain *outer;
  debug_type type;

  bool holds(debug_type wanted) const {
    for (const type_chain *link = this; link != nullptr; link = link->outer) {
      if (link->type == wanted) return true;
    }
    return false;
  }
};

// Other fields are left as the handle makes them; callers fill in what their kind needs. A size of
// 0 means not known here, and type_size_in then looks further for the wrapping kinds.
debug_type make_type(debug_handle &info, debug_type_kind kind, unsigned size) {
  debug_type type = info.make<debug_type_s>();
  type->kind = kind;
  type->size = size;
  return type;
}

/// A type that only qualifies or refers to `target`; none without a target.
debug_type make_wrapping(debug_handle &info, debug_type_kind kind, debug_type target) {
  // Passing the null on lets nested constructor calls fail as one: a const of a pointer to a
  // missing type comes out null at each step, without a check in between.
  if (target == nullptr) return nullptr;
  debug_type type = make_type(info, kind, 0);
  type->target = target;
  return type;
}

/// A structure, union or class with its fields; the caller adds what a class has besides.
debug_type make_record_type(debug_handle &info, debug_type_kind kind, uint64_t size,
                            debug_field *fields) {
  // The size is kept in 32 bits, so the 64-bit argument has to fit.
  debug_type type = make_type(info, kind, static_cast<uint32_t>(size));
  type->kclass = info.make<debug_class_type>();
  type->kclass->fields = fields;
  return type;
}

/// A function or method type; none without a return type.
debug_type make_callable(debug_handle &info, debug_type_kind kind, debug_type return_type,
                         debug_type *arg_types, bool varargs) {
  debug_type type = make_wrapping(info, kind, return_type);
  // The null return type was caught in make_wrapping; without this test the next line would write
  // through a null pointer.
  if (type == nullptr) return nullptr;
  type->arg_types = arg_types;
  type->varargs = varargs;
  return type;
}

// Appends a name and answers its entry, whose value the caller still has to set. The namespace is
// taken by reference because the first name creates it in the owner's own pointer; a block or file
// without names keeps a null one, which the searches must allow for.
debug_name *add_to_namespace(debug_handle &info, debug_namespace *&space, const char *name,
                             debug_object_kind kind, debug_object_linkage linkage) {
  if (space == nullptr) space = info.make<debug_namespace>();
  debug_name *entry = info.make<debug_name>();
  // Only the pointer is kept, so the string has to live as long as the model.
  entry->name = name;
  entry->kind = kind;
  entry->linkage = linkage;
  *space->tail = entry;
  // The tail holds the address of the link to fill next, so appending takes no walk and entries
  // stay in the order they were recorded. Lookups rely on that order when a name occurs twice: the
  // earlier entry is found.
  space->tail = &entry->next;
  return entry;
}

// Used for constants, which belong to the innermost open block, or to the current file when no
// function is open. Functions, types and tags bypass this and go straight to the file.
debug_name *add_to_current_namespace(debug_handle &info, const char *name, debug_object_kind kind,
                                     debug_object_linkage linkage) {
  if (info.current_unit == nullptr || info.current_file == nullptr) {
    debug_error(_("debug_add_to_current_namespace: no current file"));
    return nullptr;
  }
  if (info.current_block != nullptr) {
    return add_to_namespace(info, info.current_block->locals, name, kind, linkage);
  }
  return add_to_namespace(info, info.current_file->globals, name, kind, linkage);
}

// Follows filled indirect slots until a typedef or tag gives a name. An empty slot falls back on
// the tag stored with it, and a cycle of slots gives null, as does a kind that has no name, such
// as a pointer.
const char *type_name_in(debug_handle &info, debug_type type, const type_chain *outer) {
  if (type == nullptr) return nullptr;
  if (outer != nullptr && outer->holds(type)) return nullptr;
  const type_chain chain{outer, type};
  switch (type->kind) {
  case DEBUG_KIND_INDIRECT:
    if (*type->slot != nullptr) return type_name_in(info, *type->slot, &chain);
    return type->tag;
  case DEBUG_KIND_NAMED:
  case DEBUG_KIND_TAGGED: return type->name->name;
  default: return nullptr;
  }
}

// A size set on the type itself wins over that of the type beneath. With a typedef of size 0 over
// a 4-byte int the answer is 4; after debug_record_type_size sets 8 on the typedef it is 8, and
// the int keeps 4. Unknown sizes and cycles both give 0.
uint64_t type_size_in(debug_handle &info, debug_type type, const type_chain *outer) {
  if (type == nullptr) return 0;
  if (type->size != 0) return type->size;
  if (outer != nullptr && outer->holds(type)) return 0;
  const type_chain chain{outer, type};
  switch (type->kind) {
  case DEBUG_KIND_INDIRECT:
    return *type->slot == nullptr ? 0 : type_size_in(info, *type->slot, &chain);
  case DEBUG_KIND_NAMED:
  case DEBUG_KIND_TAGGED: return type_size_in(info, type->underlying, &chain);
  default: return 0;
  }
}

// Strips indirections, typedefs and tags, but not const or volatile, which count as real types. If
// typedef A names B and B names A, the chain grows from A to B, A is met again, and the answer is
// null with a message.
debug_type real_type_in(debug_handle &info, debug_type type, const type_chain *outer) {
  if (type == nullptr) return nullptr;
  switch (type->kind) {
  case DEBUG_KIND_INDIRECT:
  case DEBUG_KIND_NAMED:
  case DEBUG_KIND_TAGGED: break;
  default: return type;
  }
  if (outer != nullptr && outer->holds(type)) {
    // The name lookup starts a chain of its own: passing the present one would make it stop at
    // once, since this type is already on it.
    const char *name = type_name_in(info, type, nullptr);
    std::fprintf(stderr, _("debug_get_real_type: circular debug information for %s\n"),
                 name != nullptr ? name : "");
    return nullptr;
  }
  const type_chain chain{outer, type};
  if (type->kind == DEBUG_KIND_INDIRECT) {
    // An unfilled slot is not an error: the indirect type itself is the answer, so callers can see
    // DEBUG_KIND_INDIRECT after resolving.
    if (*type->slot == nullptr) return type;
    return real_type_in(info, *type->slot, &chain);
  }
  return real_type_in(info, type->underlying, &chain);
}

bool is_struct_like(debug_type_kind kind) {
  return kind == DEBUG_KIND_STRUCT || kind == DEBUG_KIND_UNION || kind == DEBUG_KIND_CLASS ||
         kind == DEBUG_KIND_UNION_CLASS;
}

}  // namespace

void debug_error(const char *message) { std::fprintf(stderr, "%s\n", message); }

std::shared_ptr<debug_handle> debug_init() { return std::make_shared<debug_handle>(); }

// Starts a new unit with one file and makes both current. This or a later start of a unit has to
// come before functions, lines, variables and types can be recorded, since those operations refuse
// to work without a current unit or file.
bool debug_set_filename(debug_handle &info, const char *name) {
  if (name == nullptr) name = "";
  debug_file *file = info.make<debug_file>();
  file->filename = name;
  debug_unit *unit = info.make<debug_unit>();
  unit->files = file;
  if (info.current_unit == nullptr) {
    info.units = unit;
  } else {
    while (info.current_unit->next != nullptr) info.current_unit = info.current_unit->next;
    info.current_unit->next = unit;
  }
  info.current_unit = unit;
  info.current_file = file;
  // Positions inside the previous unit are dropped. A line cursor left over would make
  // debug_record_line chain the new lines to the old unit and never set the list of this one.
  info.current_function = nullptr;
  info.current_block = nullptr;
  info.current_lineno = nullptr;
  return true;
}

// Switches the current file within the unit, adding it on first sight. For the sequence a.c, b.h,
// a.c the unit holds two files, and the third call returns to the first one, so its globals go on
// growing in one list. Names are compared exactly, and an open function or block stays open.
bool debug_start_source(debug_handle &info, const char *name) {
  if (name == nullptr) name = "";
  if (info.current_unit == nullptr) {
    debug_error(_("debug_start_source: no debug_set_filename call"));
    return false;
  }
  // The walk keeps the address of the link rather than the file, so when nothing matches it
  // already stands at the null link where the new file goes.
  debug_file **place = &info.current_unit->files;
  for (; *place != nullptr; place = &(*place)->next) {
    if (std::strcmp((*place)->filename, name) == 0) {
      info.current_file = *place;
      return true;
    }
  }
  debug_file *file = info.make<debug_file>();
  file->filename = name;
  *place = file;
  info.current_file = file;
  return true;
}

// Opens a function together with its outermost block, and debug_end_function closes both. In
// between, parameters attach to the function, and local variables and nested blocks to the current
// block.
bool debug_record_function(debug_handle &info, const char *name, debug_type return_type,
                           bool global, uint64_t address) {
  if (name == nullptr) name = "";
  if (return_type == nullptr) return false;
  if (info.current_unit == nullptr) {
    debug_error(_("debug_record_function: no debug_set_filename call"));
    return false;
  }
  debug_function *function = info.make<debug_function>();
  function->return_type = return_type;
  // No parent is set on this block, which is how debug_end_block and debug_end_function recognise
  // the outermost one.
  debug_block *block = info.make<debug_block>();
  block->start = address;
  function->blocks = block;
  info.current_function = function;
  info.current_block = block;
  // The entry goes to the file's globals whatever the linkage, as the current block is by now the
  // function's own and not the scope the function is named in.
  debug_name *entry =
      add_to_namespace(info, info.current_file->globals, name, DEBUG_OBJECT_FUNCTION,
                       global ? DEBUG_LINKAGE_GLOBAL : DEBUG_LINKAGE_STATIC);
  entry->function = function;
  return true;
}

bool debug_record_parameter(debug_handle &info, const char *name, debug_type type,
                            debug_parm_kind kind, uint64_t value) {
  if (name == nullptr || type == nullptr) return false;
  if (info.current_unit == nullptr || info.current_function == nullptr) {
    debug_error(_("debug_record_parameter: no current function"));
    return false;
  }
  debug_parameter *parameter = info.make<debug_parameter>();
  parameter->name = name;
  parameter->type = type;
  parameter->kind = kind;
  parameter->value = value;
  // Parameters are appended, so they have to be recorded in the order of the declaration.
  debug_parameter **place = &info.current_function->parameters;
  while (*place != nullptr) place = &(*place)->next;
  *place = parameter;
  return true;
}

bool debug_end_function(debug_handle &info, uint64_t address) {
  if (info.current_unit == nullptr || info.current_block == nullptr ||
      info.current_function == nullptr) {
    debug_error(_("debug_end_function: no current function"));
    return false;
  }
  // Nested blocks have to be ended first. On this failure nothing has changed yet, so the caller
  // can still close them and try again.
  if (info.current_block->parent != nullptr) {
    debug_error(_("debug_end_function: some blocks were not closed"));
    return false;
  }
  info.current_block->end = address;
  info.current_function = nullptr;
  info.current_block = nullptr;
  return true;
}

// Blocks nest like a stack through current_block. A function at 0x100 with a block from 0x110 to
// 0x120 takes a start at 0x110, an end at 0x120, which makes the outer block current again, and
// then debug_end_function with the function's end.
bool debug_start_block(debug_handle &info, uint64_t address) {
  if (info.current_unit == nullptr || info.current_block == nullptr) {
    debug_error(_("debug_start_block: no current block"));
    return false;
  }
  debug_block *block = info.make<debug_block>();
  block->parent = info.current_block;
  block->start = address;
  debug_block **place = &info.current_block->children;
  while (*place != nullptr) place = &(*place)->next;
  *place = block;
  info.current_block = block;
  return true;
}

bool debug_end_block(debug_handle &info, uint64_t address) {
  if (info.current_unit == nullptr || info.current_block == nullptr) {
    debug_error(_("debug_end_block: no current block"));
    return false;
  }
  // The outermost block is left to debug_end_function, which also has to clear the current
  // function.
  if (info.current_block->parent == nullptr) {
    debug_error(_("debug_end_block: attempt to close top level block"));
    return false;
  }
  info.current_block->end = address;
  info.current_block = info.current_block->parent;
  return true;
}

bool debug_record_line(debug_handle &info, uint64_t line, uint64_t address) {
  if (info.current_unit == nullptr) {
    debug_error(_("debug_record_line: no current unit"));
    return false;
  }
  debug_lineno *record = info.current_lineno;
  if (record != nullptr && record->file == info.current_file) {
    for (int i = 0; i < DEBUG_LINENO_COUNT; ++i) {
      // All ones marks a free slot, so that value cannot serve as a line number. Slots fill from
      // the front, and the first free one ends the used part.
      if (record->linenos[i] == ~uint64_t{0}) {
        record->linenos[i] = line;
        record->addrs[i] = address;
        return true;
      }
    }
  }
  debug_lineno *fresh = info.make<debug_lineno>();
  fresh->file = info.current_file;
  // Every slot has to be marked free before the first is used, because both the search above and
  // readers of a partly filled record depend on the mark.
  for (int i = 0; i < DEBUG_LINENO_COUNT; ++i) fresh->linenos[i] = fresh->addrs[i] = ~uint64_t{0};
  fresh->linenos[0] = line;
  fresh->addrs[0] = address;
  if (record == nullptr) {
    info.current_unit->linenos = fresh;
  } else {
    // The record is linked in right after the current one, which then moves on to it, so the list
    // stays in recording order without a walk to its end.
    fresh->next = record->next;
    record->next = fresh;
  }
  info.current_lineno = fresh;
  return true;
}

bool debug_start_common_block(debug_handle &, const char *) {
  debug_error(_("debug_start_common_block: not implemented"));
  return false;
}

bool debug_end_common_block(debug_handle &, const char *) {
  debug_error(_("debug_end_common_block: not implemented"));
  return false;
}

bool debug_record_label(debug_handle &, const char *, debug_type, uint64_t) {
  debug_error(_("debug_record_label: not implemented"));
  return false;
}

bool debug_record_int_const(debug_handle &info, const char *name, uint64_t value) {
  if (name == nullptr) return false;
  debug_name *entry =
      add_to_current_namespace(info, name, DEBUG_OBJECT_INT_CONSTANT, DEBUG_LINKAGE_NONE);
  // The missing current file was already reported by add_to_current_namespace, so no second
  // message is given.
  if (entry == nullptr) return false;
  entry->int_constant = value;
  return true;
}

bool debug_record_float_const(debug_handle &info, const char *name, double value) {
  if (name == nullptr) return false;
  debug_name *entry =
      add_to_current_namespace(info, name, DEBUG_OBJECT_FLOAT_CONSTANT, DEBUG_LINKAGE_NONE);
  if (entry == nullptr) return false;
  entry->float_constant = value;
  return true;
}

bool debug_record_typed_const(debug_handle &info, const char *name, debug_type type,
                              uint64_t value) {
  if (name == nullptr || type == nullptr) return false;
  debug_name *entry =
      add_to_current_namespace(info, name, DEBUG_OBJECT_TYPED_CONSTANT, DEBUG_LINKAGE_NONE);
  if (entry == nullptr) return false;
  entry->typed_constant = info.make<debug_typed_constant>(debug_typed_constant{type, value});
  return true;
}

bool debug_record_variable(debug_handle &info, const char *name, debug_type type,
                           debug_var_kind kind, uint64_t value) {
  if (name == nullptr || type == nullptr) return false;
  if (info.current_unit == nullptr || info.current_file == nullptr) {
    debug_error(_("debug_record_variable: no current file"));
    return false;
  }
  debug_name *entry;
  // Globals and statics belong to the file even when declared inside a function. Any other kind
  // goes to the open block, or to the file's globals when there is none, with automatic linkage in
  // both cases.
  if (kind == DEBUG_GLOBAL || kind == DEBUG_STATIC) {
    entry = add_to_namespace(info, info.current_file->globals, name, DEBUG_OBJECT_VARIABLE,
                             kind == DEBUG_GLOBAL ? DEBUG_LINKAGE_GLOBAL : DEBUG_LINKAGE_STATIC);
  } else {
    // This has to be a reference to the owner's pointer: with a copy, a namespace created for the
    // first name would be lost to the block or file.
    debug_namespace *&space =
        info.current_block != nullptr ? info.current_block->locals : info.current_file->globals;
    entry = add_to_namespace(info, space, name, DEBUG_OBJECT_VARIABLE, DEBUG_LINKAGE_AUTOMATIC);
  }
  entry->variable = info.make<debug_variable>(debug_variable{kind, type, value});
  return true;
}

debug_type debug_make_indirect_type(debug_handle &info, debug_type *slot, const char *tag) {
  debug_type type = make_type(info, DEBUG_KIND_INDIRECT, 0);
  type->slot = slot;
  type->tag = tag;
  return type;
}

debug_type debug_make_void_type(debug_handle &info) { return make_type(info, DEBUG_KIND_VOID, 0); }

debug_type debug_make_int_type(debug_handle &info, unsigned size, bool is_unsigned) {
  debug_type type = make_type(info, DEBUG_KIND_INT, size);
  type->is_unsigned = is_unsigned;
  return type;
}

debug_type debug_make_float_type(debug_handle &info, unsigned size) {
  return make_type(info, DEBUG_KIND_FLOAT, size);
}

debug_type debug_make_bool_type(debug_handle &info, unsigned size) {
  return make_type(info, DEBUG_KIND_BOOL, size);
}

debug_type debug_make_complex_type(debug_handle &info, unsigned size) {
  return make_type(info, DEBUG_KIND_COMPLEX, size);
}

debug_type debug_make_struct_type(debug_handle &info, bool is_struct, uint64_t size,
                                  debug_field *fields) {
  return make_record_type(info, is_struct ? DEBUG_KIND_STRUCT : DEBUG_KIND_UNION, size, fields);
}

debug_type debug_make_object_type(debug_handle &info, bool is_struct, uint64_t size,
                                  debug_field *fields, debug_baseclass *baseclasses,
                                  debug_method *methods, debug_type vptrbase, bool ownvptr) {
  debug_type type =
      make_record_type(info, is_struct ? DEBUG_KIND_CLASS : DEBUG_KIND_UNION_CLASS, size, fields);
  type->kclass->baseclasses = baseclasses;
  type->kclass->methods = methods;
  // A class that owns its virtual table pointer names itself as the holder, and the vptrbase
  // argument is then ignored. This is a reference from the type to itself, so code that walks
  // class members must expect it.
  type->kclass->vptrbase = ownvptr ? type : vptrbase;
  return type;
}

debug_type debug_make_enum_type(debug_handle &info, const char **names, const int64_t *values) {
  debug_type type = make_type(info, DEBUG_KIND_ENUM, 0);
  type->enum_names = names;
  type->enum_values = values;
  return type;
}

// The pointer type is remembered in its target, so asking twice for a pointer to the same type
// gives the same object. References, const and volatile types are made anew at each call, so equal
// ones may differ in address.
debug_type debug_make_pointer_type(debug_handle &info, debug_type target) {
  if (target == nullptr) return nullptr;
  if (target->pointer != nullptr) return target->pointer;
  debug_type type = make_type(info, DEBUG_KIND_POINTER, 0);
  type->target = target;
  target->pointer = type;
  return type;
}

debug_type debug_make_function_type(debug_handle &info, debug_type return_type,
                                    debug_type *arg_types, bool varargs) {
  return make_callable(info, DEBUG_KIND_FUNCTION, return_type, arg_types, varargs);
}

debug_type debug_make_reference_type(debug_handle &info, debug_type target) {
  return make_wrapping(info, DEBUG_KIND_REFERENCE, target);
}

debug_type debug_make_const_type(debug_handle &info, debug_type target) {
  return make_wrapping(info, DEBUG_KIND_CONST, target);
}

debug_type debug_make_volatile_type(debug_handle &info, debug_type target) {
  return make_wrapping(info, DEBUG_KIND_VOLATILE, target);
}

debug_type debug_make_range_type(debug_handle &info, debug_type element, int64_t lower,
                                 int64_t upper) {
  if (element == nullptr) return nullptr;
  debug_type type = make_type(info, DEBUG_KIND_RANGE, 0);
  type->element = element;
  type->lower = lower;
  type->upper = upper;
  return type;
}

// The bounds are stored in the array itself, beside the index type; they are not read from the
// range, even when that is a range type with bounds of its own.
debug_type debug_make_array_type(debug_handle &info, debug_type element, debug_type range,
                                 int64_t lower, int64_t upper, bool is_string) {
  if (element == nullptr || range == nullptr) return nullptr;
  debug_type type = make_type(info, DEBUG_KIND_ARRAY, 0);
  type->element = element;
  type->range = range;
  type->lower = lower;
  type->upper = upper;
  // The same field means a string for an array and a bit string for a set, so it can be read only
  // after looking at the kind.
  type->flag = is_string;
  return type;
}

debug_type debug_make_set_type(debug_handle &info, debug_type element, bool bitstring) {
  if (element == nullptr) return nullptr;
  debug_type type = make_type(info, DEBUG_KIND_SET, 0);
  type->element = element;
  type->flag = bitstring;
  return type;
}

debug_type debug_make_offset_type(debug_handle &info, debug_type base, debug_type target) {
  if (base == nullptr || target == nullptr) return nullptr;
  debug_type type = make_type(info, DEBUG_KIND_OFFSET, 0);
  // The base goes in the domain, as the class does for a method type, and the target is what the
  // offset leads to.
  type->domain = base;
  type->target = target;
  return type;
}

debug_type debug_make_method_type(debug_handle &info, debug_type return_type, debug_type domain,
                                  debug_type *arg_types, bool varargs) {
  debug_type type = make_callable(info, DEBUG_KIND_METHOD, return_type, arg_types, varargs);
  // The domain is optional here: a null one is stored as it is, while a null return type has
  // already made the whole call fail.
  if (type != nullptr) type->domain = domain;
  return type;
}

// Makes an empty type of the wanted kind under a tag, so that debug_find_tagged_type can find it
// by name and kind before a definition is seen. Kinds that cannot carry a tag are refused.
debug_type debug_make_undefined_tagged_type(debug_handle &info, const char *tag,
                                            debug_type_kind kind) {
  if (tag == nullptr) return nullptr;
  switch (kind) {
  case DEBUG_KIND_STRUCT:
  case DEBUG_KIND_UNION:
  case DEBUG_KIND_CLASS:
  case DEBUG_KIND_UNION_CLASS:
  case DEBUG_KIND_ENUM: break;
  default: debug_error(_("debug_make_undefined_type: unsupported kind")); return nullptr;
  }
  return debug_tag_type(info, tag, make_type(info, kind, 0));
}

debug_field debug_make_field(debug_handle &info, const char *name, debug_type type, uint64_t bitpos,
                             uint64_t bitsize, debug_visibility visibility) {
  debug_field field = info.make<debug_field_s>();
  field->name = name;
  field->type = type;
  field->visibility = visibility;
  field->bitpos = static_cast<uint32_t>(bitpos);
  field->bitsize = static_cast<uint32_t>(bitsize);
  return field;
}

// No bit position or size is set, as the member lies outside the object; the two getters answer
// all ones for it. The physical name is what identifies its storage.
debug_field debug_make_static_member(debug_handle &info, const char *name, debug_type type,
                                     const char *physname, debug_visibility visibility) {
  debug_field field = info.make<debug_field_s>();
  field->name = name;
  field->type = type;
  field->visibility = visibility;
  field->static_member = true;
  field->physname = physname;
  return field;
}

debug_baseclass debug_make_baseclass(debug_handle &info, debug_type type, uint64_t bitpos,
                                     bool is_virtual, debug_visibility visibility) {
  return info.make<debug_baseclass_s>(
      debug_baseclass_s{type, static_cast<uint32_t>(bitpos), is_virtual, visibility});
}

debug_method debug_make_method(debug_handle &info, const char *name,
                               debug_method_variant *variants) {
  return info.make<debug_method_s>(debug_method_s{name, variants});
}

debug_method_variant debug_make_method_variant(debug_handle &info, const char *physname,
                                               debug_type type, debug_visibility visibility,
                                               bool constp, bool volatilep, uint64_t voffset,
                                               debug_type context) {
  return info.make<debug_method_variant_s>(
      debug_method_variant_s{physname, type, visibility, constp, volatilep, voffset, context});
}

debug_method_variant debug_make_static_method_variant(debug_handle &info, const char *physname,
                                                      debug_type type, debug_visibility visibility,
                                                      bool constp, bool volatilep) {
  // The special voffset is what tells a static method from the others, so it must not be used as a
  // real table offset. There is no context, since nothing is looked up in a virtual table.
  return info.make<debug_method_variant_s>(debug_method_variant_s{
      physname, type, visibility, constp, volatilep, VOFFSET_STATIC_METHOD, nullptr});
}

// Each call adds a fresh typedef, even for a name already in use. The wrapper and its entry point
// at each other: the type finds its name through the entry, and a search by name finds the type.
debug_type debug_name_type(debug_handle &info, const char *name, debug_type type) {
  if (name == nullptr || type == nullptr) return nullptr;
  if (info.current_unit == nullptr || info.current_file == nullptr) {
    debug_error(_("debug_name_type: no current file"));
    return nullptr;
  }
  debug_type named = make_type(info, DEBUG_KIND_NAMED, 0);
  named->underlying = type;
  debug_name *entry = add_to_namespace(info, info.current_file->globals, name, DEBUG_OBJECT_TYPE,
                                       DEBUG_LINKAGE_NONE);
  entry->type = named;
  named->name = entry;
  return named;
}

debug_type debug_tag_type(debug_handle &info, const char *name, debug_type type) {
  if (name == nullptr || type == nullptr) return nullptr;
  if (info.current_file == nullptr) {
    debug_error(_("debug_tag_type: no current file"));
    return nullptr;
  }
  // Tagging is repeatable but not stackable: giving a tagged type its own tag again returns it
  // unchanged and adds no entry, while a different tag is an error.
  if (type->kind == DEBUG_KIND_TAGGED) {
    if (std::strcmp(type->name->name, name) == 0) return type;
    debug_error(_("debug_tag_type: extra tag attempted"));
    return nullptr;
  }
  debug_type tagged = make_type(info, DEBUG_KIND_TAGGED, 0);
  tagged->underlying = type;
  debug_name *entry = add_to_namespace(info, info.current_file->globals, name, DEBUG_OBJECT_TAG,
                                       DEBUG_LINKAGE_NONE);
  entry->type = tagged;
  tagged->name = entry;
  return tagged;
}

// Sets the size on exactly this type and not on what it wraps. Replacing 0 or the same value is
// silent; changing 4 to 8 warns and still takes the 8.
bool debug_record_type_size(debug_handle &, debug_type type, unsigned size) {
  if (type->size != 0 && type->size != size) {
    std::fprintf(stderr, _("Warning: changing type size from %d to %d\n"), type->size, size);
  }
  type->size = size;
  return true;
}

// Looks only in the current unit, from the innermost block outwards and then through the unit's
// files in the order they were added. The first match wins, and null without a message means that
// nothing was found.
debug_type debug_find_named_type(debug_handle &info, const char *name) {
  if (info.current_unit == nullptr) {
    debug_error(_("debug_find_named_type: no current compilation unit"));
    return nullptr;
  }
  auto search = [&](const debug_namespace *space) -> debug_type {
    if (space == nullptr) return nullptr;
    for (const debug_name *entry = space->list; entry != nullptr; entry = entry->next) {
      if (entry->kind == DEBUG_OBJECT_TYPE && std::strcmp(entry->name, name) == 0) {
        return entry->type;
      }
    }
    return nullptr;
  };
  for (const debug_block *block = info.current_block; block != nullptr; block = block->parent) {
    if (debug_type found = search(block->locals)) return found;
  }
  for (const debug_file *file = info.current_unit->files; file != nullptr; file = file->next) {
    if (debug_type found = search(file->globals)) return found;
  }
  return nullptr;
}

// Searches all units, unlike the search for typedefs, and takes the first match.
// DEBUG_KIND_ILLEGAL accepts a tag of any kind. Otherwise the kind is compared with the type
// directly under the tag, which is not resolved if it is indirect.
debug_type debug_find_tagged_type(debug_handle &info, const char *name, debug_type_kind kind) {
  for (const debug_unit *unit = info.units; unit != nullptr; unit = unit->next) {
    for (const debug_file *file = unit->files; file != nullptr; file = file->next) {
      if (file->globals == nullptr) continue;
      for (const debug_name *entry = file->globals->list; entry != nullptr; entry = entry->next) {
        if (entry->kind == DEBUG_OBJECT_TAG &&
            (kind == DEBUG_KIND_ILLEGAL || entry->type->underlying->kind == kind) &&
            std::strcmp(entry->name, name) == 0) {
          return entry->type;
        }
      }
    }
  }
  return nullptr;
}

const char *debug_get_type_name(debug_handle &info, debug_type type) {
  return type_name_in(info, type, nullptr);
}

uint64_t debug_get_type_size(debug_handle &info, debug_type type) {
  return type_size_in(info, type, nullptr);
}

debug_type debug_get_real_type(debug_handle &info, debug_type type) {
  return real_type_in(info, type, nullptr);
}

// DEBUG_KIND_ILLEGAL stands for a null or circular type. A const int reports DEBUG_KIND_CONST, so
// a caller after the int has to go through debug_get_target_type.
debug_type_kind debug_get_type_kind(debug_handle &info, debug_type type) {
  debug_type real = debug_get_real_type(info, type);
  return real == nullptr ? DEBUG_KIND_ILLEGAL : real->kind;
}

debug_type debug_get_return_type(debug_handle &info, debug_type type) {
  debug_type real = debug_get_real_type(info, type);
  if (real == nullptr) return nullptr;
  if (real->kind == DEBUG_KIND_FUNCTION || real->kind == DEBUG_KIND_METHOD) return real->target;
  return nullptr;
}

// The varargs flag is written only when the type is a function or method, so it holds nothing new
// after a null answer for another kind.
const debug_type *debug_get_parameter_types(debug_handle &info, debug_type type, bool *varargs) {
  debug_type real = debug_get_real_type(info, type);
  if (real == nullptr) return nullptr;
  if (real->kind != DEBUG_KIND_FUNCTION && real->kind != DEBUG_KIND_METHOD) return nullptr;
  *varargs = real->varargs;
  return real->arg_types;
}

debug_type debug_get_target_type(debug_handle &info, debug_type type) {
  debug_type real = debug_get_real_type(info, type);
  if (real == nullptr) return nullptr;
  // The kinds are listed because the target field also serves functions, methods and offsets,
  // where it means something else; the return type has its own getter.
  switch (real->kind) {
  case DEBUG_KIND_POINTER:
  case DEBUG_KIND_REFERENCE:
  case DEBUG_KIND_CONST:
  case DEBUG_KIND_VOLATILE: return real->target;
  default: return nullptr;
  }
}

const debug_field *debug_get_fields(debug_handle &info, debug_type type) {
  debug_type real = debug_get_real_type(info, type);
  // The class record is tested apart from the kind, because a struct made by
  // debug_make_undefined_tagged_type has the kind but was never given fields.
  if (real == nullptr || !is_struct_like(real->kind) || real->kclass == nullptr) return nullptr;
  return real->kclass->fields;
}

debug_type debug_get_field_type(debug_handle &, debug_field field) {
  return field == nullptr ? nullptr : field->type;
}

const char *debug_get_field_name(debug_handle &, debug_field field) {
  return field == nullptr ? nullptr : field->name;
}

// All ones means there is no position, for a missing field as for a static member. Zero could not
// say so, as it is the position of a first field.
uint64_t debug_get_field_bitpos(debug_handle &, debug_field field) {
  return field == nullptr || field->static_member ? ~uint64_t{0} : field->bitpos;
}

uint64_t debug_get_field_bitsize(debug_handle &, debug_field field) {
  return field == nullptr || field->static_member ? ~uint64_t{0} : field->bitsize;
}

debug_visibility debug_get_field_visibility(debug_handle &, debug_field field) {
  return field == nullptr ? DEBUG_VISIBILITY_IGNORE : field->visibility;
}

// The opposite of the two getters for position and size: only a static member has an answer.
const char *debug_get_field_physname(debug_handle &, debug_field field) {
  return field == nullptr || !field->static_member ? nullptr : field->physname;
}
