// The number, truth-value and text parsers, tokenizing, escaping and line reading.
#include "fuzztarget.h"
#include "tqutil/linereading.h"
#include "tqutil/stringutil.h"

#include <sstream>
#include <string>
#include <vector>

TQ_FUZZ_TARGET(string_parsers)
{
    const std::string text = tqfuzz::text(data, size);
    bool truth = false;
    int integer = 0;
    double real = 0;
    vnutil::isBool(text, truth);
    vnutil::isInt(text, integer);
    vnutil::isDouble(text, real);
    char* end = nullptr;
    vnutil::strtod_clocale(text.c_str(), &end);
    // The end pointer must lie between the first character and the terminator, both included. The
    // parser sees only what precedes the first zero byte, while the upper bound counts the whole
    // text.
    if (end < text.c_str() || end > text.c_str() + text.size()) tqfuzz::broken("strtod end outside the text");
    tqfuzz::refusing([&] { vnutil::parseBool(text); });
    tqfuzz::refusing([&] { vnutil::parseInt(text); });
    tqfuzz::refusing([&] { vnutil::parseHexInt(text); });
    tqfuzz::refusing([&] { vnutil::parseDouble(text); });
    tqfuzz::refusing([&] { vnutil::toWString(text); });
    vnutil::trim(text);
    vnutil::trim(std::wstring(text.begin(), text.end()));
    vnutil::xmlEscape(text);
    std::vector<std::string> tokens;
    vnutil::tokenize(text, tokens, text.substr(0, 2));
    std::string replaced = text;
    // Empty text is skipped because the pattern, its first byte, would be empty too. The
    // replacement is the second half and may contain the pattern: for "aba" the pattern is "a" and
    // the replacement "ba".
    if (!text.empty()) vnutil::replaceString(replaced, text.substr(0, 1), text.substr(text.size() / 2));

    std::istringstream lines(text);
    std::string line;
    while (vnGetline(lines, line)) {
    }
    std::istringstream blocks(text);
    ReadBuffer buffer(16);
    int length = 0;
    unsigned long offset = 0;
    // The cap on calls, tied to the input size, ends the loop even if the reader never reports the
    // end.
    for (std::size_t calls = 0; !buffer.vnGetLine(blocks, line, length, offset) && calls <= size; ++calls) {
    }
    if (offset > size) tqfuzz::broken("line reader consumed more than the input");
    return 0;
}
