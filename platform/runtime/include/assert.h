/* assert: unless NDEBUG is defined where this header is included, a false expression writes
   itself, the function, the file and the line on standard error and ends the program with abort.
   Each inclusion defines assert afresh, as NDEBUG then stands. */
#ifndef KALDRUNEX_ASSERT_H
#define KALDRUNEX_ASSERT_H

#ifdef __cplusplus
extern "C" {
#endif

void __yrc_assert_failed(const char *expression, const char *file, int line, const char *function)
    __attribute__((__noreturn__));

#ifdef __cplusplus
}
#endif

#if !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define static_assert _Static_assert
#endif

#endif

#undef assert
#ifdef NDEBUG
#define assert(expression) ((void)0)
#else
#define assert(expression)                                                                         \
  ((expression) ? (void)0 : __yrc_assert_failed(#expression, __FILE__, __LINE__, __func__))
#endif
