// Describing the model to a writer.

#include <algorithm>
#include <cstdlib>

#include "pallum/intl.h"
#include "pallum/scope.h"
#include "tandriks/debug_info/write_walk.h"

namespace {

/// Types nest no deeper than this in any real program; a model built from damaged input may.
constexpr int type_depth_limit = 1000;

// State of one debug_write call, passed by reference through the recursion, so that the depth and
// the open slots cover the whole path down to the current type.
struct write_pass {
  debug_handle &info;
  debug_write_fns &writer;
  int depth = 0;
  /// The INDIRECT types being written; one met again is a cycle that defines nothing.
  std::vector<debug_type> open_indirect;
};

// True means the writer has received one complete type, with the empty type standing for a null or
// unresolved one. Callers count on this when their next callback consumes it. False ends the whole
// walk.
bool write_type(write_pass &pass, debug_type type, debug_name *defining);
bool write_name(write_pass &pass, debug_name *name);

/// Emits the line records below `address`, from where the last flush stopped.
bool flush_lines_below(write_pass &pass, uint64_t address) {
  debug_handle &info = pass.info;
  // The position is kept in the handle, so a later call resumes there. With records at 0x10, 0x20
  // and 0x30, a flush below 0x20 sends the first, and one below 0x40 then sends the other two.
  while (info.current_write_lineno != nullptr) {
    debug_lineno *record = info.current_write_lineno;
    while (info.current_write_lineno_index < DEBUG_LINENO_COUNT) {
      const unsigned i = info.current_write_lineno_index;
      // A line number of all ones marks the end of the used entries, and the walk moves on to the
      // next group.
      if (record->linenos[i] == ~uint64_t{0}) break;
      // The entry is not consumed. Records go out in stored order, so a lower address stored after
      // this one waits as well.
      if (record->addrs[i] >= address) return true;
      if (!pass.writer.lineno(record->file->filename, record->linenos[i], record->addrs[i])) {
        return false;
      }
      ++info.current_write_lineno_index;
    }
    info.current_write_lineno = record->next;
    info.current_write_lineno_index = 0;
  }
  return true;
}

/// The type behind a chain of INDIRECT slots; none for an empty slot or a cycle of slots.
debug_type through_slots(debug_type type) {
  // type moves two slots a round and slow moves one, so in a loop they must meet. For slots A and
  // B that hold each other, round one leaves type at A and slow at B; round two brings both to A,
  // and the result is null.
  debug_type slow = type;
  while (type != nullptr && type->kind == DEBUG_KIND_INDIRECT) {
    type = *type->slot;
    if (type == nullptr || type->kind != DEBUG_KIND_INDIRECT) break;
    type = *type->slot;
    slow = *slow->slot;
    if (type == slow) return nullptr;
  }
  return type;
}

// These are the kinds whose kclass is used here to hold an id and a mark.
bool is_struct_like(debug_type_kind kind) {
  return kind == DEBUG_KIND_STRUCT || kind == DEBUG_KIND_UNION || kind == DEBUG_KIND_CLASS ||
         kind == DEBUG_KIND_UNION_CLASS;
}

// Refers to a type by name without describing its contents. A typedef needs no more than the name,
// while a tag also needs the kind of its real type and, for a struct or class, the id. A tag with
// no real type becomes the empty type.
bool write_reference(write_pass &pass, debug_type type) {
  if (type->kind == DEBUG_KIND_NAMED) return pass.writer.typedef_type(type->name->name);
  debug_type real = debug_get_real_type(pass.info, type);
  if (real == nullptr) return pass.writer.empty_type();
  unsigned id = 0;
  if (is_struct_like(real->kind) && real->kclass != nullptr) {
    // A reference may come before the definition, so the id has to be settled here before it is
    // read.
    debug_set_class_id(pass.info, type->name->name, real);
    id = real->kclass->id;
  }
  return pass.writer.tag_type(type->name->name, id, real->kind);
}

bool write_class_type(write_pass &pass, debug_type type, const char *tag) {
  debug_write_fns &writer = pass.writer;
  debug_class_type *kclass = type->kclass;
  const bool is_class = type->kind == DEBUG_KIND_CLASS;
  unsigned id = 0;
  if (kclass != nullptr) {
    // Ids up to base_id date from before this walk. With base_id 5, a class with id 3 goes through
    // debug_set_class_id, while one with id 6 got it during this walk and keeps it.
    if (kclass->id <= pass.info.base_id) debug_set_class_id(pass.info, tag, type);
    id = kclass->id;
    // The body was already sent or is being sent in this walk, perhaps for an earlier unit, so a
    // reference is enough.
    if (kclass->mark == pass.info.mark) return writer.tag_type(tag, id, type->kind);
    // The mark is set before the members are written. A class that reaches itself through a member
    // then ends in the reference above instead of recursing without end.
    kclass->mark = pass.info.mark;
  }
  // Without details the class is sent with its size, id 0 and no members.
  if (kclass == nullptr) {
    return writer.start_class_type(tag, 0, is_class, type->size, false, false) &&
           writer.end_class_type();
  }
  const bool has_vptr = kclass->vptrbase != nullptr;
  // A vptrbase equal to the type itself means the class has its own vtable pointer. Otherwise the
  // holder must be sent before start_class_type, whose two flags tell the writer that it is
  // waiting.
  const bool owns_vptr = kclass->vptrbase == type;
  if (has_vptr && !owns_vptr && !write_type(pass, kclass->vptrbase, nullptr)) return false;
  if (!writer.start_class_type(tag, id, is_class, type->size, has_vptr, owns_vptr)) return false;
  // The member lists are arrays of pointers ended by null, and the array pointer itself may be
  // null. For each member the type is sent first, then the callback that consumes it.
  for (debug_field *field = kclass->fields; field != nullptr && *field != nullptr; ++field) {
    const debug_field_s &f = **field;
    if (!write_type(pass, f.type, nullptr)) return false;
    const bool written = f.static_member
                             ? writer.class_static_member(f.name, f.physname, f.visibility)
                             : writer.struct_field(f.name, f.bitpos, f.bitsize, f.visibility);
    if (!written) return false;
  }
  for (debug_baseclass *base = kclass->baseclasses; base != nullptr && *base != nullptr; ++base) {
    if (!write_type(pass, (*base)->type, nullptr) ||
        !writer.class_baseclass((*base)->bitpos, (*base)->is_virtual, (*base)->visibility)) {
      return false;
    }
  }
  for (debug_method *method = kclass->methods; method != nullptr && *method != nullptr; ++method) {
    if (!writer.class_start_method((*method)->name)) return false;
    for (debug_method_variant *variant = (*method)->variants;
         variant != nullptr && *variant != nullptr; ++variant) {
      const debug_method_variant_s &v = **variant;
      // The context goes ahead of the method's type, so that the type is the last one sent. The
      // final argument of class_method_variant tells the writer whether a context lies beneath.
      if (v.context != nullptr && !write_type(pass, v.context, nullptr)) return false;
      if (!write_type(pass, v.type, nullptr)) return false;
      const bool written =
          v.voffset == VOFFSET_STATIC_METHOD
              ? writer.class_static_method_variant(v.physname, v.visibility, v.constp, v.volatilep)
              : writer.class_method_variant(v.physname, v.visibility, v.constp, v.volatilep,
                                            v.voffset, v.context != nullptr);
      if (!written) return false;
    }
    if (!writer.class_end_method()) return false;
  }
  return writer.end_class_type();
}

// Follows the same id and mark rules as write_class_type, but sends fields only. A struct without
// a kclass is sent with none.
bool write_struct_type(write_pass &pass, debug_type type, const char *tag) {
  debug_write_fns &writer = pass.writer;
  debug_class_type *kclass = type->kclass;
  unsigned id = 0;
  if (kclass != nullptr) {
    if (kclass->id <= pass.info.base_id) debug_set_class_id(pass.info, tag, type);
    id = kclass->id;
    if (kclass->mark == pass.info.mark) return writer.tag_type(tag, id, type->kind);
    kclass->mark = pass.info.mark;
  }
  if (!writer.start_struct_type(tag, id, type->kind == DEBUG_KIND_STRUCT, type->size)) {
    return false;
  }
  if (kclass != nullptr) {
    for (debug_field *field = kclass->fields; field != nullptr && *field != nullptr; ++field) {
      const debug_field_s &f = **field;
      if (!write_type(pass, f.type, nullptr) ||
          !writer.struct_field(f.name, f.bitpos, f.bitsize, f.visibility)) {
        return false;
      }
    }
  }
  return writer.end_struct_type();
}

// A missing list gives a count of -1, which keeps it apart from an empty one, which gives 0. Two
// arguments give 2, with their two types already sent.
bool write_arguments(write_pass &pass, debug_type *arguments, int &count) {
  count = -1;
  if (arguments == nullptr) return true;
  count = 0;
  for (; *arguments != nullptr; ++arguments, ++count) {
    if (!write_type(pass, *arguments, nullptr)) return false;
  }
  return true;
}

bool write_type(write_pass &pass, debug_type type, debug_name *defining) {
  debug_write_fns &writer = pass.writer;
  // Counts nested calls. Going past the limit is an error that ends the walk before damaged input
  // can exhaust the call stack.
  const depth_guard guard(pass.depth, type_depth_limit);
  if (guard.exceeded()) {
    debug_error(_("debug_write_type: types nest too deeply"));
    return false;
  }
  if (type == nullptr) return writer.empty_type();
  // A typedef is sent as a reference once its name is marked; until then its underlying type is
  // spelled out. A tag is sent as a reference unless this call defines that very tag, so a mere
  // use of it does not bring out its body.
  if ((type->kind == DEBUG_KIND_NAMED || type->kind == DEBUG_KIND_TAGGED) &&
      (type->name->mark == pass.info.mark ||
       (type->kind == DEBUG_KIND_TAGGED && defining != type->name))) {
    return write_reference(pass, type);
  }
  // Marked before descending, so that a type leading back to this name finds it marked and becomes
  // a reference.
  if (defining != nullptr) defining->mark = pass.info.mark;
  const char *tag = nullptr;
  if (defining != nullptr && type->kind != DEBUG_KIND_NAMED && type->kind != DEBUG_KIND_TAGGED) {
    // A bare type that arrives with a name is defined under that name, which must then be a tag. A
    // typedef arrives as a NAMED type and skips this check.
    if (defining->kind != DEBUG_OBJECT_TAG) {
      debug_error(_("debug_write_type: a type is defined through a name that is not a tag"));
      return false;
    }
    tag = defining->name;
  }
  int count = 0;
  switch (type->kind) {
  case DEBUG_KIND_ILLEGAL:
    debug_error(_("debug_write_type: illegal type encountered"));
    return false;
  case DEBUG_KIND_INDIRECT: {
    // A cycle of slots alone defines nothing: the type stays unresolved.
    debug_type resolved = through_slots(type);
    // The list holds the slots on the current path. If a slot holds a pointer to itself, the
    // second meeting sends the empty type, and the result is a pointer to that.
    if (resolved == nullptr ||
        std::ranges::find(pass.open_indirect, type) != pass.open_indirect.end()) {
      return writer.empty_type();
    }
    pass.open_indirect.push_back(type);
    const bool written = write_type(pass, resolved, defining);
    // Taken off again so that the same slot can be written in full elsewhere, for example for two
    // fields of one struct.
    pass.open_indirect.pop_back();
    return written;
  }
  case DEBUG_KIND_VOID: return writer.void_type();
  case DEBUG_KIND_INT: return writer.int_type(type->size, type->is_unsigned);
  case DEBUG_KIND_FLOAT: return writer.float_type(type->size);
  case DEBUG_KIND_COMPLEX: return writer.complex_type(type->size);
  case DEBUG_KIND_BOOL: return writer.bool_type(type->size);
  case DEBUG_KIND_STRUCT:
  case DEBUG_KIND_UNION: return write_struct_type(pass, type, tag);
  case DEBUG_KIND_CLASS:
  case DEBUG_KIND_UNION_CLASS: return write_class_type(pass, type, tag);
  case DEBUG_KIND_ENUM: return writer.enum_type(tag, type->enum_names, type->enum_values);
  case DEBUG_KIND_POINTER: return write_type(pass, type->target, nullptr) && writer.pointer_type();
  case DEBUG_KIND_REFERENCE:
    return write_type(pass, type->target, nullptr) && writer.reference_type();
  case DEBUG_KIND_CONST: return write_type(pass, type->target, nullptr) && writer.const_type();
  case DEBUG_KIND_VOLATILE:
    return write_type(pass, type->target, nullptr) && writer.volatile_type();
  // Operands go before the operator: the return type, then the arguments, then the callback with
  // their count. A writer that stacks types must take them off in reverse.
  case DEBUG_KIND_FUNCTION:
    return write_type(pass, type->target, nullptr) &&
           write_arguments(pass, type->arg_types, count) &&
           writer.function_type(count, type->varargs);
  case DEBUG_KIND_RANGE:
    return write_type(pass, type->element, nullptr) && writer.range_type(type->lower, type->upper);
  case DEBUG_KIND_ARRAY:
    return write_type(pass, type->element, nullptr) && write_type(pass, type->range, nullptr) &&
           writer.array_type(type->lower, type->upper, type->flag);
  case DEBUG_KIND_SET:
    return write_type(pass, type->element, nullptr) && writer.set_type(type->flag);
  case DEBUG_KIND_OFFSET:
    return write_type(pass, type->domain, nullptr) && write_type(pass, type->target, nullptr) &&
           writer.offset_type();
  case DEBUG_KIND_METHOD:
    if (!write_type(pass, type->target, nullptr) ||
        !write_arguments(pass, type->arg_types, count)) {
      return false;
    }
    // The domain is optional and goes last, and the first argument of method_type says whether it
    // was sent.
    if (type->domain != nullptr && !write_type(pass, type->domain, nullptr)) return false;
    return writer.method_type(type->domain != nullptr, count, type->varargs);
  // The name is not passed on, so an underlying struct is not taken to be defined under the
  // typedef's name.
  case DEBUG_KIND_NAMED: return write_type(pass, type->underlying, nullptr);
  // Passing the name on is what gives the struct, class or enum beneath its tag.
  case DEBUG_KIND_TAGGED: return write_type(pass, type->underlying, type->name);
  }
  // The cases above all return, so this is reached only by a kind they do not list.
  debug_error(_("debug_write_type: unknown type kind"));
  return false;
}

bool write_block(write_pass &pass, debug_block *block) {
  if (!flush_lines_below(pass, block->start)) return false;
  // A nested block without locals is not announced, though its lines and children still are. The
  // outermost block is announced in either case, and tg_handle depends on that to write the
  // function's line.
  const bool own_calls = block->locals != nullptr || block->parent == nullptr;
  if (own_calls && !pass.writer.start_block(block->start)) return false;
  if (block->locals != nullptr) {
    for (debug_name *name = block->locals->list; name != nullptr; name = name->next) {
      if (!write_name(pass, name)) return false;
    }
  }
  for (debug_block *child = block->children; child != nullptr; child = child->next) {
    if (!write_block(pass, child)) return false;
  }
  // A line at exactly the end address is left for a later flush.
  if (!flush_lines_below(pass, block->end)) return false;
  return !own_calls || pass.writer.end_block(block->end);
}

bool write_function(write_pass &pass, debug_name *name) {
  debug_function *function = name->function;
  // The first block supplies the start address, so a function must have at least one block.
  if (!flush_lines_below(pass, function->blocks->start)) return false;
  // The return type must be sent before start_function, which tg_handle applies to the type on top
  // of its stack.
  if (!write_type(pass, function->return_type, nullptr)) return false;
  if (!pass.writer.start_function(name->name, name->linkage == DEBUG_LINKAGE_GLOBAL)) {
    return false;
  }
  for (debug_parameter *parameter = function->parameters; parameter != nullptr;
       parameter = parameter->next) {
    if (!write_type(pass, parameter->type, nullptr) ||
        !pass.writer.function_parameter(parameter->name, parameter->kind, parameter->value)) {
      return false;
    }
  }
  for (debug_block *block = function->blocks; block != nullptr; block = block->next) {
    if (!write_block(pass, block)) return false;
  }
  return pass.writer.end_function();
}

// Types and tags pass themselves as the defining name, so that write_type marks them. Variables
// and typed constants merely use a type and pass null.
bool write_name(write_pass &pass, debug_name *name) {
  debug_write_fns &writer = pass.writer;
  switch (name->kind) {
  case DEBUG_OBJECT_TYPE: return write_type(pass, name->type, name) && writer.typdef(name->name);
  case DEBUG_OBJECT_TAG: return write_type(pass, name->type, name) && writer.tag(name->name);
  case DEBUG_OBJECT_VARIABLE:
    return write_type(pass, name->variable->type, nullptr) &&
           writer.variable(name->name, name->variable->kind, name->variable->value);
  case DEBUG_OBJECT_FUNCTION: return write_function(pass, name);
  case DEBUG_OBJECT_INT_CONSTANT: return writer.int_constant(name->name, name->int_constant);
  case DEBUG_OBJECT_FLOAT_CONSTANT: return writer.float_constant(name->name, name->float_constant);
  case DEBUG_OBJECT_TYPED_CONSTANT:
    return write_type(pass, name->typed_constant->type, nullptr) &&
           writer.typed_constant(name->name, name->typed_constant->value);
  }
  debug_error(_("debug_write: unknown name kind"));
  return false;
}

}  // namespace

bool debug_write(debug_handle &info, debug_write_fns &writer) {
  // Raising the mark makes those of an earlier walk stale at once, without visiting the types to
  // clear them.
  ++info.mark;
  info.base_id = info.class_id;
  info.id_list.clear();
  write_pass pass{info, writer};
  for (debug_unit *unit = info.units; unit != nullptr; unit = unit->next) {
    // The line position starts anew for each unit, so the previous unit's lines must be flushed by
    // now.
    info.current_write_lineno = unit->linenos;
    info.current_write_lineno_index = 0;
    // The first file is the unit itself and is announced here, which is why the loop below skips
    // start_source for it. A unit must therefore have a file.
    if (!writer.start_compilation_unit(unit->files->filename)) return false;
    for (debug_file *file = unit->files; file != nullptr; file = file->next) {
      if (file != unit->files && !writer.start_source(file->filename)) return false;
      if (file->globals == nullptr) continue;
      for (debug_name *name = file->globals->list; name != nullptr; name = name->next) {
        if (!write_name(pass, name)) return false;
      }
    }
    // The highest address as the limit sends the lines left over after the last function.
    if (!flush_lines_below(pass, ~uint64_t{0})) return false;
  }
  return true;
}
