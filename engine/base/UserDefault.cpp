#include "engine/base/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <pugixml.hpp>

#include "common/ZQLog.h"

namespace cocos2d {

namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kDefaultFolder = "ZQPlayer";
constexpr const char* kRoot = "userDefaultRoot";
constexpr const char* kEntry = "entry";

UserDefault* s_instance = nullptr;

std::string& applicationName() {
    static std::string name = kDefaultFolder;
    return name;
}

// Characters that cannot or should not appear in a folder name become '_'; names that
// would mean something else ("", ".", "..") fall back to the default.
std::string safeFolderName(const std::string& name) {
    std::string safe;
    for (unsigned char c : name) {
        bool bad = c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", static_cast<char>(c)) != nullptr;
        safe += bad ? '_' : static_cast<char>(c);
    }
    size_t begin = safe.find_first_not_of(" .");
    size_t end = safe.find_last_not_of(" .");
    safe = begin == std::string::npos ? std::string() : safe.substr(begin, end - begin + 1);
    return safe.empty() ? std::string(kDefaultFolder) : safe;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string storeFolder() {
    std::string overridden = env("ZQ_USER_DATA_DIR");
    if (!overridden.empty()) return overridden;
    std::string base = env("XDG_DATA_HOME");
    if (base.empty() || base[0] != '/') {
        std::string home = env("HOME");
        base = (home.empty() ? std::string(".") : home) + "/.local/share";
    }
    return base + "/" + safeFolderName(applicationName());
}

bool makeFolders(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_instance) {
        s_instance = new UserDefault(getXMLFilePath());
        s_instance->load();
    }
    return s_instance;
}

void UserDefault::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void UserDefault::setApplicationName(const std::string& name) { applicationName() = name; }

std::string UserDefault::getXMLFilePath() { return storeFolder() + "/" + kFileName; }

UserDefault::UserDefault(std::string path) : _path(std::move(path)) {}

void UserDefault::load() {
    struct stat st;
    if (::stat(_path.c_str(), &st) != 0) return;  // no store yet: empty
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(_path.c_str());
    pugi::xml_node root = doc.child(kRoot);
    if (!result || !root) {
        zqLog("[UserDefault] the store file cannot be read and is taken as empty: %s", _path.c_str());
        return;
    }
    for (pugi::xml_node entry = root.child(kEntry); entry; entry = entry.next_sibling(kEntry)) {
        pugi::xml_attribute key = entry.attribute("key");
        if (key) _values[key.value()] = entry.attribute("value").value();
    }
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    auto it = key ? _values.find(key) : _values.end();
    return it == _values.end() ? defaultValue : it->second;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    auto it = key ? _values.find(key) : _values.end();
    return it == _values.end() ? defaultValue : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    auto it = key ? _values.find(key) : _values.end();
    return it == _values.end() ? defaultValue : it->second == "true";
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (key) _values[key] = value;
}

void UserDefault::setIntegerForKey(const char* key, int value) { setStringForKey(key, std::to_string(value)); }

void UserDefault::setBoolForKey(const char* key, bool value) { setStringForKey(key, value ? "true" : "false"); }

bool UserDefault::flush() {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& entry : _values) {
        pugi::xml_node node = root.append_child(kEntry);
        node.append_attribute("key") = entry.first.c_str();
        node.append_attribute("value") = entry.second.c_str();
    }
    std::ostringstream text;
    doc.save(text, "  ");

    const std::string folder = _path.substr(0, _path.find_last_of('/'));
    const std::string temporary = _path + ".tmp";
    if (!makeFolders(folder)) {
        zqLog("[UserDefault] cannot create the store folder: %s", folder.c_str());
        return false;
    }
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0 && writeAll(fd, text.str()) && ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), _path.c_str()) == 0;
    if (!ok) {
        zqLog("[UserDefault] saving the store failed (%s): %s", std::strerror(errno), _path.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

}  // namespace cocos2d
