#include "textscan.h"

#include "tqutil/exception.h"

namespace tqmesh {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool TextScanner::nextLine()
{
    while (!rest_.empty()) {
        const std::size_t end = rest_.find('\n');
        line_ = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        ++lineNumber_;
        skipBlanks();
        if (!line_.empty()) return true;
    }
    line_ = {};
    return false;
}

void TextScanner::requireLine()
{
    if (!nextLine()) fail("Unexpected end of file");
}

void TextScanner::skipBlanks()
{
    while (!line_.empty() && isBlank(line_.front())) line_.remove_prefix(1);
}

std::string_view TextScanner::word()
{
    skipBlanks();
    std::size_t n = 0;
    while (n < line_.size() && !isBlank(line_[n])) ++n;
    const std::string_view found = line_.substr(0, n);
    line_.remove_prefix(n);
    return found;
}

void TextScanner::expect(std::string_view expected)
{
    const std::string_view found = word();
    if (found != expected) fail("\"" + std::string(expected) + "\" expected, found \"" + std::string(found) + "\"");
}

std::string_view TextScanner::restOfLine()
{
    skipBlanks();
    std::string_view text = line_;
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    line_ = {};
    return text;
}

bool TextScanner::lineDone()
{
    skipBlanks();
    return line_.empty();
}

void TextScanner::endLine()
{
    if (!lineDone()) fail("Unexpected \"" + std::string(word()) + "\"");
}

std::size_t TextScanner::countOf(std::string_view text, std::size_t minBytes) const
{
    const auto n = numberOf<unsigned long long>(text);
    if (minBytes > 0 && n > (line_.size() + rest_.size()) / minBytes) fail("Count " + std::to_string(n) + " exceeds the file");
    return static_cast<std::size_t>(n);
}

void TextScanner::fail(const std::string& detail) const
{
    throw vnbase::Exception(source_, __LINE__, "Error_parsing_file", "Line_number", static_cast<int>(lineNumber_), detail);
}

}  // namespace tqmesh
