// Values: a type, its bytes in the target's order, and where they live so that they can be
// assigned.
//
// A value is lazy: the bytes are fetched when first needed, so a bad address fails only then.
//
// Values are passed as plain pointers.  Each new one joins a chain that is swept before the next
// command.  One that must last longer is kept in a `held_value`.

#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "zox/arch/target_integers.h"
#include "zox/frame/frame_id.h"
#include "zox/value/types/type.h"

struct internalvar;

enum lval_type : uint8_t {
  not_lval,
  lval_memory,
  lval_register,
  lval_internalvar,
  lval_internalvar_component,
  lval_computed,
};

/// The location of a computed value, which its copies and components share.
class lval_funcs {
public:
  virtual ~lval_funcs() = default;
  /// Fills the raw contents of a value that lies `offset` bytes into the location.
  virtual void read(value *into) = 0;
  virtual void write(value *to, value *from) = 0;
};

/// A counted reference to a value.
class held_value {
public:
  held_value() = default;
  held_value(std::nullptr_t) {}
  explicit held_value(value *held);
  held_value(const held_value &other) : held_value(other.held_) {}
  held_value(held_value &&other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
  held_value &operator=(held_value other) noexcept {
    std::swap(held_, other.held_);
    return *this;
  }
  ~held_value();

  value *get() const { return held_; }
  value *operator->() const { return held_; }
  explicit operator bool() const { return held_ != nullptr; }

private:
  value *held_ = nullptr;
};

struct value {
  struct type *type = nullptr;
  /// The type of all of `contents`: larger than `type` for a base-class part of an object, which
  /// then begins at `embedded_offset`.
  struct type *enclosing_type = nullptr;
  LONGEST embedded_offset = 0;
  LONGEST pointed_to_offset = 0;  ///< Of a pointer: the `embedded_offset` of what it points to.

  /// Where the outermost object lives; only the members that suit `lval` are set.
  lval_type lval = not_lval;
  CORE_ADDR address = 0;
  internalvar *variable = nullptr;
  std::shared_ptr<lval_funcs> computed;
  int regnum = -1;
  struct frame_id frame_id;  ///< Whose registers hold it.
  LONGEST offset = 0;        ///< Of this value within that object.

  /// A bit-field lies `bitpos` bits after the byte at `offset` in its `parent`.
  int bitsize = 0;
  int bitpos = 0;
  held_value parent;

  bool lazy = true;
  bool modifiable = true;
  bool optimized_out = false;
  bool initialized = true;
  bool stack = false;  ///< The memory is the program's stack, which may be cached.

