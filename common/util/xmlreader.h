/*
 * Reads characters, names and attributes from a block of the stream while keeping line_, column_
 * and previous_ in step. Bytes left over from a resolved reference wait in pending_ and come
 * before the block. The take functions handle input that lies whole and plain in the block; when
 * they return false they have consumed nothing, so the caller can repeat the work with the slower
 * run readers, which cope with references, line ends and refills. A refill overwrites the block,
 * so views into it must be used before reading on.
 */
#pragma once

#include "tqutil/xmlparser.h"
#include "xmlscan.h"
#include "xmltextpool.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// XMLReader's members that the readers' character loops inline.

[[gnu::noinline]] inline void XMLReader::refill()
{
    // The end of input becomes an exception here, so loops built on readByte need no end test of
    // their own.
    if (!fill()) throwError("Read_error");
}

[[gnu::always_inline]] inline char XMLReader::readByte()
{
    if (next_ == end_) refill();
    return *next_++;
}

[[gnu::always_inline]] inline XMLReader::Char XMLReader::deliver(char c, bool fromReference)
{
    if (c == '\r' || (c == '\n' && previous_ != '\r')) {
        ++line_;
        column_ = 1;
    } else if (c == '\n') {
        column_ = 1;
    } else {
        ++column_;
    }
    previous_ = c;
    return {c, fromReference};
}

[[gnu::always_inline]] inline XMLReader::Char XMLReader::nextChar()
{
    // A reference to a character of several UTF-8 bytes returns its first byte from
    // resolveReference and the others from here, each marked as coming from a reference so that it
    // can be told from markup.
    if (pendingBegin_ < pendingEnd_) return deliver(pending_[pendingBegin_++], true);
    const char c = readByte();
    if (c == '&') return resolveReference();
    return deliver(c, false);
}

// Appends to text without clearing it and returns the stop, which is not appended. With
// referencesStop false, a stop character from a reference is text: &quot; does not end a value in
// double quotes.
template <unsigned char stops>
inline XMLReader::Char XMLReader::readRun(std::string& text, bool referencesStop)
{
    for (;;) {
        if (pendingBegin_ == pendingEnd_) {
            // A run of characters that neither stop nor need readChar, taken at once.
            const char* run = xmlscan::scanRun<stops>(next_, end_);
            if (run > next_) {
                text.append(next_, static_cast<std::size_t>(run - next_));
                column_ += static_cast<int>(run - next_);
                previous_ = run[-1];
                next_ = run;
            }
            // A stop that is neither a line end nor a reference is taken here.
            if (run < end_ && !(xmlscan::classOf(*run) & xmlscan::special)) {
                const char c = *next_++;
                ++column_;
                previous_ = c;
                return {c, false};
            }
        }
        // Reached for pending bytes, line ends, references and an exhausted block; nextChar
        // refills the block, and the loop then resumes the scan.
        const Char c = nextChar();
        if ((xmlscan::classOf(c.first) & stops) && (referencesStop || !c.second)) return c;
        text += c.first;
    }
}

// At the start of a block there is no earlier byte to look at, and with bytes pending the last
// character came from a reference.
[[gnu::always_inline]] inline bool XMLReader::readLast(char c) const
{
    return pendingBegin_ == pendingEnd_ && next_ > block_.data() && next_[-1] == c;
}

// first must be the character read last. If it is itself a stop it is added as text rather than
// ending the run: an attribute name may thus begin with '='.
template <unsigned char stops>
inline XMLReader::Char XMLReader::readRunFrom(Char first, std::string& text, bool referencesStop)
{
    // A plain character of the block is read again as the run's first.
    if (!first.second && pendingBegin_ == pendingEnd_ &&
        !(xmlscan::classOf(first.first) & (stops | xmlscan::special))) {
        // Undoes exactly what reading one ordinary character did. A line end could not be undone
        // this way, as it resets column_.
        --next_;
        --column_;
    } else {
        text.push_back(first.first);
    }
    return readRun<stops>(text, referencesStop);
}

// Stays within the block and leaves line ends alone, since those must also change line_.
[[gnu::always_inline]] inline void XMLReader::skipBlanks()
{
    if (pendingBegin_ < pendingEnd_) return;
    const char* run = next_;
    while (run < end_ && (*run == ' ' || *run == '\t')) ++run;
    if (run > next_) {
        column_ += static_cast<int>(run - next_);
        previous_ = run[-1];
        next_ = run;
    }
}

[[gnu::always_inline]] inline bool XMLReader::takeTagName(std::string_view& name, Char& stop)
{
    if (pendingBegin_ != pendingEnd_) return false;
    const char* const end = xmlscan::scanRun<xmlscan::space | xmlscan::slash | xmlscan::greaterThan>(next_, end_);
    // At the end of the block the name may go on in the next one; a line end or a reference needs
    // nextChar.
    if (end == end_ || (xmlscan::classOf(*end) & xmlscan::special)) return false;
    name = std::string_view(next_, static_cast<std::size_t>(end - next_));
    // Counts the stop as well: for "p a", the name is "p" and column_ grows by 2. An empty name
    // also succeeds, so the caller must check for it.
    column_ += static_cast<int>(end + 1 - next_);
    previous_ = *end;
    next_ = end + 1;
    stop = {*end, false};
    return true;
}

