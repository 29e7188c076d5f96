#include "tqutil/xmlparser.h"

#include "tqutil/exception.h"
#include "tqutil/linereading.h"
#include "tqutil/stringutil.h"
#include "xmlreader.h"
#include "xmlrecent.h"
#include "xmlscan.h"
#include "xmltextarena.h"
#include "xmltextpool.h"
#include "xmltree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// The errors of both readers, raised here so that they name this source.

void XMLReader::readHeader(const std::string& version, const std::string& encoding)
{
    std::string line;
    if (!vnGetline(in_, line) || line != xmlHeaderLine(version, encoding))
        throw vnbase::Exception(__FILE__, __LINE__, "XML header error");
}

void XMLReader::throwError(const std::string& type) const
{
    throw vnbase::Exception(__FILE__, __LINE__, "XML_parse_error",
                            vnbase::Exception::Params{{"Type", type},
                                                      {"Line", vnutil::toString(line_)},
                                                      {"Column", vnutil::toString(column_)}});
}

// --- XMLParser ---

// A tag read lately and the names of its attributes then, all of them in the pool.
struct XMLParser::RecentTag {
    XMLText tag;
    std::vector<std::string> names;
};

XMLParser::XMLParser(std::istream& in) : reader_(in) {}

XMLParser::~XMLParser() = default;

XMLTree XMLParser::parse()
{
    reader_.readHeader("1.0", "UTF-8");
    reader_.startBody();
    while (reader_.nextChar().first != '<') {
    }
    XMLElement root;
    readElement(0, root);
    return XMLTree(root, "1.0", "UTF-8");
}

namespace {

// An element whose content is being read, with where its children and text begin in the
// parser's shared stacks.
struct OpenElement {
    OpenElement(std::size_t first, std::size_t begin) : firstChild(first), textBegin(begin) {}

    XMLElement element;
    std::size_t firstChild;
    std::size_t textBegin;
    bool skipLeadingSpace = true;
};

}  // namespace

// Iterative, so the stack does not grow with the document's nesting. What the reader took
// from the stream beyond the element goes back to it. In a large pool the values of children
// and the texts of attributes are interned in batches, whose lookups overlap: a value reaches
// its element where the element is then, in children_ or in its parent's list.
void XMLParser::readElement(int depth, XMLElement& element)
{
    try {
        readElements(depth, element);
    } catch (...) {
        // The elements that waited for values are gone; the texts still enter the pool.
        reader_.pool().flush();
        targets_.clear();
        firstTarget_ = 0;
        children_.clear();
        attributes_.clear();
        throw;
    }
}

// A value waits for its text either in the element at index in children_ (the low bit set)
// or, once that element moved into its parent's list, at the address of its value.
inline void XMLParser::flushTexts()
{
    reader_.pool().flush([this](std::uint32_t target, const XMLText& text) {
        const std::uintptr_t where = targets_[target];
        if (where & 1)
            children_[where >> 1].value_ = text;
        else
            *reinterpret_cast<XMLText*>(where) = text;
    });
    targets_.clear();
    firstTarget_ = 0;
}

// The values waiting in children_[first, end) move with their elements to list.
inline void XMLParser::moveTargets(std::size_t first, const XMLList<XMLElement>& list)
{
    for (std::size_t t = firstTarget_; t < targets_.size(); ++t) {
        const std::uintptr_t where = targets_[t];
        if ((where & 1) && (where >> 1) >= first)
            targets_[t] = reinterpret_cast<std::uintptr_t>(&list[(where >> 1) - first].value_);
    }
    // Those staged before the first of these children already moved.
    while (firstTarget_ < targets_.size() && !(targets_[firstTarget_] & 1)) ++firstTarget_;
}

// The lists have memory of their own: beside the texts they would spread those over more of
// it, and a writer reads a tree's texts more often than its lists.
inline XMLTextArena& XMLParser::arena()
{
    if (!lists_) lists_ = std::make_unique<XMLTextArena>();
    return *lists_;
}

inline void XMLParser::internLater(const std::string& text)
{
    if (reader_.pool().later(text)) flushTexts();
}

