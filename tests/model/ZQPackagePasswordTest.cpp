/*
 * Checks how a package key turns into a password and where the key comes from. The helpers work
 * backwards: they XOR a wanted password with the password table and Base64-encode the result, so
 * each derivation test can state the password it expects. The other tests put a value in the key's
 * environment variable, or none, and compare what packageKey() returns with the default key.
 */
#include "model/ZQPackagePassword.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ZQPackageSecrets.h"
#include "tests/engine/ScopedEnvironmentVariable.h"

namespace {

std::string base64Encode(const std::vector<unsigned char>& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Missing bytes of the last group count as zero here and show up as '=' below: the two
        // bytes "AB" make 0x414200 and give "QUI=".
        const unsigned group = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// A 64-byte key that decodes, through the password table, to the given password bytes.
std::string keyFor(const std::vector<unsigned char>& password) {
    std::vector<unsigned char> key(password.size());
    for (std::size_t i = 0; i < password.size(); ++i) {
        // XOR undoes itself, so applying the same table byte again gives the password back. The
        // table repeats every eight bytes: byte 9 uses entry 1.
        key[i] = password[i] ^ zq::secrets::kPasswordTable[i % 8];
    }
    return base64Encode(key);
}

// The package key from the environment, for the object's life.
class ScopedPackageKey : public zqtest::ScopedEnvironmentVariable {
public:
    explicit ScopedPackageKey(const char* value) : ScopedEnvironmentVariable("ZQ_PACKAGE_KEY", value) {}
};

}  // namespace

TEST(ZQPackagePassword, DefaultKeyGivesSixtyFourPrintableCharacters) {
    ScopedPackageKey unset(nullptr);
    const std::string key = packageKey();
    EXPECT_EQ(key, zq::secrets::kDefaultPackageKey);
    // 64 bytes make 21 whole groups of three and one byte over, so 22 groups of four characters.
    ASSERT_EQ(key.size(), 88u);
    const std::string password = packagePassword(key);
    ASSERT_EQ(password.size(), 64u);
    for (const char c : password) {
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << static_cast<int>(c);
    }
}

TEST(ZQPackagePassword, DerivationTable) {
    const std::vector<unsigned char> letters(64, 'A');
    std::vector<unsigned char> zeroAtFive = letters;
    zeroAtFive[5] = 0;
    std::vector<unsigned char> binary(64);
    for (std::size_t i = 0; i < binary.size(); ++i) {
        // The values run from 0x80 to 0xBF, with no zero among them that would end the password
        // early.
        binary[i] = static_cast<unsigned char>(0x80 + i);
    }
    struct Case {
        const char* what;
        std::string key;
        std::string password;
    };
    const Case cases[] = {
        {"each byte XORed with the table", keyFor(letters), std::string(64, 'A')},
        {"the password ends at the first zero byte", keyFor(zeroAtFive), "AAAAA"},
        {"bytes above 127 pass through", keyFor(binary), std::string(binary.begin(), binary.end())},
        {"a zero first byte gives no password", keyFor({0, 'A', 'B'}), ""},
        {"a character outside Base64 makes the key invalid", "QUJD*EVG", ""},
        {"the empty key", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packagePassword(c.key), c.password) << c.what;
    }
}

TEST(ZQPackagePassword, EnvironmentReplacesTheKey) {
    const std::string other = keyFor(std::vector<unsigned char>(64, 'z'));
    {
        ScopedPackageKey set(other.c_str());
        EXPECT_EQ(packageKey(), other);
        EXPECT_EQ(packagePassword(packageKey()), std::string(64, 'z'));
    }
    // A variable that is set but empty counts as no key, so the default applies.
    ScopedPackageKey empty("");
    EXPECT_EQ(packageKey(), zq::secrets::kDefaultPackageKey);
}