inline bool XMLReader::takeTagName(Char first, std::string_view& name, Char& stop)
{
    if (first.second || pendingBegin_ != pendingEnd_ ||
        (xmlscan::classOf(first.first) & (xmlscan::space | xmlscan::slash | xmlscan::greaterThan | xmlscan::special)))
        return false;
    // Steps back so that the scan covers first too; both counters are restored if the name cannot
    // be taken whole.
    --next_;
    --column_;
    if (takeTagName(name, stop)) return true;
    ++next_;
    ++column_;
    return false;
}

inline bool XMLReader::takeEndTag(std::string_view tag)
{
    // The tag and its '>' must both be in the block: "item" needs 5 bytes.
    if (pendingBegin_ != pendingEnd_ || static_cast<std::size_t>(end_ - next_) <= tag.size()) return false;
    const char* const close = next_ + tag.size();
    // The scan must reach close without an earlier halt. A tag name obtained through references
    // may hold '>' or '&', which as raw bytes here would mean something else.
    if (*close != '>' || !xmlscan::sameText(std::string_view(next_, tag.size()), tag) ||
        xmlscan::scanRun<xmlscan::greaterThan>(next_, end_) != close)
        return false;
    column_ += static_cast<int>(tag.size() + 1);
    previous_ = '>';
    next_ = close + 1;
    return true;
}

inline XMLReader::Char XMLReader::nextNonSpace()
{
    for (;;) {
        skipBlanks();
        // A plain character or a line feed next in the block is taken here.
        if (pendingBegin_ == pendingEnd_ && next_ < end_) {
            const char c = *next_;
            if (!(xmlscan::classOf(c) & (xmlscan::space | xmlscan::special))) {
                ++next_;
                ++column_;
                previous_ = c;
                return {c, false};
            }
            // Matches deliver for a lone line feed; one that follows '\r' goes through nextChar,
            // which does not count it again.
            if (c == '\n' && previous_ != '\r') {
                ++next_;
                ++line_;
                column_ = 1;
                previous_ = c;
                continue;
            }
        }
        const Char c = nextChar();
        // Space from a reference is skipped as well, but other characters keep their mark for the
        // caller to check.
        if (!xmlscan::isSpace(c.first)) return c;
    }
}

inline char XMLReader::readAttributeName(Char& current, std::string& name)
{
    name.clear();
    current = readRunFrom<xmlscan::equals | xmlscan::space>(current, name, true);
    if (xmlscan::isSpace(current.first)) current = nextNonSpace();
    if (current.first != '=') throwError("Bad_attribute");

    const Char quote = nextNonSpace();
    // The quote must stand literally in the input; one written as a reference is refused.
    if (quote.second || (quote.first != '"' && quote.first != '\'')) throwError("Bad_attribute");
    return quote.first;
}

inline void XMLReader::readAttributeValue(char quote, std::string& value, Char& current)
{
    value.clear();
    if (quote == '"')
        readRun<xmlscan::doubleQuote>(value, false);
    else
        readRun<xmlscan::apostrophe>(value, false);
    // Leaves current at the '/', '>' or first character of the next attribute, which is where the
    // caller's loop goes on.
    current = nextNonSpace();
}

template <unsigned char quoteClass>
inline const char* XMLReader::closingQuote(const char* value) const
{
    const char* const close = xmlscan::scanRun<quoteClass>(value, end_);
    // Null when the block ends or a line end or reference comes before the quote, which sends the
    // attribute to the slower path.
    return close < end_ && (xmlscan::classOf(*close) & quoteClass) ? close : nullptr;
}

template <typename Take>
inline bool XMLReader::takeAttribute(Char& current, Take&& take)
{
    if (current.second || pendingBegin_ != pendingEnd_ ||
        (xmlscan::classOf(current.first) & (xmlscan::equals | xmlscan::space | xmlscan::special)))
        return false;
    // current was the last byte taken, so the name starts one before next_.
    const char* const name = next_ - 1;
    const char* const equalsSign = xmlscan::scanRun<xmlscan::equals | xmlscan::space>(next_, end_);
    // The quote after '=' must be in the block too, as it is read next.
    if (equalsSign + 1 >= end_ || *equalsSign != '=') return false;
    const char quote = equalsSign[1];
    const char* const value = equalsSign + 2;
    const char* const close = quote == '"'    ? closingQuote<xmlscan::doubleQuote>(value)
                              : quote == '\'' ? closingQuote<xmlscan::apostrophe>(value)
                                              : nullptr;
    if (!close) return false;
    // Must run before nextNonSpace, which may refill the block under both views.
    take(std::string_view(name, static_cast<std::size_t>(equalsSign - name)),
         std::string_view(value, static_cast<std::size_t>(close - value)));
    // current is already counted: for a="xy", next_ is at the '=' and column_ grows by 5.
    column_ += static_cast<int>(close + 1 - next_);
    previous_ = quote;
    next_ = close + 1;
    current = nextNonSpace();
    return true;
}

// Reports the end of input instead of throwing. The cast keeps bytes above 127 from being mistaken
// for that result. Pending bytes are not considered.
[[gnu::always_inline]] inline int XMLReader::peekByte()
{
    if (next_ == end_ && !fill()) return std::char_traits<char>::eof();
    return static_cast<unsigned char>(*next_);
}

// Created on first use, so a reader that interns nothing holds no pool.
[[gnu::always_inline]] inline XMLTextPool& XMLReader::pool()
{
    if (!pool_) pool_ = std::make_unique<XMLTextPool>();
    return *pool_;
}

inline const XMLText& XMLReader::intern(std::string_view text) { return pool().intern(text); }
