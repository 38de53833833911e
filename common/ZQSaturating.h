#pragma once

#include <limits>
#include <type_traits>

// Arithmetic on values read from files (stored times, counts): a sum, difference or product
// that would overflow stops at the type's bound instead of wrapping or being undefined.
namespace zq {

template <class T>
T saturatingAdd(T a, T b) {
    static_assert(std::is_integral<T>::value, "integers only");
    T result;
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
T saturatingSub(T a, T b) {
    static_assert(std::is_integral<T>::value, "integers only");
    T result;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
T saturatingMul(T a, T b) {
    static_assert(std::is_integral<T>::value, "integers only");
    T result;
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace zq
