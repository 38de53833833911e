/*
 * Finds the first loaded library whose path contains a given text and overwrites the pointers
 * through which it reaches chosen imported functions. The entry point hands a Search to
 * dl_iterate_phdr, whose callback reads the library's dynamic section, works out which pages are
 * read-only, and then goes through both relocation tables. Search carries the request in and the
 * count of rewritten slots out. On other processors the entry point does nothing and answers 0.
 */
#include "script/ZQLibraryImports.h"

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__aarch64__)
namespace {

#if defined(__x86_64__)
// Both kinds of slot hold a plain function address, so storing another pointer is enough to
// redirect them. Calls normally go through the jump slot, while code that takes a function's
// address reads the data slot.
constexpr uint32_t kDataSlotRelocation = R_X86_64_GLOB_DAT;
constexpr uint32_t kCallSlotRelocation = R_X86_64_JUMP_SLOT;
#elif defined(__aarch64__)
constexpr uint32_t kDataSlotRelocation = R_AARCH64_GLOB_DAT;
constexpr uint32_t kCallSlotRelocation = R_AARCH64_JUMP_SLOT;
#endif

struct Search {
    const char* libraryName;
    const ZQImportRedirect* redirects;
    size_t count;
    size_t rewritten;
};

// What the dynamic section says of a loaded library: its symbols and its relocations.
struct DynamicTables {
    // A relocation gives an index into symbols, and the symbol gives an offset into names. Tables
    // the library does not have stay null.
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela)* relocations = nullptr;
    size_t relocationBytes = 0;
    const ElfW(Rela)* callRelocations = nullptr;
    size_t callRelocationBytes = 0;
    bool callRelocationsAreRela = true;
};

// The loader may have moved the dynamic section's addresses to where the library lies, or
// not (that differs between platforms): an address below the library's base is not moved.
uintptr_t loadedAddress(uintptr_t base, uintptr_t address) { return address < base ? base + address : address; }

DynamicTables readDynamicSection(uintptr_t base, const ElfW(Dyn)* entry) {
    DynamicTables tables;
    for (; entry->d_tag != DT_NULL; ++entry) {
        // With a base of 0x7f0000000000, 0x3c8 becomes 0x7f00000003c8, while 0x7f00000003c8 stays
        // as it is. Size entries share the same union, so they read d_val and ignore this pointer.
        const uintptr_t pointer = loadedAddress(base, entry->d_un.d_ptr);
        switch (entry->d_tag) {
            case DT_SYMTAB: tables.symbols = reinterpret_cast<const ElfW(Sym)*>(pointer); break;
            case DT_STRTAB: tables.names = reinterpret_cast<const char*>(pointer); break;
            case DT_RELA: tables.relocations = reinterpret_cast<const ElfW(Rela)*>(pointer); break;
            case DT_RELASZ: tables.relocationBytes = entry->d_un.d_val; break;
            case DT_JMPREL: tables.callRelocations = reinterpret_cast<const ElfW(Rela)*>(pointer); break;
            case DT_PLTRELSZ: tables.callRelocationBytes = entry->d_un.d_val; break;
            case DT_PLTREL: tables.callRelocationsAreRela = entry->d_un.d_val == DT_RELA; break;
            default: break;
        }
    }
    return tables;
}

// The part of the library the loader made read-only once it had bound its imports, as the
// loader rounds it: whole pages from the start of the range, short of the page the range
// ends in.
struct ReadOnlyAfterBinding {
    // With both ends zero the range holds no address, which suits a library without such a
    // segment.
    uintptr_t begin = 0;
    uintptr_t end = 0;
    bool holds(uintptr_t address) const { return address >= begin && address < end; }
};

ReadOnlyAfterBinding readOnlyAfterBinding(const dl_phdr_info& library) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    ReadOnlyAfterBinding range;
    for (ElfW(Half) i = 0; i < library.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = library.dlpi_phdr[i];
        if (segment.p_type != PT_GNU_RELRO) continue;
        const uintptr_t begin = library.dlpi_addr + segment.p_vaddr;
        // The mask works because page sizes are powers of two. With 0x1000 byte pages, a segment
        // from 0x3d80 to 0x5080 gives 0x3000 to 0x5000, so a slot at 0x5010 counts as writable.
        range.begin = begin & ~(page - 1);
        range.end = (begin + segment.p_memsz) & ~(page - 1);
    }
    return range;
}

