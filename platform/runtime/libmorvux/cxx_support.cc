// What C++ classes need to link without exceptions: allocation, the handlers of pure and deleted
// virtual functions, the guards of local statics, the classes of type information, whose tables
// the compiler refers to for every polymorphic class, and the run-time check of dynamic_cast.
// Destructors of statics are registered with __cxa_atexit, which the C library has.
//
// The type information is laid out as the compiler emits it: a class with one public,
// non-virtual base at offset 0 names that base; any other class with bases lists each with an
// offset and flags, where the offset of a virtual base is instead the place in the derived
// object's virtual table that holds it.  A virtual table keeps, just before the address an
// object points to, the object's type information and the distance back to the whole object.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace std {
struct nothrow_t {};
enum class align_val_t : size_t {};

class type_info {
public:
  virtual ~type_info();
  /// Type information may be written by more than one unit; a name that begins with '*' is of a
  /// type private to its unit, which only its own record matches.
  bool same_type(const type_info &other) const {
    return this == &other || (type_name_[0] != '*' && other.type_name_[0] != '*' &&
                              strcmp(type_name_, other.type_name_) == 0);
  }

protected:
  const char *type_name_;
};

type_info::~type_info() {}
}  // namespace std

namespace __cxxabiv1 {
// One class for each kind of type that the compiler describes; only the classes' types reach
// the cast.
#define TYPE_INFO_CLASS(name, base)                                                                \
  class name : public base {                                                                       \
  public:                                                                                          \
    ~name() override;                                                                              \
  };                                                                                               \
  name::~name() {}

TYPE_INFO_CLASS(__fundamental_type_info, std::type_info)
TYPE_INFO_CLASS(__array_type_info, std::type_info)
TYPE_INFO_CLASS(__function_type_info, std::type_info)
TYPE_INFO_CLASS(__enum_type_info, std::type_info)
TYPE_INFO_CLASS(__pbase_type_info, std::type_info)
TYPE_INFO_CLASS(__pointer_type_info, __pbase_type_info)
TYPE_INFO_CLASS(__pointer_to_member_type_info, __pbase_type_info)
#undef TYPE_INFO_CLASS

class __class_type_info;

/// One base class subobject as a walk over a class's bases meets it.
struct base_step {
  const __class_type_info *type;
  const void *address;
  bool is_public;
};

/// What is called for each direct base of one subobject; true stops the walk.
struct base_visitor {
  virtual bool visit(const base_step &base) = 0;
};

/// A class without bases.
class __class_type_info : public std::type_info {
public:
  ~__class_type_info() override;
  /// Hands each direct base of the subobject at `address` to `visitor`; true if it stopped.
  virtual bool visit_bases(const void *address, base_visitor &visitor) const;
};
__class_type_info::~__class_type_info() {}
bool __class_type_info::visit_bases(const void *, base_visitor &) const { return false; }

/// A class whose one base is public, not virtual, and at offset 0.
class __si_class_type_info : public __class_type_info {
public:
  ~__si_class_type_info() override;
  bool visit_bases(const void *address, base_visitor &visitor) const override;

private:
  const __class_type_info *base_type_;
};
__si_class_type_info::~__si_class_type_info() {}
bool __si_class_type_info::visit_bases(const void *address, base_visitor &visitor) const {
  return visitor.visit({base_type_, address, true});
}

struct __base_class_type_info {
  const __class_type_info *base_type;
  /// The offset above the low eight bits of flags.
  long offset_flags;
  enum : long { virtual_mask = 0x1, public_mask = 0x2, offset_shift = 8 };
};

/// Any other class with bases.
class __vmi_class_type_info : public __class_type_info {
public:
  ~__vmi_class_type_info() override;
  bool visit_bases(const void *address, base_visitor &visitor) const override;

private:
  [[maybe_unused]] unsigned int flags_;  // whether bases repeat; the walk finds that itself
  unsigned int base_count_;
  __base_class_type_info base_info_[1];
};
__vmi_class_type_info::~__vmi_class_type_info() {}

const char *const *virtual_table(const void *object) {
  return *static_cast<const char *const *const *>(object);
}

bool __vmi_class_type_info::visit_bases(const void *address, base_visitor &visitor) const {
  for (unsigned int i = 0; i < base_count_; ++i) {
    const __base_class_type_info &base = base_info_[i];
    ptrdiff_t offset = base.offset_flags >> __base_class_type_info::offset_shift;
    if (base.offset_flags & __base_class_type_info::virtual_mask) {
      const char *table = reinterpret_cast<const char *>(virtual_table(address));
      offset = *reinterpret_cast<const ptrdiff_t *>(table + offset);
    }
    const bool is_public = base.offset_flags & __base_class_type_info::public_mask;
    if (visitor.visit({base.base_type, static_cast<const char *>(address) + offset, is_public}))
      return true;
  }
  return false;
}
}  // namespace __cxxabiv1

