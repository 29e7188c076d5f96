#pragma once

// The call recorder shared by the recording stand-ins and the run-time test libraries.
// Each call appends one line "op(a1, a2, ...)"; tests read the lines back, give operations
// canned results and make the next call of an operation fail.

#include "tqarray/fwd.h"

#include <jni.h>

#include <charconv>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#define TQSTUB_API __attribute__((visibility("default")))

namespace tqstub {

namespace detail {

// A stable token "#k" per object: the same Java object (compared with IsSameObject) or the
// same address always gives the same token; a null one gives "null".
TQSTUB_API std::string objectToken(jobject object);
TQSTUB_API std::string pointerToken(const void* pointer);
// Wide characters up to U+007F as they are, others as a backslash, "u" and four hex digits.
TQSTUB_API void appendWide(std::string& out, const std::wstring& text);
// Appends the line, then throws when a failure is armed for op.
TQSTUB_API void append(const std::string& op, const std::string& arguments);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<Array<T, N>> : std::true_type {};

inline constexpr std::size_t maxVectorElements = 8;

// A one-dimensional Array as the list of its elements, a two-dimensional one as the list of its rows.
template <typename T, std::size_t N>
auto arrayList(const Array<T, N>& array)
{
    static_assert(N == 1 || N == 2, "no recorder form for arrays of more dimensions");
    if constexpr (N == 1) {
        return std::vector<T>(array.data(), array.data() + array.numel());
    } else {
        std::vector<std::vector<T>> rows(array.dims()[0]);
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < array.dims()[1]; ++j) rows[i].push_back(array(i, j));
        return rows;
    }
}

template <typename T>
void put(std::string& out, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::general, 17).ptr;
        out.append(buffer, end);
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        out += std::to_string(static_cast<unsigned long long>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        out += std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        out += '"';
        out += std::string(value);
        out += '"';
    } else if constexpr (std::is_convertible_v<const T&, std::wstring>) {
        out += '"';
        appendWide(out, std::wstring(value));
        out += '"';
    } else if constexpr (std::is_convertible_v<const T&, jobject>) {
        out += objectToken(value);
    } else if constexpr (std::is_pointer_v<T>) {
        out += pointerToken(static_cast<const void*>(value));
    } else if constexpr (IsSharedPtr<T>::value) {
        out += pointerToken(static_cast<const void*>(value.get()));
    } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
        out += '"';
        for (bool flag : value) out += flag ? '1' : '0';
        out += '"';
    } else if constexpr (IsArray<T>::value) {
        put(out, arrayList(value));
    } else if constexpr (IsVector<T>::value) {
        out += '[' + std::to_string(value.size()) + ':';
        std::size_t shown = 0;
        for (const auto& element : value) {
            if (shown++ == maxVectorElements) break;
            out += ' ';
            put(out, static_cast<const typename T::value_type&>(element));
        }
        out += ']';
    } else {
        static_assert(sizeof(T) == 0, "no recorder form for this argument type");
    }
}

}  // namespace detail

// Appends "op(a1, a2, ...)": ints as they are (unsigned ones as unsigned), doubles with %.17g,
// strings in double quotes (wide ones escaped as appendWide does), vectors as "[n: e0 e1 ...]"
// with at most the first 8 elements (a one-dimensional Array as the vector of its elements, a
// two-dimensional one as the vector of its rows), a vector of flags in double quotes as one "0"
// or "1" per flag, pointers, shared pointers and Java objects as tokens. Throws afterwards when
// a failure is armed for op.
template <typename... Args>
void record(const std::string& op, const Args&... args)
{
    std::string arguments;
    std::size_t index = 0;
    [[maybe_unused]] auto add = [&](const auto& argument) {
        if (index++ > 0) arguments += ", ";
        detail::put(arguments, argument);
    };
    (add(args), ...);
    detail::append(op, arguments);
}

// The recorded lines in order.
TQSTUB_API std::vector<std::string> calls();
// Empties the log and drops canned results and the failures armed by failOn; failures armed
// by TQSTUB_FAIL stay until they fire.
TQSTUB_API void clear();
// A canned result of op, as text; each operation documents its default.
TQSTUB_API void setResult(const std::string& op, const std::string& value);
TQSTUB_API std::optional<std::string> result(const std::string& op);
// The next call of op is recorded and then throws: kind "vnbase" a vnbase::Exception with key
// "Stub_failure" and the parameter "Operation" = op, "bad_alloc", "std" a std::runtime_error whose
// text is op, "other" an int. Another kind throws std::invalid_argument here.
// TQSTUB_FAIL="op:kind,op:kind", read at first use, arms the same failures.
TQSTUB_API void failOn(const std::string& op, const std::string& kind);

}  // namespace tqstub
