/*
 * Builds element trees whose texts are reference-counted blocks, and writes them out as indented
 * XML. Writing a tree puts the header line first, then hands the root to a writer that recurses
 * through the children. The writer gathers its output in one block, so text reaches the stream
 * only when the block fills up or is flushed. Tags, values and attributes stay raw in memory;
 * values and attributes are escaped on the way out, while tags are written as they are.
 */
#include "tqutil/xmlparser.h"

#include "xmlscan.h"
#include "xmltree.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

std::string xmlHeaderLine(const std::string& version, const std::string& encoding)
{
    return "<?xml version=\"" + version + "\" encoding=\"" + encoding + "\"?>";
}

// --- XMLText ---

XMLText::XMLText(std::string_view text)
{
    if (text.empty()) return;
    // The block keeps the size in 32 bits, so a longer text is refused before anything is
    // allocated.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("XMLText");
    // One allocation holds owner, block, characters and a closing NUL, in that order: a text of 5
    // characters needs 6 bytes after the two headers.
    void* memory = ::operator new(sizeof(Owner) + sizeof(Block) + text.size() + 1);
    Owner* owner = new (memory) Owner{{1}};
    block_ = new (owner + 1) Block{owner, static_cast<std::uint32_t>(text.size()), {1}};
    char* chars = reinterpret_cast<char*>(block_ + 1);
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
}

// Frees the whole allocation, with every block and character placed behind the owner, so it may
// run only once the last reference is gone.
void XMLText::destroy(Owner* owner) noexcept
{
    owner->~Owner();
    ::operator delete(owner);
}

template class XMLList<XMLElement::Attribute>;
template class XMLList<XMLElement>;

// --- writing ---

// Collects the output in a block and hands it to the stream in large pieces.
class XMLWriter {
public:
    XMLWriter(std::ostream& os, const std::string& indent)
        : os_(os), indent_(indent), buffer_(new char[bufferSize]), next_(buffer_.get())
    {
    }

    // Empties the block into the stream but does not flush the stream itself.
    void flush()
    {
        if (next_ != buffer_.get()) os_.write(buffer_.get(), next_ - buffer_.get());
        next_ = buffer_.get();
    }

    void element(const XMLElement& e)
    {
        put(indent_);
        put('<');
        put(e.tag_.view());
        if (e.attributes_.exists()) {
            for (const XMLElement::Attribute& attribute : e.attributes_) {
                put(' ');
                escaped(attribute.first);
                put("=\"");
                escaped(attribute.second);
                put('"');
            }
        }
        const std::string_view value = e.value_.view();
        // The test takes the value before trimming: a value of blanks alone still gets an opening
        // and a closing tag with nothing between them.
        if (value.empty() && !e.children_.exists()) {
            put("/>\n");
        } else {
            put('>');
            escaped(trimmed(value));
            if (e.children_.exists()) {
                put('\n');
                indent_ += "  ";
                const XMLElement* const end = e.children_.end();
                for (const XMLElement* child = e.children_.begin(); child != end; ++child) {
                    // The last child has no successor, so child[1] is read only before it.
                    if (child + 1 != end) XMLElement::prefetch(child[1]);
                    element(*child);
                }
                // Undoes the two blanks added above, so that the closing tag lines up with its
                // opening tag and siblings start at the same depth.
                indent_.resize(indent_.size() - 2);
                put(indent_);
            }
            put("</");
            put(e.tag_.view());
            put(">\n");
        }
        // Flushing at half full, after each element, leaves room so that the appends seldom have
        // to flush midway.
        if (static_cast<std::size_t>(next_ - buffer_.get()) >= flushSize) flush();
    }

private:
    static constexpr std::size_t flushSize = 1 << 15;
    static constexpr std::size_t bufferSize = 2 * flushSize;

    // The buffer's own appends: they stay inline in the writer's loop.
    void put(char c)
    {
        if (next_ == buffer_.get() + bufferSize) flush();
        *next_++ = c;
    }
    void put(const char* p, std::size_t n)
    {
        // What is buffered goes out first, which keeps the order. With 60000 of 65536 bytes used,
        // a text of 10000 flushes and then starts the block anew; one larger than the block
        // bypasses it.
        if (n > static_cast<std::size_t>(buffer_.get() + bufferSize - next_)) {
            flush();
            if (n > bufferSize) {
                os_.write(p, static_cast<std::streamsize>(n));
                return;
            }
        }
        std::memcpy(next_, p, n);
        next_ += n;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }
    template <std::size_t n>
    void put(const char (&literal)[n])
    {
        // The array's length counts the closing NUL, which must not reach the output.
        put(literal, n - 1);
    }

    // As vnutil::trim: white space and NUL at both ends.
    static std::string_view trimmed(std::string_view text)
    {
        const auto trims = [](char c) { return c == 0 || xmlscan::isSpace(c); };
        while (!text.empty() && trims(text.front())) text.remove_prefix(1);
        while (!text.empty() && trims(text.back())) text.remove_suffix(1);
        return text;
    }

    // As vnutil::xmlEscape.
    void escaped(std::string_view text)
    {
        const char* const end = text.data() + text.size();
        // Copies the run up to the next special character, then its entity: "a<b" goes out as "a",
        // "&lt;" and "b".
        for (const char* p = text.data();;) {
            const char* const found = xmlscan::findFirstOf(p, end, '<', '>', '&', '"', '\'');
            put(p, static_cast<std::size_t>(found - p));
            if (found == end) return;
            switch (*found) {
            case '"': put("&quot;"); break;
            case '&': put("&amp;"); break;
            case '\'': put("&apos;"); break;
            case '<': put("&lt;"); break;
            default: put("&gt;"); break;
            }
            p = found + 1;
        }
    }

    std::ostream& os_;
    std::string indent_;
    std::unique_ptr<char[]> buffer_;
    // The next free byte of the block; one past its end when the block is full.
    char* next_;
};

// --- XMLElement ---

XMLElement::XMLElement() = default;

void XMLElement::setTag(const std::string& tag) { tag_ = XMLText(tag); }
std::string XMLElement::getTag() const { return std::string(tag_.view()); }
void XMLElement::setValue(const std::string& value) { value_ = XMLText(value); }
std::string XMLElement::getValue() const { return std::string(value_.view()); }

void XMLElement::addAttribute(const std::string& name, const std::string& value)
{
    attributes_.push_back(Attribute(name, value));
}

int XMLElement::getNAttributes() const { return static_cast<int>(attributes_.size()); }

const XMLElement::Attribute& XMLElement::getAttribute(int index) const
{
    return attributes_[static_cast<std::size_t>(index)];
}

void XMLElement::addChild(const XMLElement& child) { children_.push_back(child); }

int XMLElement::getNChildren() const { return static_cast<int>(children_.size()); }

const XMLElement& XMLElement::getChild(int index) const { return children_[static_cast<std::size_t>(index)]; }

void XMLElement::write(std::ostream& os, const std::string& indent) const
{
    XMLWriter writer(os, indent);
    writer.element(*this);
    // The writer has no destructor that flushes, so without this call the buffered rest would be
    // lost.
    writer.flush();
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
    os << xmlHeaderLine(version_, encoding_) << std::endl;
    root_.write(os, "");
    // The root already ends its own line, so this adds an empty one and flushes the stream.
    return os << std::endl;
}

std::ostream& operator<<(std::ostream& os, const XMLTree& tree) { return tree.write(os); }
