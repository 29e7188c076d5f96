#include "tqutil/xmlparser.h"

#include "tqutil/exception.h"
#include "xmlreader.h"
#include "xmlrecent.h"
#include "xmlscan.h"
#include "xmltextpool.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

IXMLSaxParser::~IXMLSaxParser() = default;

XmlSaxReader::XmlSaxReader(std::istream& in) : reader_(in), pool_(std::make_unique<XMLStreamPool>()) {}

XmlSaxReader::~XmlSaxReader() = default;

// The map of one sequence of attribute names. A tag with the same names in the same order
// reads its values straight into the map's nodes.
struct XmlSaxReader::AttributeSet {
    std::string tag;                   // of the tag read last with these names
    std::vector<std::string> names;    // in document order, repeats included
    std::vector<std::string*> values;  // per name, its value in the map; null for a repeat
    IXMLSaxParser::Attributes map;
};

void XmlSaxReader::parse(IXMLSaxParser& handler)
{
    reader_.readHeader("1.0", "UTF-8");
    reader_.startBody();
    XMLReader::Char c = reader_.nextNonSpace();
    for (;;) {
        if (c.first != '<' || c.second) readText(c, handler);
        readMarkup(handler);
        try {
            c = reader_.nextNonSpace();
        } catch (const vnbase::Exception&) {
            if (!reader_.atEnd()) throw;
            pool_->flush();
            return;
        }
    }
}

inline void XmlSaxReader::readText(XMLReader::Char c, IXMLSaxParser& handler)
{
    text_.clear();
    reader_.readRunFrom<xmlscan::lessThan>(c, text_, false);
    pool_->internLater(text_);
    handler.characters(text_, reader_.line_);
}

inline void XmlSaxReader::readMarkup(IXMLSaxParser& handler)
{
    XMLReader::Char c = reader_.nextChar();
    if (c.first == '!') {
        skipComment();
        return;
    }
    const bool endTag = c.first == '/';
    if (endTag) c = reader_.nextChar();
    // The name in the block is copied only when it differs from the one before: an end tag mostly
    // repeats it.
    std::string_view name;
    if (reader_.takeTagName(c, name, c)) {
        if (!xmlscan::sameText(name, name_)) name_.assign(name);
    } else {
        name_.clear();
        if (!xmlscan::endsName(c.first))
            c = reader_.readRunFrom<xmlscan::space | xmlscan::slash | xmlscan::greaterThan>(c, name_, true);
    }
    // The pool holds the tag names given to it lately already: an end tag mostly repeats the one before.
    const auto [given, found] = xmlrecent::find(givenNames_, lastGiven_, oldestGiven_, maxGivenNames,
                                                [this](const std::string& n) { return xmlscan::sameText(n, name_); });
    if (!found) {
        pool_->internLater(name_);
        *given = name_;
    }
    if (xmlscan::isSpace(c.first)) c = reader_.nextNonSpace();
    const IXMLSaxParser::Attributes& attributes = readAttributes(c);

    const int line = reader_.line_;
    if (c.first == '/') {
        handler.emptyElement(name_, attributes, line);
        if (reader_.nextChar().first != '>') reader_.throwError("Syntax error");
    } else if (endTag) {
        handler.endElement(name_, line);
    } else {
        handler.startElement(name_, attributes, line);
    }
}

