/*
 * Names the loaded script engine library by its ELF build id and starts a context's self-hosted
 * code from an image compiled under that id. The id is searched for once among the process's
 * loaded objects, then shared by the callback given to the engine and by other callers. The
 * callback must be in place before an image is decoded, so zqJsInitSelfHostedCode installs it
 * first and goes without the image when there is no id.
 */
#include "script/ZQJsSelfHostedImage.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

#include <js/BuildId.h>
#include <js/Initialization.h>
#include <jsapi.h>

namespace {

struct NoteSearch {
    const void* libraryBase = nullptr;
    std::string id;
};

// Reads the NT_GNU_BUILD_ID note of the loaded object whose base is the search's.
int readBuildIdNote(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<NoteSearch*>(data);
    bool ours = false;
    // dlpi_addr is only a load bias, so the object is recognised by the address of its segment at
    // file offset 0, compared with the base dladdr gave.
    for (ElfW(Half) i = 0; i < info->dlpi_phnum && !ours; ++i)
        ours = info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_offset == 0 &&
               reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr) == search->libraryBase;
    if (!ours) return 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
        const unsigned char* end = at + header.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const unsigned char* name = at + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to 4 bytes: a size of 5 takes 8.
            const unsigned char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (desc + note->n_descsz > end) break;
            // The 4 name bytes are the three letters and their closing zero.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                note->n_descsz > 0) {
                std::string hex = "mozjs-";
                char byte[3];
                for (ElfW(Word) k = 0; k < note->n_descsz; ++k) {
                    std::snprintf(byte, sizeof(byte), "%02x", desc[k]);
                    hex += byte;
                }
                search->id = hex;
                return 1;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    // A nonzero result ends the walk; the id left empty says the library has none.
    return 1;
}

std::string findEngineBuildId() {
    Dl_info library{};
    if (!dladdr(reinterpret_cast<const void*>(&JS_GetImplementationVersion), &library) || !library.dli_fbase)
        return {};
    NoteSearch search;
    search.libraryBase = library.dli_fbase;
    dl_iterate_phdr(readBuildIdNote, &search);
    return search.id;
}

bool engineBuildId(JS::BuildIdCharVector* out) {
    const std::string& id = zqJsEngineBuildId();
    return !id.empty() && out->append(id.data(), id.size());
}

}  // namespace

const std::string& zqJsEngineBuildId() {
    static const std::string id = findEngineBuildId();
    return id;
}

bool zqJsUseEngineBuildId() {
    if (zqJsEngineBuildId().empty()) return false;
    JS::SetProcessBuildIdOp(engineBuildId);
    return true;
}

bool zqJsInitSelfHostedCode(JSContext* cx, const unsigned char* image, size_t size) {
    // Without a build id the image could not be told from one of another library.
    if (!image || size == 0 || !zqJsUseEngineBuildId()) return JS::InitSelfHostedCode(cx);
    return JS::InitSelfHostedCode(cx, JS::SelfHostedCache(image, size));
}
