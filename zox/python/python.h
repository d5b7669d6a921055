// The embedded Python interpreter and its module `zox`, through which scripts add commands,
// convenience functions and pretty-printers. The rest of the debugger reaches it only through the
// hooks that it installs when it starts: the "python" blocks and sourced scripts of the command
// interpreter, value printing, the preservation of values, and the variable objects' printers.

#pragma once

/// Registers the commands and settings, starts the interpreter and installs the hooks.
void _initialize_python();
