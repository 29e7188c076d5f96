#include "xmlparser.h"

#include "exception.h"
#include "linereading.h"
#include "stringutil.h"
#include "utfconvert.h"

#include <locale>
#include <sstream>
#include <string_view>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool endsName(char c) { return isSpace(c) || c == '/' || c == '>'; }

std::string headerLine(const std::string& version, const std::string& encoding)
{
    return "<?xml version=\"" + version + "\" encoding=\"" + encoding + "\"?>";
}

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

// --- XMLElement ---

XMLElement::XMLElement() = default;

void XMLElement::setTag(const std::string& tag) { tag_ = tag; }
std::string XMLElement::getTag() const { return tag_; }
void XMLElement::setValue(const std::string& value) { value_ = value; }
std::string XMLElement::getValue() const { return value_; }

void XMLElement::addAttribute(const std::string& name, const std::string& value)
{
    if (!attributes_) attributes_ = std::make_shared<std::vector<Attribute>>();
    attributes_->emplace_back(name, value);
}

int XMLElement::getNAttributes() const { return attributes_ ? static_cast<int>(attributes_->size()) : 0; }

const XMLElement::Attribute& XMLElement::getAttribute(int index) const
{
    return (*attributes_)[static_cast<std::size_t>(index)];
}

void XMLElement::addChild(const XMLElement& child)
{
    if (!children_) children_ = std::make_shared<std::vector<XMLElement>>();
    children_->push_back(child);
}

int XMLElement::getNChildren() const { return children_ ? static_cast<int>(children_->size()) : 0; }

const XMLElement& XMLElement::getChild(int index) const { return (*children_)[static_cast<std::size_t>(index)]; }

void XMLElement::write(std::ostream& os, const std::string& indent) const
{
    os << indent << '<' << tag_;
    if (attributes_) {
        for (const Attribute& attribute : *attributes_)
            os << ' ' << vnutil::xmlEscape(attribute.first) << "=\"" << vnutil::xmlEscape(attribute.second) << '"';
    }
    if (value_.empty() && !children_) {
        os << "/>\n";
        return;
    }
    os << '>' << vnutil::xmlEscape(vnutil::trim(value_));
    if (children_) {
        os << '\n';
        const std::string childIndent = indent + "  ";
        for (const XMLElement& child : *children_) child.write(os, childIndent);
        os << indent;
    }
    os << "</" << tag_ << ">\n";
}

std::ostream& operator<<(std::ostream& os, const XMLElement& element)
{
    element.write(os, "");
    return os;
}

// --- XMLTree ---

XMLTree::XMLTree(const XMLElement& root, const std::string& version, const std::string& encoding)
    : root_(root), version_(version), encoding_(encoding)
{
}

const XMLElement& XMLTree::getRoot() const { return root_; }

std::ostream& XMLTree::write(std::ostream& os) const
{
    os << headerLine(version_, encoding_) << std::endl;
    root_.write(os, "");
    return os << std::endl;
}

std::ostream& operator<<(std::ostream& os, const XMLTree& tree) { return tree.write(os); }

// --- XMLReader ---

XMLReader::XMLReader(std::istream& in) : in_(in) {}

void XMLReader::readHeader(const std::string& version, const std::string& encoding)
{
    std::string line;
    if (!vnGetline(in_, line) || line != headerLine(version, encoding))
        throw vnbase::Exception(__FILE__, __LINE__, "XML header error");
}

void XMLReader::startBody()
{
    line_ = 2;
    column_ = 1;
    previous_ = ' ';
}

XMLReader::Char XMLReader::readChar()
{
    if (pendingBegin_ < pendingEnd_) return deliver(pending_[pendingBegin_++], true);
    const char c = readByte();
    if (c == '&') return resolveReference();
    return deliver(c, false);
}

char XMLReader::readByte()
{
    char c = ' ';
    in_.get(c);
    if (!in_.good()) throwError("Read_error");
    return c;
}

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

XMLReader::Char XMLReader::deliver(char c, bool fromReference)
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

XMLReader::Char XMLReader::readIgnoreSpace()
{
    Char c = readChar();
    while (isSpace(c.first)) c = readChar();
    return c;
}

XMLReader::Char XMLReader::readTagName(std::vector<char>& text, Char c)
{
    for (; !endsName(c.first); c = readChar()) text.push_back(c.first);
    return c;
}

std::string XMLReader::readAttribute(int depth, Char& current)
{
    std::vector<char>& text = buffer(depth);
    text.clear();
    text.push_back(current.first);
    for (current = readChar(); current.first != '=' && !isSpace(current.first); current = readChar())
        text.push_back(current.first);
    if (isSpace(current.first)) current = readIgnoreSpace();
    if (current.first != '=') throwError("Bad_attribute");

    const Char quote = readIgnoreSpace();
    if (quote.second || (quote.first != '"' && quote.first != '\'')) throwError("Bad_attribute");
    std::string name = toString(text);
    text.clear();
    for (Char c = readChar(); c.first != quote.first || c.second; c = readChar()) text.push_back(c.first);
    current = readIgnoreSpace();
    return name;
}

std::vector<char>& XMLReader::buffer(int depth)
{
    const auto index = static_cast<std::size_t>(depth);
    if (buffers_.size() <= index) buffers_.resize(index + 1);
    return buffers_[index];
}

int XMLReader::peek() { return in_.peek(); }

bool XMLReader::atEnd() const { return in_.eof(); }

int XMLReader::getLine() const { return line_; }

std::string XMLReader::toString(const std::vector<char>& text) { return pool_.getString(pool_.getHandle(text)); }

