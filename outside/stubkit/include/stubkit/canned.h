#pragma once

// Canned results of the recording stand-ins (setResult), read as their libraries' values: numbers
// in decimal, "true" or "false", lists comma-separated (of numbers, or of texts as they stand).
// Text of another form throws std::invalid_argument, so that a mistyped canned result fails the
// test that set it.
#include "stubkit/recorder.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tqstub {

template <typename T>
T parseNumber(std::string_view text, const std::string& op)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("canned result of " + op + " is not a number: " + std::string(text));
    return value;
}

template <typename T>
T cannedNumber(const std::string& op, T fallback)
{
    const auto text = result(op);
    return text ? parseNumber<T>(*text, op) : fallback;
}

inline bool cannedBool(const std::string& op, bool fallback)
{
    const auto text = result(op);
    if (!text) return fallback;
    if (*text != "true" && *text != "false") throw std::invalid_argument("canned result of " + op + " is not a boolean");
    return *text == "true";
}

// One element of a canned list: a number, or for std::string the text as it stands.
template <typename T>
T parseElement(std::string_view text, const std::string& op)
{
    if constexpr (std::is_same_v<T, std::string>)
        return std::string(text);
    else
        return parseNumber<T>(text, op);
}

// A comma-separated list; empty text is an empty list.
template <typename T = int>
std::vector<T> parseList(std::string_view text, const std::string& op)
{
    std::vector<T> values;
    if (text.empty()) return values;
    while (true) {
        const std::size_t comma = text.find(',');
        values.push_back(parseElement<T>(text.substr(0, comma), op));
        if (comma == std::string_view::npos) return values;
        text.remove_prefix(comma + 1);
    }
}

template <typename T = int>
std::vector<T> cannedList(const std::string& op)
{
    const auto text = result(op);
    return text ? parseList<T>(*text, op) : std::vector<T>();
}

// Lists separated by ";"; no text, or empty text, is no list.
template <typename T = int>
std::vector<std::vector<T>> cannedRows(const std::string& op)
{
    std::vector<std::vector<T>> rows;
    const auto text = result(op);
    if (!text || text->empty()) return rows;
    std::string_view rest = *text;
    while (true) {
        const std::size_t semicolon = rest.find(';');
        rows.push_back(parseList<T>(rest.substr(0, semicolon), op));
        if (semicolon == std::string_view::npos) return rows;
        rest.remove_prefix(semicolon + 1);
    }
}

}  // namespace tqstub
