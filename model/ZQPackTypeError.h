#pragma once

#include <typeinfo>

// The error raised when a packed value has a type its reader does not accept (a string
// where a number belongs, a negative "id", a map with text keys). Named as the packed-data
// library's C++ binding names it, since game code and tests catch it under that name.
namespace msgpack {

class type_error : public std::bad_cast {
public:
    const char* what() const noexcept override { return "msgpack::type_error"; }
};

}  // namespace msgpack
