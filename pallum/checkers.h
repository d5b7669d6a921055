#pragma once

// Whether this build runs under the compilers' address or thread checkers. The two compilers spell
// it differently: one defines a macro, the other answers a feature test.

#if defined(__SANITIZE_ADDRESS__)
#define PALLUM_ADDRESS_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PALLUM_ADDRESS_CHECKER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define PALLUM_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PALLUM_THREAD_CHECKER 1
#endif
#endif
