#pragma once

#include "tqutil/tqutil_export.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An immutable text shared by its copies: a reader interns every text once and the elements
// that hold it share that one copy. The empty text owns nothing. A reader packs its texts
// into larger blocks of memory, each freed with the last text in it.
class TQUTIL_API XMLText {
public:
    XMLText() = default;
    explicit XMLText(std::string_view text);
    XMLText(const XMLText& other) noexcept : block_(other.block_) { retain(); }
    XMLText(XMLText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    XMLText& operator=(const XMLText& other) noexcept
    {
        XMLText(other).swap(*this);
        return *this;
    }
    XMLText& operator=(XMLText&& other) noexcept
    {
        XMLText(std::move(other)).swap(*this);
        return *this;
    }
    ~XMLText() { release(); }

    std::string_view view() const noexcept
    {
        return block_ ? std::string_view(reinterpret_cast<const char*>(block_ + 1), block_->size) : "";
    }
    void swap(XMLText& other) noexcept { std::swap(block_, other.block_); }

private:
    friend class XMLTextArena;
    friend class SharedTexts;
    friend class XMLElement;
    template <typename T>
    friend class XMLList;

    // The memory of one or more texts, freed with the last of them.
    struct alignas(8) Owner {
        std::atomic<std::uint32_t> references;
    };
    // Followed by the characters and a NUL. The copies of a text count themselves beside it,
    // in the memory a reader of the text loads anyway; the text holds one reference to its owner.
    struct Block {
        Owner* owner;
        std::uint32_t size;
        std::atomic<std::uint32_t> references;
    };

    explicit XMLText(Block* block) noexcept : block_(block) {}
    void retain() const noexcept
    {
        if (block_) block_->references.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept
    {
        if (block_ && dropReference(block_->references)) release(block_->owner);
    }
    static void release(Owner* owner) noexcept
    {
        if (dropReference(owner->references)) destroy(owner);
    }
    // Drops one of references; true when it was the last. The last holder drops it without an
    // atomic write: no one else holds a reference to copy.
    static bool dropReference(std::atomic<std::uint32_t>& references) noexcept
    {
        return references.load(std::memory_order_acquire) == 1 ||
               references.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }
    static void destroy(Owner* owner) noexcept;

    Block* block_ = nullptr;
};

class XMLTextArena;

// A list shared by its copies. A list built at its final size holds its items in the same
// block as its count; one that grows later moves them to a block of their own.
template <typename T>
class TQUTIL_API XMLList {
public:
    XMLList() = default;
    XMLList(const XMLList& other) noexcept : block_(other.block_)
    {
        if (block_) block_->references.fetch_add(1, std::memory_order_relaxed);
    }
    XMLList(XMLList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    XMLList& operator=(XMLList other) noexcept
    {
        std::swap(block_, other.block_);
        return *this;
    }
    ~XMLList()
    {
        if (block_ && XMLText::dropReference(block_->references)) destroy(block_);
    }

    // Makes a new list of the items built from from[begin, end) and drops those from from;
    // a small one in the memory of arena when there is one.
    template <typename Source>
    static XMLList take(std::vector<Source>& from, std::size_t begin, XMLTextArena* arena);

    bool exists() const noexcept { return block_ != nullptr; }
    std::size_t size() const noexcept { return block_ ? block_->size : 0; }
    const T* begin() const noexcept { return block_ ? block_->items : nullptr; }
    const T* end() const noexcept { return begin() + size(); }
    const T& operator[](std::size_t index) const noexcept { return block_->items[index]; }
    // Creates the list when there is none.
    void push_back(T item);

private:
    friend class XMLElement;
    friend class XMLParser;

    // A list with room for capacity items, placed in arena last; capacity * sizeof(T) and the
    // count fit a piece of the arena. Its items are built in place with emplace.
    static XMLList reserve(std::size_t capacity, XMLTextArena& arena);
    bool full() const noexcept { return block_->size == block_->capacity; }
    template <typename... Args>
    T& emplace(Args&&... args);
    // Gives the arena back the room beyond the items of a list from reserve that is still the
    // arena's last piece; an empty list goes whole and then does not exist.
    void fit(XMLTextArena& arena) noexcept;
    // As fit, after moving the items to the end of to.
    void moveTo(std::vector<T>& to, XMLTextArena& arena);

    // Followed by the items while they fit where they were first placed. A block placed in an
    // arena holds a reference to the arena's owner of that memory.
    struct Block {
        std::atomic<std::uint32_t> references;
        std::uint32_t size;
        std::size_t capacity;
        T* items;
        XMLText::Owner* owner;
    };

    static Block* allocate(std::size_t capacity, XMLTextArena* arena);
    static void destroy(Block* block) noexcept;

    Block* block_ = nullptr;
};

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
    friend class XMLParser;
    friend class XMLWriter;
    template <typename T>
    friend class XMLList;

    // Starts fetching the memory of e's parts: in a large tree each is a cache miss, so the
    // writer and the destruction of a list fetch those of the next sibling first.
    static void prefetch(const XMLElement& e) noexcept
    {
        __builtin_prefetch(e.value_.block_);
        __builtin_prefetch(e.attributes_.block_);
        __builtin_prefetch(e.children_.block_);
    }

    XMLText tag_;
    XMLText value_;
    XMLList<Attribute> attributes_;
    XMLList<XMLElement> children_;
};

extern template class XMLList<XMLElement::Attribute>;
extern template class XMLList<XMLElement>;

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

class XMLTextPool;
class XMLStreamPool;

// Character reader shared by the tree and streaming readers: resolves references, counts
// lines and columns and interns every text it hands out. Errors throw "XML_parse_error"
// with the parameters Type, Line and Column. The body is read from the stream's buffer in
// blocks; XMLParser::readElement hands back what it read beyond the element.
class TQUTIL_API XMLReader {
public:
    using Char = std::pair<char, bool>;  // the character, and whether a reference produced it

    explicit XMLReader(std::istream& in);
    ~XMLReader();
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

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
    friend class XMLParser;
    friend class XmlSaxReader;

    // readChar and readIgnoreSpace, inline for the readers' loops.
    Char nextChar();
    Char nextNonSpace();
    // One byte of the stream, as it stands.
    char readByte();
    // peek, inline for the readers' loops.
    int peekByte();
    // fill, throwing "Read_error" at the end of the stream.
    void refill();
    // Refills the block; false at the end of the stream, which is then marked as a get would.
    bool fill();
    Char resolveReference();
    Char deliver(char c, bool fromReference);
    // Appends characters to text up to one of the classes in stops, which it returns; a
    // character from a reference stops only when referencesStop.
    template <unsigned char stops>
    Char readRun(std::string& text, bool referencesStop);
    // As readRun, the run starting with first, the character read last.
    template <unsigned char stops>
    Char readRunFrom(Char first, std::string& text, bool referencesStop);
    // Whether the byte before the cursor in the block is c, with no reference bytes pending.
    bool readLast(char c) const;
    // Reads name = 'value' or "value" as readAttribute does, into name and value.
    void readAttribute(Char& current, std::string& name, std::string& value);
    // The two halves of that: the name up to the opening quote, which it returns; then the
    // value up to the closing quote.
    char readAttributeName(Char& current, std::string& name);
    void readAttributeValue(char quote, std::string& value, Char& current);
    // Reads name = 'value' or "value" as readAttribute does when it lies whole in the block, as
    // it stands, and has no white space around the "=": hands take(name, value) views into the
    // block, then leaves the next character that is not white space in current. False, with
    // nothing read, for any other attribute.
    template <typename Take>
    bool takeAttribute(Char& current, Take&& take);
    // The quote of quoteClass ending a value that starts at value in the block, or null when a
    // line end, a reference or the block's end comes first.
    template <unsigned char quoteClass>
    const char* closingQuote(const char* value) const;
    // Takes tag and the ">" after it when the block holds them as they stand, without a line end
    // or reference; false, with nothing read, otherwise.
    bool takeEndTag(std::string_view tag);
    // Reads a tag name up to white space, "/" or ">" as readRun does, when it lies whole in the
    // block, as it stands, and a plain character ends it: name views it in the block, stop holds
    // that character. False, with nothing read, otherwise.
    bool takeTagName(std::string_view& name, Char& stop);
    // As takeTagName, the name starting with first, the character read last, when it is a plain
    // character of the block.
    bool takeTagName(Char first, std::string_view& name, Char& stop);
    // Drops blanks and tabs, as readChar would.
    void skipBlanks();
    const XMLText& intern(std::string_view text);
    XMLTextPool& pool();
    // Returns the bytes read ahead to the stream.
    void giveBack();

    std::istream& in_;
    std::unique_ptr<XMLTextPool> pool_;
    int line_ = 1;
    int column_ = 1;
    char previous_ = ' ';
    std::vector<std::vector<char>> buffers_;
    // UTF-8 bytes of a resolved reference still to be returned.
    char pending_[4] = {};
    int pendingBegin_ = 0;
    int pendingEnd_ = 0;
    // The block of the stream's bytes being read.
    std::vector<char> block_;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
};

// Reads one document into a tree: the header line, then one root element.
class TQUTIL_API XMLParser {
public:
    explicit XMLParser(std::istream& in);
    ~XMLParser();

    // Deepest nesting of elements read, the root at depth 0; a deeper element fails with
    // "Nesting_too_deep".
    static constexpr int maxDepth = 1000;

    XMLTree parse();
    // Reads the element whose "<" has been consumed.
    void readElement(int depth, XMLElement& element);

private:
    struct RecentTag;

    // The number of tags kept with the names of their attributes.
    static constexpr std::size_t maxRecentTags = 8;
    // The most attributes built in place: their list fits a piece of the lists' memory.
    static constexpr std::size_t maxPlacedAttributes = 15;

    // The tag and attributes after "<"; true when content and an end tag follow.
    bool readStartTag(XMLElement& element);
    // A new attribute built from args at the end of list while it has room, else at the end of
    // attributes_, where the items of a full list move first.
    template <typename... Args>
    XMLElement::Attribute& newAttribute(XMLList<XMLElement::Attribute>& list, Args&&... args);
    // The tag of this name, with the names its attributes had when it was read last.
    RecentTag& recentTag(std::string_view name);
    // Text up to the next "<" of the document, without the white space before the first
    // other character while skipLeadingSpace holds.
    void readText(std::string& text, bool& skipLeadingSpace);
    void readEndTag(const XMLElement& element);
    void readElements(int depth, XMLElement& element);
    // Interns the texts waiting in the pool's batch and hands the children their values.
    void flushTexts();
    void moveTargets(std::size_t first, const XMLList<XMLElement>& list);
    void internLater(const std::string& text);
    XMLTextArena& arena();

    XMLReader reader_;
    std::string name_;
    // The attributes of the tag being read.
    std::vector<XMLElement::Attribute> attributes_;
    // The children of the elements being read, innermost last.
    std::vector<XMLElement> children_;
    // The memory of the small lists of the elements read.
    std::unique_ptr<XMLTextArena> lists_;
    // Where the values waiting in the pool's batch go; those before firstTarget_ are addresses.
    std::vector<std::uintptr_t> targets_;
    std::size_t firstTarget_ = 0;
    std::vector<RecentTag> recentTags_;
    std::size_t oldestTag_ = 0;
    std::size_t lastTag_ = 0;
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
    struct AttributeSet;

    // The number of attribute maps kept, one per recent sequence of attribute names.
    static constexpr std::size_t maxAttributeSets = 8;
    // The number of tag names kept of those given to the pool.
    static constexpr std::size_t maxGivenNames = 8;

    void readText(XMLReader::Char c, IXMLSaxParser& handler);
    void readMarkup(IXMLSaxParser& handler);
    void skipComment();
    // Reads the attributes of a tag up to "/" or ">", left in c; returns their map.
    const IXMLSaxParser::Attributes& readAttributes(XMLReader::Char& c);
    void keepFrom(const AttributeSet& set, std::size_t count);
    void keep(std::size_t index, std::string_view name, std::string_view value);
    AttributeSet& install(std::size_t count);

    XMLReader reader_;
    // Every name and text, each distinct one once.
    std::unique_ptr<XMLStreamPool> pool_;
    std::string text_;
    std::string name_;
    // The tag names given to the pool lately, the one met last at lastGiven_.
    std::vector<std::string> givenNames_;
    std::size_t lastGiven_ = 0;
    std::size_t oldestGiven_ = 0;
    std::string attributeName_;
    std::string attributeValue_;
    std::vector<std::unique_ptr<AttributeSet>> sets_;
    std::size_t oldestSet_ = 0;
    // The names and values of a tag that matches no map yet.
    std::vector<std::pair<std::string, std::string>> read_;
    const IXMLSaxParser::Attributes none_;
    std::vector<IXMLSaxParser::Attributes::node_type> spareNodes_;
};
