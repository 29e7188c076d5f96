#pragma once

// Reads a text line by line and each line word by word; numbers in the classic form.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace tqmesh {

class TextScanner {
public:
    // Failures are "Error_parsing_file" at source with the line number as parameter.
    TextScanner(std::string_view text, const char* source) : rest_(text), source_(source) {}

    // Moves to the next line that holds a word; false at the end of the text.
    bool nextLine();
    // nextLine, failing at the end of the text.
    void requireLine();
    // The next word of the line; empty when the line has no more.
    std::string_view word();
    // The next word, which must be expected.
    void expect(std::string_view expected);
    // The line after the current word, without surrounding blanks.
    std::string_view restOfLine();
    bool lineDone();
    // The line must hold no more words.
    void endLine();

    template <typename T>
    T number()
    {
        return numberOf<T>(word());
    }
    template <typename T>
    T numberOf(std::string_view text) const
    {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            fail("Number expected, found \"" + std::string(text) + "\"");
        return value;
    }
    // The next word as a count that the rest of the text, at least minBytes a member, can hold.
    std::size_t count(std::size_t minBytes) { return countOf(word(), minBytes); }
    std::size_t countOf(std::string_view text, std::size_t minBytes) const;

    [[noreturn]] void fail(const std::string& detail) const;

private:
    void skipBlanks();

    std::string_view rest_;
    std::string_view line_;
    std::size_t lineNumber_ = 0;
    const char* source_;
};

}  // namespace tqmesh