void XMLParser::readElements(int depth, XMLElement& element)
{
    XMLElement top;
    if (!readStartTag(top)) {
        flushTexts();
        element = std::move(top);
        reader_.giveBack();
        return;
    }
    std::vector<OpenElement> open;
    std::vector<XMLElement>& children = children_;
    std::string text;
    open.emplace_back(0, 0).element = std::move(top);
    for (;;) {
        readText(text, open.back().skipLeadingSpace);
        if (reader_.peekByte() == '/') {
            OpenElement& closing = open.back();
            const std::size_t textBegin = closing.textBegin;
            const std::string_view value = std::string_view(text).substr(textBegin);
            readEndTag(closing.element);
            if (children.size() > closing.firstChild) {
                closing.element.children_ = XMLList<XMLElement>::take(children, closing.firstChild, &arena());
                if (firstTarget_ < targets_.size()) moveTargets(closing.firstChild, closing.element.children_);
            }
            if (open.size() == 1) {
                closing.element.value_ = reader_.intern(value);
                flushTexts();
                // The document's widest level of children need not stay held.
                std::vector<XMLElement>().swap(children_);
                element = std::move(closing.element);
                reader_.giveBack();
                return;
            }
            children.push_back(std::move(closing.element));
            open.pop_back();
            if (!value.empty()) {
                if (value.size() > XMLTextPool::stagingSize || !reader_.pool().batching()) {
                    children.back().value_ = reader_.intern(value);
                } else {
                    const auto target = static_cast<std::uint32_t>(targets_.size());
                    targets_.push_back(((children.size() - 1) << 1) | 1);
                    if (reader_.pool().later(value, target)) flushTexts();
                }
            }
            text.resize(textBegin);
            continue;
        }
        if (depth + static_cast<int>(open.size()) >= maxDepth) reader_.throwError("Nesting_too_deep");
        // Read where it stays while its content is read; one without content moves to children.
        OpenElement& opened = open.emplace_back(children.size(), text.size());
        if (!readStartTag(opened.element)) {
            children.push_back(std::move(opened.element));
            open.pop_back();
        }
    }
}

inline XMLParser::RecentTag& XMLParser::recentTag(std::string_view name)
{
    const auto [recent, found] =
        xmlrecent::find(recentTags_, lastTag_, oldestTag_, maxRecentTags,
                        [name](const RecentTag& r) { return xmlscan::sameText(r.tag.view(), name); });
    if (!found) {
        recent->tag = reader_.intern(name);
        recent->names.clear();
    }
    return *recent;
}

template <typename... Args>
inline XMLElement::Attribute& XMLParser::newAttribute(XMLList<XMLElement::Attribute>& list, Args&&... args)
{
    static_assert(sizeof(XMLList<XMLElement::Attribute>::Block) + maxPlacedAttributes * sizeof(XMLElement::Attribute) <=
                  XMLTextArena::largestPacked);
    if (list.exists() && list.full()) list.moveTo(attributes_, arena());
    if (list.exists()) return list.emplace(std::forward<Args>(args)...);
    return attributes_.emplace_back(std::forward<Args>(args)...);
}

inline bool XMLParser::readStartTag(XMLElement& element)
{
    std::string_view name;
    XMLReader::Char c;
    if (!reader_.takeTagName(name, c)) {
        name_.clear();
        c = reader_.readRun<xmlscan::space | xmlscan::slash | xmlscan::greaterThan>(name_, true);
        name = name_;
    }
    if (name.empty()) reader_.throwError("Empty_tag");
    RecentTag& recent = recentTag(name);
    element.tag_ = recent.tag;

    if (xmlscan::isSpace(c.first)) c = reader_.nextNonSpace();
    // The attributes are built in a list of as many as the tag had at most so far, while they fit.
    XMLList<XMLElement::Attribute>& list = element.attributes_;
    if (c.first != '/' && c.first != '>' && !recent.names.empty() && recent.names.size() <= maxPlacedAttributes)
        list = XMLList<XMLElement::Attribute>::reserve(recent.names.size(), arena());
    for (std::size_t count = 0; c.first != '/' && c.first != '>'; ++count) {
        XMLElement::Attribute* attribute = nullptr;
        const auto take = [&](std::string_view name, std::string_view value) {
            attribute = &newAttribute(list, std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(value));
        };
        if (!reader_.takeAttribute(c, take)) {
            attribute = &newAttribute(list);
            reader_.readAttributeValue(reader_.readAttributeName(c, attribute->first), attribute->second, c);
        }
        if (count == recent.names.size()) {
            internLater(attribute->first);
            recent.names.push_back(attribute->first);
        } else if (!xmlscan::sameText(recent.names[count], attribute->first)) {
            internLater(attribute->first);
            recent.names[count] = attribute->first;
        }
        internLater(attribute->second);
    }
    if (list.exists())
        list.fit(arena());
    else if (!attributes_.empty())
        list = XMLList<XMLElement::Attribute>::take(attributes_, 0, &arena());
    if (c.first == '/') {
        if (reader_.nextChar().first != '>') reader_.throwError("Bad_attribute");
        return false;
    }
    return true;
}

inline void XMLParser::readText(std::string& text, bool& skipLeadingSpace)
{
    while (skipLeadingSpace) {
        reader_.skipBlanks();
        const XMLReader::Char c = reader_.nextChar();
        if (c.first == '<' && !c.second) return;
        if (xmlscan::isSpace(c.first)) continue;
        skipLeadingSpace = false;
        reader_.readRunFrom<xmlscan::lessThan>(c, text, false);
        return;
    }
    reader_.readRun<xmlscan::lessThan>(text, false);
}

inline void XMLParser::readEndTag(const XMLElement& element)
{
    reader_.nextChar();  // the "/"
    if (reader_.takeEndTag(element.tag_.view())) return;
    name_.clear();
    reader_.readRun<xmlscan::greaterThan>(name_, false);
    if (name_ != element.tag_.view()) reader_.throwError("Start_and_end_tags_do_not_match");
}