namespace {
using __cxxabiv1::__class_type_info;
using __cxxabiv1::base_step;
using __cxxabiv1::base_visitor;

/// A subobject: a class type at an address.
struct subobject {
  const __class_type_info *type;
  const void *address;
  bool is(const subobject &other) const {
    return address == other.address && type->same_type(*other.type);
  }
};

/// Whether `target` is `from` or one of its bases, reached through public bases only.
bool has_public_base(const subobject &from, const subobject &target) {
  struct finder : base_visitor {
    const subobject &target;
    explicit finder(const subobject &target) : target(target) {}
    bool visit(const base_step &base) override {
      return base.is_public && has_public_base({base.type, base.address}, target);
    }
  } search(target);
  return from.is(target) || from.type->visit_bases(from.address, search);
}

/// The subobjects of one type within a whole object, each counted once though virtual
/// inheritance may lead to it more than once.
struct type_census {
  const __class_type_info *wanted;
  const subobject *source;  // when set, only those that have it as a public base count
  const void *found = nullptr;
  int distinct = 0;
  bool found_is_public = false;

  void take(const subobject &candidate, bool reached_publicly) {
    if (!candidate.type->same_type(*wanted)) return;
    if (source && !has_public_base(candidate, *source)) return;
    if (distinct == 0 || candidate.address != found) {
      ++distinct;
      found = candidate.address;
      found_is_public = reached_publicly;
    } else {
      found_is_public = found_is_public || reached_publicly;
    }
  }
  /// Stops early once two distinct subobjects are known.
  void walk(const subobject &at, bool reached_publicly) {
    take(at, reached_publicly);
    struct walker : base_visitor {
      type_census &census;
      bool reached_publicly;
      walker(type_census &census, bool reached_publicly)
          : census(census), reached_publicly(reached_publicly) {}
      bool visit(const base_step &base) override {
        census.walk({base.type, base.address}, reached_publicly && base.is_public);
        return census.distinct > 1;
      }
    } next(*this, reached_publicly);
    at.type->visit_bases(at.address, next);
  }
};

[[noreturn]] void stop(const char *message, size_t size) {
  write(2, message, size);
  abort();
}
void *allocate(size_t size) {
  void *block = malloc(size ? size : 1);
  if (!block) stop("out of memory\n", 14);
  return block;
}
}  // namespace

void *operator new(size_t size) { return allocate(size); }
void *operator new[](size_t size) { return allocate(size); }
void *operator new(size_t size, const std::nothrow_t &) noexcept { return malloc(size ? size : 1); }
void *operator new[](size_t size, const std::nothrow_t &) noexcept {
  return malloc(size ? size : 1);
}
void operator delete(void *block) noexcept { free(block); }
void operator delete[](void *block) noexcept { free(block); }
void operator delete(void *block, size_t) noexcept { free(block); }
void operator delete[](void *block, size_t) noexcept { free(block); }

extern "C" {
void __cxa_pure_virtual() { stop("pure virtual function called\n", 29); }
void __cxa_deleted_virtual() { stop("deleted virtual function called\n", 32); }

// There is one thread: a guard's first byte says whether its object is built.
int __cxa_guard_acquire(long long *guard) { return *reinterpret_cast<char *>(guard) == 0; }
void __cxa_guard_release(long long *guard) { *reinterpret_cast<char *>(guard) = 1; }
void __cxa_guard_abort(long long *) {}

/// The run-time check of dynamic_cast from `source`, a subobject of type `source_type`, to
/// `target_type`, or null when the cast fails.  The compiler's hint of where the source lies in a
/// target object is not needed: the check walks the whole object's bases.  A target object that
/// derives from the source publicly is taken when it is the only one; failing that, a public
/// source reaches the whole object's one target subobject when that is unambiguous and public.
void *__dynamic_cast(const void *source, const __class_type_info *source_type,
                     const __class_type_info *target_type, ptrdiff_t /*hint*/) {
  const char *const *table = __cxxabiv1::virtual_table(source);
  const ptrdiff_t to_whole = reinterpret_cast<const ptrdiff_t *>(table)[-2];
  const subobject whole{reinterpret_cast<const __class_type_info *>(table[-1]),
                        static_cast<const char *>(source) + to_whole};
  const subobject from{source_type, source};

  type_census derived{.wanted = target_type, .source = &from};
  derived.walk(whole, true);
  if (derived.distinct == 1) return const_cast<void *>(derived.found);

  if (!has_public_base(whole, from)) return nullptr;
  type_census crossed{.wanted = target_type, .source = nullptr};
  crossed.walk(whole, true);
  if (crossed.distinct == 1 && crossed.found_is_public) return const_cast<void *>(crossed.found);
  return nullptr;
}

void __cxa_bad_cast() { stop("dynamic_cast of a reference failed\n", 35); }
}
