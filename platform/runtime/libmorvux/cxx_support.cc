// What C++ classes need to link without exceptions: allocation, the handlers of pure and deleted
// virtual functions, the guards of local statics, and the classes of type information, whose
// tables the compiler refers to for every polymorphic class.  Destructors of statics are
// registered with __cxa_atexit, which the C library has.
#include <stddef.h>
#include <stdlib.h>
#include <unistd.h>

namespace std {
struct nothrow_t {};
enum class align_val_t : size_t {};

class type_info {
public:
  virtual ~type_info();

protected:
  const char *type_name_;
};

type_info::~type_info() {}
}  // namespace std

namespace __cxxabiv1 {
// One class for each kind of type that the compiler describes; only their tables are used.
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
TYPE_INFO_CLASS(__class_type_info, std::type_info)
TYPE_INFO_CLASS(__si_class_type_info, __class_type_info)
TYPE_INFO_CLASS(__vmi_class_type_info, __class_type_info)
TYPE_INFO_CLASS(__pbase_type_info, std::type_info)
TYPE_INFO_CLASS(__pointer_type_info, __pbase_type_info)
TYPE_INFO_CLASS(__pointer_to_member_type_info, __pbase_type_info)
#undef TYPE_INFO_CLASS
}  // namespace __cxxabiv1

namespace {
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
}