inline const IXMLSaxParser::Attributes& XmlSaxReader::readAttributes(XMLReader::Char& c)
{
    if (c.first == '/' || c.first == '>') return none_;
    // The names most likely those of the map this tag used last.
    AttributeSet* guess = nullptr;
    for (const std::unique_ptr<AttributeSet>& set : sets_) {
        if (xmlscan::sameText(set->tag, name_)) {
            guess = set.get();
            break;
        }
    }
    std::size_t count = 0;
    bool matches = guess != nullptr;
    const auto add = [&](std::string_view name, std::string_view value) {
        if (matches && !(count < guess->names.size() && xmlscan::sameText(guess->names[count], name))) {
            matches = false;
            keepFrom(*guess, count);
        }
        if (matches) {
            // A value that the map holds already is in the pool.
            std::string* const held = guess->values[count];
            if (held && xmlscan::sameText(*held, value)) {
                ++count;
                return;
            }
            if (held) held->assign(value);
        } else {
            // The names of a map are in the pool already.
            pool_->internLater(name);
            keep(count, name, value);
        }
        pool_->internLater(value);
        ++count;
    };
    while (c.first != '/' && c.first != '>') {
        if (reader_.takeAttribute(c, add)) continue;
        reader_.readAttributeValue(reader_.readAttributeName(c, attributeName_), attributeValue_, c);
        add(attributeName_, attributeValue_);
    }
    if (matches && count == guess->names.size()) return guess->map;
    if (count == 0) return none_;
    if (matches) keepFrom(*guess, count);
    return install(count).map;
}

// The first count names and values of set, as read_ holds those of a tag that matches no map.
void XmlSaxReader::keepFrom(const AttributeSet& set, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) keep(i, set.names[i], set.values[i] ? *set.values[i] : std::string());
}

inline void XmlSaxReader::keep(std::size_t index, std::string_view name, std::string_view value)
{
    if (read_.size() <= index) read_.resize(index + 1);
    read_[index].first = name;
    read_[index].second = value;
}

// The map of the first count names and values in read_, the first of equal names winning: a
// map of the same names if there is one, else a new one in place of the oldest.
XmlSaxReader::AttributeSet& XmlSaxReader::install(std::size_t count)
{
    const auto sameNames = [&](const AttributeSet& set) {
        if (set.names.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i)
            if (set.names[i] != read_[i].first) return false;
        return true;
    };
    AttributeSet* set = nullptr;
    for (const std::unique_ptr<AttributeSet>& s : sets_) {
        if (sameNames(*s)) {
            set = s.get();
            break;
        }
    }
    if (set) {
        for (std::size_t i = 0; i < count; ++i)
            if (set->values[i]) *set->values[i] = read_[i].second;
    } else {
        if (sets_.size() < maxAttributeSets) {
            sets_.push_back(std::make_unique<AttributeSet>());
            set = sets_.back().get();
        } else {
            set = sets_[oldestSet_].get();
            oldestSet_ = (oldestSet_ + 1) % maxAttributeSets;
        }
        IXMLSaxParser::Attributes& map = set->map;
        while (!map.empty()) spareNodes_.push_back(map.extract(map.begin()));
        set->names.resize(count);
        set->values.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            set->names[i] = read_[i].first;
            if (spareNodes_.empty()) {
                const auto inserted = map.emplace(read_[i].first, read_[i].second);
                set->values[i] = inserted.second ? &inserted.first->second : nullptr;
                continue;
            }
            IXMLSaxParser::Attributes::node_type node = std::move(spareNodes_.back());
            spareNodes_.pop_back();
            node.key() = read_[i].first;
            node.mapped() = read_[i].second;
            auto inserted = map.insert(std::move(node));
            set->values[i] = inserted.inserted ? &inserted.position->second : nullptr;
            if (!inserted.inserted) spareNodes_.push_back(std::move(inserted.node));
        }
    }
    set->tag = name_;
    return *set;
}

inline void XmlSaxReader::skipComment()
{
    const char first = reader_.nextChar().first;
    const char second = reader_.nextChar().first;
    if (first != '-' || second != '-') reader_.throwError("Syntax error");
    // The opening dashes count, so "<!-->" is a whole comment.
    char beforeLast = '-';
    char last = '-';
    for (char c = reader_.nextChar().first; c != '>' || beforeLast != '-' || last != '-';) {
        beforeLast = last;
        last = c;
        c = reader_.nextChar().first;
    }
}
