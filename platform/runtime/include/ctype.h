/* Character classes in the "C" locale: only the ASCII characters belong to any class, and case
   conversion changes only the 26 letters.  Each takes an unsigned char value or EOF; any other
   value belongs to no class and converts to itself. */
#ifndef KALDRUNEX_CTYPE_H
#define KALDRUNEX_CTYPE_H

#ifdef __cplusplus
extern "C" {
#endif

int isalnum(int character);
int isalpha(int character);
int isblank(int character);
int iscntrl(int character);
int isdigit(int character);
int isgraph(int character);
int islower(int character);
int isprint(int character);
int ispunct(int character);
int isspace(int character);
int isupper(int character);
int isxdigit(int character);
int tolower(int character);
int toupper(int character);

#ifdef __cplusplus
}
#endif

#endif