  /// Use `value_contents` and its kin.
  byte_vector contents;
  int reference_count = 1;  ///< The chain's, until the value is released.
  uint64_t serial = 0;      ///< Later values have larger ones.
  size_t chain_slot = 0;    ///< Where the chain holds it, while it does.
  bool on_chain = false;
};

inline type *value_type(const value *of) { return of->type; }
inline type *value_enclosing_type(const value *of) { return of->enclosing_type; }
/// The value's type behind typedefs.
inline type *resolved_type(const value *of) { return check_typedef(of->type); }

inline bool value_is_lvalue(const value *of) { return of->lval != not_lval; }

/// Where the enclosing object is; 0 for a convenience variable.
CORE_ADDR value_address(const value *of);
/// Where the object of the value's own type is.
inline CORE_ADDR value_object_address(const value *of) {
  return value_address(of) + of->embedded_offset;
}

/// The bytes of the value's own type, fetched if need be; and those of its enclosing type.
byte_span value_contents(value *of);
byte_span value_contents_all(value *of);
mutable_byte_span value_contents_writeable(value *of);
/// The same without fetching, for filling a value.
mutable_byte_span value_contents_raw(value *of);
mutable_byte_span value_contents_all_raw(value *of);

void value_fetch_lazy(value *lazy);

/// Whether the bytes are the same; the second also compares the type codes.
bool value_contents_equal(value *first, value *second);
bool value_equal_contents(value *first, value *second);

// The chain.

/// A moment in the life of the chain.
enum class value_chain_mark : uint64_t {};

value_chain_mark value_mark();
/// Drops the values made since the mark, or all of them, unless they are held.
void value_free_to_mark(value_chain_mark mark);
void free_all_values();
/// Takes a value, or those made since the mark (newest first), off the chain.
held_value release_value(value *released);
std::vector<held_value> value_release_to_mark(value_chain_mark mark);

/// Drops the values made during its scope.
class [[nodiscard]] scoped_value_mark {
public:
  scoped_value_mark() = default;
  scoped_value_mark(const scoped_value_mark &) = delete;
  ~scoped_value_mark() { value_free_to_mark(mark_); }

private:
  value_chain_mark mark_ = value_mark();
};

// Making values.

value *allocate_value_lazy(type *of);
/// Filled with zeros.
value *allocate_value(type *of);
value *allocate_computed_value(type *of, std::shared_ptr<lval_funcs> location);
value *allocate_repeat_value(type *element, LONGEST count);
value *value_zero(type *of, lval_type lval);
value *value_one(type *of, lval_type lval);
value *value_copy(value *original);
/// Drops one reference, freeing the value at the last; null is ignored.
void value_free(value *dropped);
void value_incref(value *kept);
/// Gives the value's type and enclosing type other storage; for rescuing values from an object
/// file that goes.
void deprecated_set_value_type(value *changed, type *new_type);
/// Where the object named by the location begins, without the value's own offset.
CORE_ADDR value_raw_address(const value *of);
void set_value_address(value *of, CORE_ADDR address);
/// Fills the contents buffer now, for a value that has none.
void allocate_value_contents(value *of);

value *value_from_longest(type *of, LONGEST number);
value *value_from_pointer(type *of, CORE_ADDR address);
value *value_from_double(type *of, long double number);
value *value_from_decfloat(type *of, byte_span bytes);
/// From the first bytes of `contents`; decimal floats are made so too.
value *value_from_contents(type *of, byte_span contents);
value *value_from_contents_and_address(type *of, byte_span contents, CORE_ADDR address);

/// The object in the program's memory, read now or when needed.  Both refuse void.
value *value_at(type *of, CORE_ADDR address);
value *value_at_lazy(type *of, CORE_ADDR address);

// Parts of values.

void set_value_component_location(value *component, const value *whole);
/// Whether a part of the value is read again by itself rather than copied: a value pieced
/// together from several places may lack some of them, and a part that was kept somewhere is
/// not lost with the rest.
bool rereads_own_part(const value *whole);
/// The part of type `part_type` that lies `offset` bytes into the value's own object.
value *value_component(value *whole, type *part_type, LONGEST offset);
/// A field of the structure of type `aggregate` that lies `offset` bytes into the value.
value *value_primitive_field(value *whole, LONGEST offset, int fieldno, type *aggregate);
value *value_field(value *whole, int fieldno);
value *value_change_enclosing_type(value *changed, type *enclosing);

// Scalars.  The `unpack` functions read from the start of `bytes`, which may be longer.

LONGEST value_as_long(value *of);
long double value_as_double(value *of);
CORE_ADDR value_as_address(value *of);

LONGEST unpack_long(type *of, byte_span bytes);
CORE_ADDR unpack_pointer(type *of, byte_span bytes);
/// Nothing if the bytes are no valid number.
std::optional<long double> unpack_double(type *of, byte_span bytes);
LONGEST unpack_bits_as_long(type *field_type, byte_span bytes, int bitpos, int bitsize);
LONGEST unpack_field_as_long(type *aggregate, byte_span bytes, int fieldno);
void pack_long(mutable_byte_span bytes, type *of, LONGEST number);
/// Stores a bit-field, warning if the number does not fit.  `of` only tells the architecture.
void modify_field(type *of, mutable_byte_span bytes, LONGEST number, int bitpos, int bitsize);

/// What a reference refers to; any other value as it is.
value *coerce_ref(value *of);
/// Also turns functions, and arrays if the language does, into pointers.
value *coerce_array(value *of);
