#pragma once
// The C++20 library parts that the game's code uses and emscripten's older libc++ lacks,
// included ahead of every source of the browser build.

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars) && \
    (!defined(KAVORIMENTAS_LIBRARY_HAS_DOUBLE_TO_CHARS) || !defined(KAVORIMENTAS_LIBRARY_HAS_DOUBLE_FROM_CHARS))
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

#if !defined(KAVORIMENTAS_LIBRARY_HAS_DOUBLE_TO_CHARS)
// A double as text: the fewest significant digits that read back as the same double.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[32];
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (!(value == value) || std::strtod(text, nullptr) == value) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, errc{}};
}
#endif

#if !defined(KAVORIMENTAS_LIBRARY_HAS_DOUBLE_FROM_CHARS)
// A double read from text as from_chars reads one: no blanks, no plus sign, no hexadecimal.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const std::string text(first, last);
    const bool plain = !text.empty() && text.find_first_of(" \t\n\v\f\r+xX") == std::string::npos;
    char* end = nullptr;
    const double read = plain ? std::strtod(text.c_str(), &end) : 0;
    if (!plain || end == text.c_str()) return {first, errc::invalid_argument};
    if (read == HUGE_VAL || read == -HUGE_VAL) {
        if (text.find_first_of("iI") == std::string::npos) return {first + (end - text.c_str()), errc::result_out_of_range};
    }
    value = read;
    return {first + (end - text.c_str()), errc{}};
}
#endif

// The same in one format; the fixed format reads digits, a sign and a point only (no exponent).
inline from_chars_result from_chars(const char* first, const char* last, double& value, chars_format format) {
    if (format == chars_format::fixed) {
        const char* stop = first;
        while (stop != last && (std::strchr("0123456789.-", *stop) != nullptr && *stop != '\0')) ++stop;
        return from_chars(first, stop, value);
    }
    return from_chars(first, last, value);
}

}  // namespace std
#endif
