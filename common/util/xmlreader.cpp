#include "tqutil/xmlparser.h"

#include "tqutil/stringutil.h"
#include "tqutil/utfconvert.h"
#include "xmlreader.h"

#include <algorithm>
#include <ios>
#include <locale>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

char predefinedEntity(const std::string& name)
{
    if (name == "amp") return '&';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "apos") return '\'';
    if (name == "quot") return '"';
    return 0;
}

// The number of UTF-8 bytes of the code point written to out; 0 when it is no Unicode scalar value.
int utf8Bytes(int codePoint, char (&out)[4])
{
    if (codePoint < 0) return 0;
    const unsigned long source[1] = {static_cast<unsigned long>(codePoint)};
    const unsigned long* from = source;
    auto* const begin = reinterpret_cast<unsigned char*>(out);
    unsigned char* to = begin;
    if (convertUtf32ToUtf8(&from, source + 1, &to, begin + sizeof out, UTF_STRICT) != UTF_OK) return 0;
    return static_cast<int>(to - begin);
}

}  // namespace

XMLReader::XMLReader(std::istream& in) : in_(in) {}

XMLReader::~XMLReader() = default;

void XMLReader::startBody()
{
    line_ = 2;
    column_ = 1;
    previous_ = ' ';
}

bool XMLReader::fill()
{
    // As an unformatted get: nothing more once the stream is not good.
    if (!in_.good()) {
        in_.setstate(std::ios_base::failbit);
        return false;
    }
    std::streambuf* source = in_.rdbuf();
    if (source->sgetc() == std::char_traits<char>::eof()) {
        in_.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        return false;
    }
    // Only what the stream has buffered, so that giveBack can put it back.
    const std::streamsize available = std::max<std::streamsize>(source->in_avail(), 1);
    block_.resize(xmlscan::blockSize + xmlscan::blockPadding);
    const std::streamsize taken = source->sgetn(block_.data(), std::min<std::streamsize>(available, xmlscan::blockSize));
    next_ = block_.data();
    end_ = next_ + std::max<std::streamsize>(taken, 0);
    return next_ < end_;
}

void XMLReader::giveBack()
{
    std::streambuf* source = in_.rdbuf();
    while (end_ > next_) {
        if (source->sputbackc(*--end_) == std::char_traits<char>::eof()) {
            in_.setstate(std::ios_base::badbit);
            break;
        }
    }
    next_ = end_ = nullptr;
}

XMLReader::Char XMLReader::readChar() { return nextChar(); }

XMLReader::Char XMLReader::resolveReference()
{
    // The name is read as it stands: a reference inside a reference name is refused.
    std::string name;
    for (char c = deliver(readByte(), false).first; c != ';'; c = deliver(readByte(), false).first) {
        if (c == '&' || name.size() == maxReferenceName) throwError("Bad_entity_reference");
        name += c;
    }
    if (const char c = predefinedEntity(name)) return deliver(c, true);
    if (name.size() < 2 || name[0] != '#') throwError("Bad_entity_reference");

    const bool hex = name[1] == 'x';
    std::istringstream digits(name.substr(hex ? 2 : 1));
    digits.imbue(std::locale::classic());
    int value = 0;
    if (hex) {
        std::string token;
        if (!(digits >> token)) throwError("Bad_entity_reference");
        value = vnutil::parseHexInt(token);
    } else if (!(digits >> value)) {
        throwError("Bad_entity_reference");
    }

    pendingEnd_ = utf8Bytes(value, pending_);
    if (pendingEnd_ == 0) throwError("Bad_entity_reference");
    pendingBegin_ = 1;
    return deliver(pending_[0], true);
}

XMLReader::Char XMLReader::readIgnoreSpace() { return nextNonSpace(); }

XMLReader::Char XMLReader::readTagName(std::vector<char>& text, Char c)
{
    for (; !xmlscan::endsName(c.first); c = readChar()) text.push_back(c.first);
    return c;
}

inline void XMLReader::readAttribute(Char& current, std::string& name, std::string& value)
{
    if (takeAttribute(current, [&](std::string_view n, std::string_view v) {
            name.assign(n);
            value.assign(v);
        }))
        return;
    readAttributeValue(readAttributeName(current, name), value, current);
}

std::string XMLReader::readAttribute(int depth, Char& current)
{
    // The readers re-read the character read last from the block; a caller's other character
    // goes in as one from a reference, which starts a name alike but is never read again.
    if (!current.second && !readLast(current.first)) current.second = true;
    std::string name;
    std::string value;
    readAttribute(current, name, value);
    std::vector<char>& text = buffer(depth);
    text.assign(value.begin(), value.end());
    return std::string(intern(name).view());
}

std::vector<char>& XMLReader::buffer(int depth)
{
    const auto index = static_cast<std::size_t>(depth);
    if (buffers_.size() <= index) buffers_.resize(index + 1);
    return buffers_[index];
}

int XMLReader::peek() { return peekByte(); }

bool XMLReader::atEnd() const { return in_.eof(); }

int XMLReader::getLine() const { return line_; }

std::string XMLReader::toString(const std::vector<char>& text)
{
    return std::string(intern(std::string_view(text.data(), text.size())).view());
}
