// A package of any bytes opened with the package password: every failure is an exception
// for the loader, never a crash, a hang or an allocation that the data talks the reader into.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "model/ZQArchiveReader.h"
#include "model/ZQPackagePassword.h"

namespace {

// The input lives in an in-memory file that the reader opens by path.
const std::string& packagePath() {
    static const std::string path = [] {
        const int fd = memfd_create("zq_fuzz_package", 0);
        if (fd < 0) {
            __builtin_trap();
        }
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void replaceContent(const std::uint8_t* data, std::size_t size) {
    const int fd = std::stoi(packagePath().substr(packagePath().rfind('/') + 1));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string password = packagePassword(packageKey());
    replaceContent(data, size);
    try {
        ZQArchiveReader reader(packagePath());
        std::unique_ptr<unsigned char[]> bytes;
        std::int32_t length = 0;
        reader.readFile("Keys.pack", bytes, length, password);
        int walked = 0;
        for (std::string name = reader.firstEntry(password); !name.empty() && walked < 64;
             name = reader.nextEntry(password), ++walked) {
            reader.readFile(name, bytes, length, password);
        }
    } catch (const std::exception&) {
    }
    return 0;
}