bool writeSlot(uintptr_t slot, void* replacement, const ReadOnlyAfterBinding& readOnly) {
    void** target = reinterpret_cast<void**>(slot);
    if (!readOnly.holds(slot)) {
        __atomic_store_n(target, replacement, __ATOMIC_RELEASE);
        return true;
    }
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    void* pageStart = reinterpret_cast<void*>(slot & ~(page - 1));
    // An aligned slot never crosses a page, so opening one page is enough. It stays readable
    // meanwhile, as other threads may be calling through it. If it cannot be opened, the slot
    // keeps its target and is not counted.
    if (mprotect(pageStart, page, PROT_READ | PROT_WRITE) != 0) return false;
    __atomic_store_n(target, replacement, __ATOMIC_RELEASE);
    // The range consists of whole pages, so this page was entirely read-only before and goes back
    // to that.
    mprotect(pageStart, page, PROT_READ);
    return true;
}

// Names must match in full, and the first match wins, so a later duplicate in the list is never
// used.
const ZQImportRedirect* redirectOf(const Search& search, const char* name) {
    for (size_t i = 0; i < search.count; ++i)
        if (std::strcmp(search.redirects[i].name, name) == 0) return &search.redirects[i];
    return nullptr;
}

void rewriteSlots(Search& search, const dl_phdr_info& library, const DynamicTables& tables,
                  const ElfW(Rela)* relocations, size_t bytes, const ReadOnlyAfterBinding& readOnly) {
    if (!relocations) return;
    // The table's size is given in bytes: 240 bytes of 24-byte entries make 10 relocations.
    for (size_t i = 0; i < bytes / sizeof(ElfW(Rela)); ++i) {
        const ElfW(Rela)& relocation = relocations[i];
        const uint32_t type = static_cast<uint32_t>(ELF64_R_TYPE(relocation.r_info));
        if (type != kDataSlotRelocation && type != kCallSlotRelocation) continue;
        const ElfW(Sym)& symbol = tables.symbols[ELF64_R_SYM(relocation.r_info)];
        const ZQImportRedirect* redirect = redirectOf(search, tables.names + symbol.st_name);
        // The offset is relative to the library's base. A function with both a data slot and a
        // call slot counts twice.
        if (redirect && writeSlot(library.dlpi_addr + relocation.r_offset, redirect->replacement, readOnly))
            ++search.rewritten;
    }
}

int visitLibrary(dl_phdr_info* library, size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    // Answering 0 moves on to the next library; the 1 returned further down ends the walk, so only
    // the first match is handled.
    if (!library->dlpi_name || !std::strstr(library->dlpi_name, search.libraryName)) return 0;
    for (ElfW(Half) i = 0; i < library->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = library->dlpi_phdr[i];
        if (segment.p_type != PT_DYNAMIC) continue;
        const DynamicTables tables = readDynamicSection(
            library->dlpi_addr, reinterpret_cast<const ElfW(Dyn)*>(library->dlpi_addr + segment.p_vaddr));
        // Without symbols and names a slot cannot be matched to a function, so the walk ends with
        // nothing rewritten.
        if (!tables.symbols || !tables.names) return 1;
        const ReadOnlyAfterBinding readOnly = readOnlyAfterBinding(*library);
        rewriteSlots(search, *library, tables, tables.relocations, tables.relocationBytes, readOnly);
        if (tables.callRelocationsAreRela)
            rewriteSlots(search, *library, tables, tables.callRelocations, tables.callRelocationBytes, readOnly);
    }
    return 1;
}

}  // namespace

size_t zqRedirectLibraryImports(const char* libraryName, const ZQImportRedirect* redirects, size_t count) {
    Search search{libraryName, redirects, count, 0};
    // The walk finishes before this returns, so handing it a local Search is enough.
    dl_iterate_phdr(visitLibrary, &search);
    return search.rewritten;
}
#else
size_t zqRedirectLibraryImports(const char*, const ZQImportRedirect*, size_t) { return 0; }
#endif
