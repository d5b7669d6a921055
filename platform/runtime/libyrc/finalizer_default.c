/* The _fini that exit calls in a program linked without the start files, which define the real
   one.  Being a member of its own, it is linked only where nothing else defines _fini. */
void _fini(void);

void _fini(void) {}