void XMLReader::throwError(const std::string& type) const
{
    throw vnbase::Exception(__FILE__, __LINE__, "XML_parse_error",
                            vnbase::Exception::Params{{"Type", type},
                                                      {"Line", vnutil::toString(line_)},
                                                      {"Column", vnutil::toString(column_)}});
}

// --- XMLParser ---

XMLParser::XMLParser(std::istream& in) : reader_(in) {}

XMLTree XMLParser::parse()
{
    reader_.readHeader("1.0", "UTF-8");
    reader_.startBody();
    while (reader_.readChar().first != '<') {
    }
    XMLElement root;
    readElement(0, root);
    return XMLTree(root, "1.0", "UTF-8");
}

void XMLParser::readElement(int depth, XMLElement& element)
{
    std::vector<char>& text = reader_.buffer(depth);
    text.clear();
    XMLReader::Char c = reader_.readTagName(text, reader_.readChar());
    if (text.empty()) reader_.throwError("Empty_tag");
    element.setTag(reader_.toString(text));

    if (isSpace(c.first)) c = reader_.readIgnoreSpace();
    while (c.first != '/' && c.first != '>') {
        const std::string name = reader_.readAttribute(depth, c);
        element.addAttribute(name, reader_.toString(reader_.buffer(depth)));
    }
    if (c.first == '/') {
        if (reader_.readChar().first != '>') reader_.throwError("Bad_attribute");
        return;
    }
    readContent(depth, element);
}

void XMLParser::readContent(int depth, XMLElement& element)
{
    reader_.buffer(depth).clear();
    bool skipLeadingSpace = true;
    for (;;) {
        const XMLReader::Char c = reader_.readChar();
        if (c.first == '<' && !c.second) {
            if (reader_.peek() == '/') break;
            if (depth + 1 >= maxDepth) reader_.throwError("Nesting_too_deep");
            XMLElement child;
            readElement(depth + 1, child);
            element.addChild(child);
        } else if (!skipLeadingSpace || !isSpace(c.first)) {
            // Looked up again: a child may have added buffers and moved this one.
            reader_.buffer(depth).push_back(c.first);
            skipLeadingSpace = false;
        }
    }
    std::vector<char>& text = reader_.buffer(depth);
    element.setValue(reader_.toString(text));
    text.clear();
    readEndTag(depth, element.getTag());
}

void XMLParser::readEndTag(int depth, const std::string& tag)
{
    reader_.readChar();  // the "/"
    std::vector<char>& text = reader_.buffer(depth);
    for (XMLReader::Char c = reader_.readChar(); c.first != '>' || c.second; c = reader_.readChar())
        text.push_back(c.first);
    if (std::string_view(text.data(), text.size()) != tag) reader_.throwError("Start_and_end_tags_do_not_match");
}

// --- XmlSaxReader ---

IXMLSaxParser::~IXMLSaxParser() = default;

XmlSaxReader::XmlSaxReader(std::istream& in) : reader_(in) {}

XmlSaxReader::~XmlSaxReader() = default;

void XmlSaxReader::parse(IXMLSaxParser& handler)
{
    reader_.buffer(0).clear();
    IXMLSaxParser::Attributes attributes;
    reader_.readHeader("1.0", "UTF-8");
    reader_.startBody();
    XMLReader::Char c = reader_.readIgnoreSpace();
    for (;;) {
        if (c.first != '<' || c.second) readText(c, handler);
        readMarkup(handler, attributes);
        try {
            c = reader_.readIgnoreSpace();
        } catch (const vnbase::Exception&) {
            if (reader_.atEnd()) return;
            throw;
        }
    }
}

void XmlSaxReader::readText(XMLReader::Char c, IXMLSaxParser& handler)
{
    std::vector<char>& text = reader_.buffer(0);
    for (; c.first != '<' || c.second; c = reader_.readChar()) text.push_back(c.first);
    const std::string piece = reader_.toString(text);
    text.clear();
    handler.characters(piece, reader_.getLine());
}

void XmlSaxReader::readMarkup(IXMLSaxParser& handler, IXMLSaxParser::Attributes& attributes)
{
    attributes.clear();
    XMLReader::Char c = reader_.readChar();
    if (c.first == '!') {
        skipComment();
        return;
    }
    const bool endTag = c.first == '/';
    if (endTag) c = reader_.readChar();

    std::vector<char>& text = reader_.buffer(0);
    c = reader_.readTagName(text, c);
    const std::string name = reader_.toString(text);
    text.clear();
    if (isSpace(c.first)) c = reader_.readIgnoreSpace();
    while (c.first != '/' && c.first != '>') {
        std::string attribute = reader_.readAttribute(0, c);
        attributes.emplace(std::move(attribute), reader_.toString(text));
    }
    text.clear();

    const int line = reader_.getLine();
    if (c.first == '/') {
        handler.emptyElement(name, attributes, line);
        if (reader_.readChar().first != '>') reader_.throwError("Syntax error");
    } else if (endTag) {
        handler.endElement(name, line);
    } else {
        handler.startElement(name, attributes, line);
    }
}

void XmlSaxReader::skipComment()
{
    const char first = reader_.readChar().first;
    const char second = reader_.readChar().first;
    if (first != '-' || second != '-') reader_.throwError("Syntax error");
    // The opening dashes count, so "<!-->" is a whole comment.
    char beforeLast = '-';
    char last = '-';
    for (char c = reader_.readChar().first; c != '>' || beforeLast != '-' || last != '-';) {
        beforeLast = last;
        last = c;
        c = reader_.readChar().first;
    }
}
