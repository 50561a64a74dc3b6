// Stops a compilation that is not in C++20 mode with one clear message, before any header of
// the toolkit needs the language; the headers that include no other of the toolkit include it.
#pragma once

#if __cplusplus < 202002L
#error "the picklist toolkit requires C++20: compile with -std=c++20 or later"
#endif
