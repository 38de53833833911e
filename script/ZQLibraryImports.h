#pragma once

#include <cstddef>

// A function a loaded shared library imports, and what its calls go to instead.
struct ZQImportRedirect {
    const char* name;
    void* replacement;
};

// Sends the calls a loaded shared library makes to functions it imports from other libraries
// to the replacements instead, by rewriting the library's own slots for them (its global
// offset table): the library's code, and every other library, stay as they are. Used where a
// library offers no hook of its own for something the player must bound. Each slot is
// rewritten in one aligned store, so a thread calling through it meanwhile takes the old
// target or the new one. `libraryName` is a part of the library's file name. Answers how
// many slots were rewritten: 0 when the library is not loaded or its format is not one this
// reads (a 64-bit ELF library on x86-64 or AArch64).
size_t zqRedirectLibraryImports(const char* libraryName, const ZQImportRedirect* redirects, size_t count);
