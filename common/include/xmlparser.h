#pragma once

#include "tqutil_export.h"
#include "vnstringpool.h"

#include <cstddef>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One element of a document. Copies share the attribute and child lists once they exist,
// so adding a built subtree as a child copies only its tag and value.
class TQUTIL_API XMLElement {
public:
    using Attribute = std::pair<std::string, std::string>;

    XMLElement();

    void setTag(const std::string& tag);
    std::string getTag() const;
    void setValue(const std::string& value);
    std::string getValue() const;

    // Appends in insertion order; names may repeat.
    void addAttribute(const std::string& name, const std::string& value);
    int getNAttributes() const;
    // index in [0, getNAttributes()).
    const Attribute& getAttribute(int index) const;

    void addChild(const XMLElement& child);
    int getNChildren() const;
    // index in [0, getNChildren()).
    const XMLElement& getChild(int index) const;

    // One line per childless element, two more blanks of indent per level; the value is
    // trimmed and escaped, the tag written as it is.
    void write(std::ostream& os, const std::string& indent) const;

private:
    std::string tag_;
    std::string value_;
    std::shared_ptr<std::vector<Attribute>> attributes_;
    std::shared_ptr<std::vector<XMLElement>> children_;
};

TQUTIL_API std::ostream& operator<<(std::ostream& os, const XMLElement& element);

// A document: its header's version and encoding and the root element.
class TQUTIL_API XMLTree {
public:
    XMLTree(const XMLElement& root, const std::string& version, const std::string& encoding);

    const XMLElement& getRoot() const;
    // The header line, the root and an empty line.
    std::ostream& write(std::ostream& os) const;

private:
    XMLElement root_;
    std::string version_;
    std::string encoding_;
};

TQUTIL_API std::ostream& operator<<(std::ostream& os, const XMLTree& tree);

// Character reader shared by the tree and streaming readers: resolves references, counts
// lines and columns and interns every text it hands out. Errors throw "XML_parse_error"
// with the parameters Type, Line and Column.
class TQUTIL_API XMLReader {
public:
    using Char = std::pair<char, bool>;  // the character, and whether a reference produced it

    explicit XMLReader(std::istream& in);

    // Throws "XML header error" unless the first line is exactly the declaration of this
    // version and encoding.
    void readHeader(const std::string& version, const std::string& encoding);
    // The body starts on line 2, column 1.
    void startBody();

    // The next character; a numeric character reference yields the UTF-8 bytes of its code
    // point one per call. Throws "Read_error" at the end of the stream.
    Char readChar();
    Char readIgnoreSpace();
    // Reads name = 'value' or "value" starting at current, which then holds the next
    // character that is not white space. The value is left in buffer(depth).
    std::string readAttribute(int depth, Char& current);
    // Appends c and the characters after it to text up to white space, "/" or ">"; returns
    // that character.
    Char readTagName(std::vector<char>& text, Char c);

    // The character buffer of a nesting depth, created on first use.
    std::vector<char>& buffer(int depth);
    int peek();
    bool atEnd() const;
    int getLine() const;

    std::string toString(const std::vector<char>& text);
    [[noreturn]] void throwError(const std::string& type) const;

    // Longest reference name between "&" and ";".
    static constexpr std::size_t maxReferenceName = 32;

private:
    // One byte of the stream, as it stands.
    char readByte();
    Char resolveReference();
    Char deliver(char c, bool fromReference);

    std::istream& in_;
    VnStringPool pool_;
    int line_ = 1;
    int column_ = 1;
    char previous_ = ' ';
    std::vector<std::vector<char>> buffers_;
    // UTF-8 bytes of a resolved reference still to be returned.
    char pending_[4] = {};
    int pendingBegin_ = 0;
    int pendingEnd_ = 0;
};

// Reads one document into a tree: the header line, then one root element.
class TQUTIL_API XMLParser {
public:
    explicit XMLParser(std::istream& in);

    // Deepest nesting of elements read, the root at depth 0; a deeper element fails with
    // "Nesting_too_deep".
    static constexpr int maxDepth = 1000;

    XMLTree parse();
    // Reads the element whose "<" has been consumed.
    void readElement(int depth, XMLElement& element);

private:
    void readContent(int depth, XMLElement& element);
    void readEndTag(int depth, const std::string& tag);

    XMLReader reader_;
};

// Receives the events of XmlSaxReader::parse. The strings and the attribute map belong to the
// reader and are valid during the call only; line is that of the character ending the piece.
class TQUTIL_API IXMLSaxParser {
public:
    using Attributes = std::map<std::string, std::string>;

    // The events come first, in this order: handlers are built by other libraries.
    virtual void startElement(const std::string& name, const Attributes& attributes, int line) = 0;
    virtual void endElement(const std::string& name, int line) = 0;
    virtual void characters(const std::string& text, int line) = 0;
    virtual void emptyElement(const std::string& name, const Attributes& attributes, int line) = 0;
    virtual ~IXMLSaxParser();
};

// Streams a document's tags, texts and comments to a handler without building a tree;
// nesting is not checked. Parsing ends at the end of the stream after a tag or comment.
class TQUTIL_API XmlSaxReader {
public:
    explicit XmlSaxReader(std::istream& in);
    ~XmlSaxReader();

    void parse(IXMLSaxParser& handler);

private:
    void readText(XMLReader::Char c, IXMLSaxParser& handler);
    void readMarkup(IXMLSaxParser& handler, IXMLSaxParser::Attributes& attributes);
    void skipComment();

    XMLReader reader_;
};
