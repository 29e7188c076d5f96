#include "xmlparser.h"

#include "exception.h"
#include "largetable.h"
#include "linereading.h"
#include "stringutil.h"
#include "utfconvert.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <locale>
#include <new>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <type_traits>

namespace {

// Character classes of the readers' scanning loops.
enum : unsigned char {
    special = 1,  // "&", CR and LF: a reference or a line end, taken one at a time
    space = 2,
    lessThan = 4,
    greaterThan = 8,
    slash = 16,
    equals = 32,
    doubleQuote = 64,
    apostrophe = 128,
};

struct CharClasses {
    unsigned char of[256] = {};
    constexpr CharClasses()
    {
        of[static_cast<unsigned char>('&')] = special;
        for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[static_cast<unsigned char>(c)] = space;
        of[static_cast<unsigned char>('\n')] |= special;
        of[static_cast<unsigned char>('\r')] |= special;
        of[static_cast<unsigned char>('<')] = lessThan;
        of[static_cast<unsigned char>('>')] = greaterThan;
        of[static_cast<unsigned char>('/')] = slash;
        of[static_cast<unsigned char>('=')] = equals;
        of[static_cast<unsigned char>('"')] = doubleQuote;
        of[static_cast<unsigned char>('\'')] = apostrophe;
    }
};

constexpr CharClasses classes;

unsigned char classOf(char c) { return classes.of[static_cast<unsigned char>(c)]; }

bool isSpace(char c) { return (classOf(c) & space) != 0; }

bool endsName(char c) { return (classOf(c) & (space | slash | greaterThan)) != 0; }

constexpr std::size_t xmlparserBlockSize = 1 << 16;
// Room after a block's bytes for the sixteen-byte loads of the scans.
constexpr std::size_t blockPadding = 16;

// The first byte in [p, end) equal to one of stops, or end; sixteen bytes at a time.
template <typename... Stops>
const char* findFirstOf(const char* p, const char* end, Stops... stops)
{
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(stops)) | ...);
        if (const int mask = _mm_movemask_epi8(hits)) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
    while (p < end && ((*p != stops) && ...)) ++p;
    return p;
}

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

// The n <= 8 bytes at p as one word, read without a call for any n.
[[gnu::always_inline]] inline std::uint64_t shortWord(const char* p, std::size_t n)
{
    if (n >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return (static_cast<std::uint64_t>(first) << 32) | last;
    }
    if (n == 0) return 0;
    const auto byte = [p](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
    return (byte(0) << 16) | (byte(n >> 1) << 8) | byte(n - 1);
}

[[gnu::always_inline]] inline std::uint32_t xmlparserHashText(std::string_view text)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n > 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    h = (h ^ shortWord(p, n)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size()) == 0;
    const std::size_t head = std::min<std::size_t>(a.size(), 8);
    if (shortWord(a.data(), head) != shortWord(b.data(), head)) return false;
    const std::size_t tail = a.size() - head;
    return shortWord(a.data() + head, tail) == shortWord(b.data() + head, tail);
}

// The item of recent that matches, searched from the one found last on: tags mostly follow the
// order they were first read in. Else, second false, the item to hold a new one: one more while
// there are fewer than capacity, then the oldest's in turn.
template <typename T, typename Matches>
std::pair<T*, bool> findRecent(std::vector<T>& recent, std::size_t& last, std::size_t& oldest, std::size_t capacity,
                               Matches&& matches)
{
    for (std::size_t i = 0, at = last; i < recent.size(); ++i, at = at + 1 < recent.size() ? at + 1 : 0) {
        if (matches(recent[at])) {
            last = at;
            return {&recent[at], true};
        }
    }
    if (recent.size() < capacity) return {&recent.emplace_back(), false};
    T* const item = &recent[oldest];
    oldest = (oldest + 1) % capacity;
    return {item, false};
}

}  // namespace

// Each distinct text once, for the pool's lifetime. Texts makes the entries: add stores a copy
// of a text and returns its entry, view reads one back. The table probes linearly, so that a
// collision mostly stays in the line of memory already fetched.
template <typename Texts>
class TextPool {
public:
    using Entry = typename Texts::Entry;

    TextPool() : slots_(1024) {}

    // The entry of text, valid until the next call.
    const Entry& intern(std::string_view text) { return intern(xmlparserHashText(text), text); }
    // As intern(text), with hash = hashText(text).
    const Entry& intern(std::uint32_t hash, std::string_view text)
    {
        static const Entry empty{};
        if (text.empty()) return empty;
        return entries_[internHashed(hash, text)];
    }
    // Starts fetching where a text of this hash is looked up.
    void prefetch(std::uint32_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

    // Interns text together with the next few texts: their lookups, each a likely cache miss
    // in a large pool, then overlap. The pool holds every text once flush has run. Out of
    // line, so that the readers' character loops stay inline where they call it.
    [[gnu::noinline]] void internLater(std::string_view text)
    {
        if (later(text)) flush();
    }

    // As internLater, but true when the batch is full and the caller is to flush it.
    bool later(std::string_view text)
    {
        if (text.empty()) return false;
        const std::uint32_t hash = xmlparserHashText(text);
        if (text.size() > stagingSize || !batching()) {
            internHashed(hash, text);
            return false;
        }
        if (recent(hash, text) != 0) return false;
        return stage(hash, text, noTarget);
    }

    // Whether the pool takes texts in batches: only once its table outgrows the caches closest
    // to the core, below that a batch only adds copies.
    bool batching() const { return slots_.size() >= batchingSlots; }

    // As later, for a text of at most stagingSize characters whose entry the caller wants:
    // flush hands it to assign with target.
    bool later(std::string_view text, std::uint32_t target) { return stage(xmlparserHashText(text), text, target); }

    void flush()
    {
        flush([](std::uint32_t, const Entry&) {});
    }

    // Interns the staged texts; assign(target, entry) receives the entry of each text that was
    // staged with a target.
    template <typename Assign>
    void flush(Assign&& assign)
    {
        // Entries that may match, and then their texts, are fetched before any is compared.
        const std::size_t mask = slots_.size() - 1;
        for (Pending& p : pending_) {
            const Slot& first = slots_[p.hash & mask];
            if (first.hash == p.hash && first.index != 0) {
                p.candidate = first.index;
                __builtin_prefetch(&entries_[first.index - 1]);
            }
        }
        for (const Pending& p : pending_)
            if (p.candidate != 0) Texts::prefetch(entries_[p.candidate - 1]);
        for (const Pending& p : pending_) {
            const std::string_view text(staging_.get() + p.begin, p.size);
            // later tried the recent texts before it staged a text without a target.
            if (p.target == noTarget)
                insert(p.hash, text);
            else
                assign(p.target, entries_[internHashed(p.hash, text)]);
        }
        pending_.clear();
        staged_ = 0;
    }

    Texts& texts() { return texts_; }

    static constexpr std::uint32_t noTarget = std::numeric_limits<std::uint32_t>::max();
    // The longest text that stage takes.
    static constexpr std::size_t stagingSize = 1 << 14;

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = 0;  // one more than the text's index; 0 when free
    };
    // A text met again lately, with its characters at hand.
    struct Recent {
        const char* chars = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
        std::uint32_t index = 0;  // as in Slot
    };
    struct Pending {
        std::uint32_t hash;
        std::uint32_t target;
        std::size_t begin;
        std::size_t size;
        std::uint32_t candidate = 0;
    };

    static constexpr std::size_t recentSize = 512;
    static constexpr std::size_t batchingSlots = 1 << 17;
    static constexpr std::size_t batchSize = 32;

    bool stage(std::uint32_t hash, std::string_view text, std::uint32_t target)
    {
        prefetch(hash);
        // At most stagingSize characters after fewer than that: they fit the staging block.
        if (!staging_) staging_ = std::make_unique_for_overwrite<char[]>(2 * stagingSize);
        pending_.push_back({hash, target, staged_, text.size()});
        std::memcpy(staging_.get() + staged_, text.data(), text.size());
        staged_ += text.size();
        return pending_.size() == batchSize || staged_ >= stagingSize;
    }

    // One more than the index of text when it is the text met again last under a few bits of its
    // hash, else 0. Names recur all the time: this is tried first.
    std::uint32_t recent(std::uint32_t hash, std::string_view text) const
    {
        const Recent& r = recent_[hash % recentSize];
        return r.index != 0 && r.hash == hash && sameText(std::string_view(r.chars, r.size), text) ? r.index : 0;
    }

    // The index of text's entry.
    std::size_t internHashed(std::uint32_t hash, std::string_view text)
    {
        if (const std::uint32_t index = recent(hash, text)) return index - 1;
        return insert(hash, text);
    }

    // As internHashed, without a look at the recent texts.
    std::size_t insert(std::uint32_t hash, std::string_view text)
    {
        const std::size_t slot = find(hash, [&](std::uint32_t index) { return sameText(Texts::view(entries_[index]), text); });
        const std::uint32_t index = slots_[slot].index;
        if (index == 0) {
            entries_.push_back(texts_.add(text));
            const auto added = static_cast<std::uint32_t>(entries_.size());
            slots_[slot] = Slot{hash, added};
            if (2 * entries_.size() >= slots_.size()) grow();
            return added - 1;
        }
        // Only a text met again joins the recent ones: most texts met once are not met again.
        const std::string_view stored = Texts::view(entries_[index - 1]);
        recent_[hash % recentSize] = {stored.data(), static_cast<std::uint32_t>(stored.size()), hash, index};
        return index - 1;
    }

    template <typename Matches>
    std::size_t find(std::uint32_t hash, Matches&& matches) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot].index != 0 && (slots_[slot].hash != hash || !matches(slots_[slot].index - 1)))
            slot = (slot + 1) & mask;
        return slot;
    }

    void grow()
    {
        std::vector<Slot, largetable::Allocator<Slot>> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.index != 0) slots_[find(s.hash, [](std::uint32_t) { return false; })] = s;
    }

    Recent recent_[recentSize] = {};
    std::vector<Slot, largetable::Allocator<Slot>> slots_;
    std::vector<Entry> entries_;
    Texts texts_;
    std::vector<Pending> pending_;
    // The characters of the pending texts, staged_ of them; a block of twice stagingSize.
    std::unique_ptr<char[]> staging_;
    std::size_t staged_ = 0;
};

// Places texts one after another in chunks of memory; a chunk is freed with the last text in
// it, the arena's own hold on the chunk it fills included.
class XMLTextArena {
public:
    XMLTextArena() = default;
    XMLTextArena(const XMLTextArena&) = delete;
    XMLTextArena& operator=(const XMLTextArena&) = delete;
    ~XMLTextArena() { finishChunk(); }

    XMLText add(std::string_view text)
    {
        using Block = XMLText::Block;
        const std::size_t bytes = sizeof(Block) + text.size() + 1;
        if (bytes > largestPacked) return XMLText(text);
        auto* block = new (place(bytes)) Block{chunk_, static_cast<std::uint32_t>(text.size()), {1}};
        char* chars = reinterpret_cast<char*>(block + 1);
        std::memcpy(chars, text.data(), text.size());
        chars[text.size()] = '\0';
        return XMLText(block);
    }

    // Memory for one piece of at most largestPacked bytes, aligned to 8, that holds a reference
    // to owner(), which it releases when it goes.
    void* place(std::size_t bytes)
    {
        bytes = roundUp(bytes);
        if (bytes > left_) startChunk();
        void* const memory = next_;
        next_ += bytes;
        left_ -= bytes;
        ++placed_;
        return memory;
    }
    XMLText::Owner* owner() const { return chunk_; }
    // Takes back the bytes of the piece that place returned last from keep on; the whole piece,
    // and the reference it holds, when keep is 0.
    void unplace(std::size_t bytes, std::size_t keep) noexcept
    {
        const std::size_t back = roundUp(bytes) - roundUp(keep);
        next_ -= back;
        left_ += back;
        if (keep == 0) --placed_;
    }

    static constexpr std::size_t largestPacked = 1024;

private:
    static constexpr std::size_t largestChunk = 1 << 16;
    // The references a chunk starts with: the arena's own and one for each piece it may place,
    // so that placing counts without an atomic operation; finishing the chunk drops the unused.
    static constexpr std::uint32_t chunkReferences = 1u << 31;
    static_assert(largestChunk / 8 < chunkReferences);

    static std::size_t roundUp(std::size_t bytes) { return (bytes + 7) & ~std::size_t{7}; }

    void startChunk()
    {
        finishChunk();
        void* memory = ::operator new(chunkSize_);
        chunk_ = new (memory) XMLText::Owner{{chunkReferences}};
        placed_ = 0;
        next_ = reinterpret_cast<char*>(chunk_ + 1);
        left_ = chunkSize_ - sizeof(XMLText::Owner);
        chunkSize_ = std::min(2 * chunkSize_, largestChunk);
    }

    // Drops the arena's hold and the references of the pieces the chunk did not place.
    void finishChunk() noexcept
    {
        if (!chunk_) return;
        const std::uint32_t unused = chunkReferences - placed_;
        if (chunk_->references.fetch_sub(unused, std::memory_order_acq_rel) == unused) XMLText::destroy(chunk_);
    }

    XMLText::Owner* chunk_ = nullptr;
    std::uint32_t placed_ = 0;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t chunkSize_ = 4096;
};

// Texts that elements share.
class SharedTexts {
public:
    using Entry = XMLText;

    XMLText add(std::string_view text) { return arena_.add(text); }
    XMLTextArena& arena() { return arena_; }
    static std::string_view view(const XMLText& text) { return text.view(); }
    static void prefetch(const XMLText& text) { __builtin_prefetch(text.block_); }

private:
    XMLTextArena arena_;
};

// Texts that only the pool holds, packed into large blocks, each after its size.
class PackedTexts {
public:
    using Entry = const char*;  // the size, then the characters

    const char* add(std::string_view text)
    {
        const std::size_t bytes = sizeof(std::uint32_t) + text.size();
        if (bytes > left_) {
            const std::size_t size = std::max(bytes, xmlparserBlockSize);
            blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
            next_ = blocks_.back().get();
            left_ = size;
        }
        const auto size = static_cast<std::uint32_t>(text.size());
        char* const entry = next_;
        std::memcpy(entry, &size, sizeof size);
        std::memcpy(entry + sizeof size, text.data(), text.size());
        next_ += bytes;
        left_ -= bytes;
        return entry;
    }
    static std::string_view view(const char* entry)
    {
        std::uint32_t size;
        std::memcpy(&size, entry, sizeof size);
        return {entry + sizeof size, size};
    }
    static void prefetch(const char* entry) { __builtin_prefetch(entry); }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

class XMLTextPool : public TextPool<SharedTexts> {};
class XMLStreamPool : public TextPool<PackedTexts> {};

// --- XMLText ---

XMLText::XMLText(std::string_view text)
{
    if (text.empty()) return;
    if (text.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("XMLText");
    void* memory = ::operator new(sizeof(Owner) + sizeof(Block) + text.size() + 1);
    Owner* owner = new (memory) Owner{{1}};
    block_ = new (owner + 1) Block{owner, static_cast<std::uint32_t>(text.size()), {1}};
    char* chars = reinterpret_cast<char*>(block_ + 1);
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
}

void XMLText::destroy(Owner* owner) noexcept
{
    owner->~Owner();
    ::operator delete(owner);
}

// --- XMLList ---

template <typename T>
typename XMLList<T>::Block* XMLList<T>::allocate(std::size_t capacity, XMLTextArena* arena)
{
    static_assert(sizeof(Block) % alignof(T) == 0 && alignof(T) <= 8);
    const std::size_t bytes = sizeof(Block) + capacity * sizeof(T);
    const bool packed = arena && bytes <= XMLTextArena::largestPacked;
    void* memory = packed ? arena->place(bytes) : ::operator new(bytes);
    auto* block = static_cast<Block*>(memory);
    return new (memory) Block{{1}, 0, capacity, reinterpret_cast<T*>(block + 1), packed ? arena->owner() : nullptr};
}

template <typename T>
void XMLList<T>::destroy(Block* block) noexcept
{
    if constexpr (std::is_same_v<T, XMLElement>) {
        for (std::size_t i = 0; i < block->size; ++i) {
            if (i + 1 < block->size) XMLElement::prefetch(block->items[i + 1]);
            block->items[i].~T();
        }
    } else {
        std::destroy_n(block->items, block->size);
    }
    if (block->items != reinterpret_cast<T*>(block + 1)) ::operator delete(block->items);
    XMLText::Owner* const owner = block->owner;
    block->~Block();
    if (owner)
        XMLText::release(owner);
    else
        ::operator delete(block);
}

template <typename T>
template <typename Source>
XMLList<T> XMLList<T>::take(std::vector<Source>& from, std::size_t begin, XMLTextArena* arena)
{
    XMLList list;
    list.block_ = allocate(from.size() - begin, arena);
    for (std::size_t i = begin; i < from.size(); ++i) {
        new (list.block_->items + list.block_->size) T(std::move(from[i]));
        ++list.block_->size;
    }
    from.resize(begin);
    return list;
}

template <typename T>
XMLList<T> XMLList<T>::reserve(std::size_t capacity, XMLTextArena& arena)
{
    XMLList list;
    list.block_ = allocate(capacity, &arena);
    return list;
}

template <typename T>
template <typename... Args>
inline T& XMLList<T>::emplace(Args&&... args)
{
    T* const item = new (block_->items + block_->size) T(std::forward<Args>(args)...);
    ++block_->size;
    return *item;
}

template <typename T>
void XMLList<T>::fit(XMLTextArena& arena) noexcept
{
    const std::size_t size = block_->size;
    arena.unplace(sizeof(Block) + block_->capacity * sizeof(T), size == 0 ? 0 : sizeof(Block) + size * sizeof(T));
    if (size == 0) {
        block_->~Block();
        block_ = nullptr;
    } else {
        block_->capacity = size;
    }
}

template <typename T>
void XMLList<T>::moveTo(std::vector<T>& to, XMLTextArena& arena)
{
    to.insert(to.end(), std::make_move_iterator(begin()), std::make_move_iterator(end()));
    std::destroy_n(block_->items, block_->size);
    block_->size = 0;
    fit(arena);
}

template <typename T>
void XMLList<T>::push_back(T item)
{
    if (!block_) block_ = allocate(1, nullptr);
    Block& b = *block_;
    if (b.size == b.capacity) {
        const std::size_t capacity = 2 * b.capacity;
        T* items = static_cast<T*>(::operator new(capacity * sizeof(T)));
        std::uninitialized_move_n(b.items, b.size, items);
        std::destroy_n(b.items, b.size);
        if (b.items != reinterpret_cast<T*>(block_ + 1)) ::operator delete(b.items);
        b.items = items;
        b.capacity = capacity;
    }
    new (b.items + b.size) T(std::move(item));
    ++b.size;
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
                    if (child + 1 != end) XMLElement::prefetch(child[1]);
                    element(*child);
                }
                indent_.resize(indent_.size() - 2);
                put(indent_);
            }
            put("</");
            put(e.tag_.view());
            put(">\n");
        }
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
        put(literal, n - 1);
    }

    // As vnutil::trim: white space and NUL at both ends.
    static std::string_view trimmed(std::string_view text)
    {
        const auto trims = [](char c) { return c == 0 || isSpace(c); };
        while (!text.empty() && trims(text.front())) text.remove_prefix(1);
        while (!text.empty() && trims(text.back())) text.remove_suffix(1);
        return text;
    }

    // As vnutil::xmlEscape.
    void escaped(std::string_view text)
    {
        const char* const end = text.data() + text.size();
        for (const char* p = text.data();;) {
            const char* const found = findFirstOf(p, end, '<', '>', '&', '"', '\'');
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
    os << headerLine(version_, encoding_) << std::endl;
    root_.write(os, "");
    return os << std::endl;
}

std::ostream& operator<<(std::ostream& os, const XMLTree& tree) { return tree.write(os); }

// --- XMLReader ---

XMLReader::XMLReader(std::istream& in) : in_(in) {}

XMLReader::~XMLReader() = default;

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
    block_.resize(xmlparserBlockSize + blockPadding);
    const std::streamsize taken = source->sgetn(block_.data(), std::min<std::streamsize>(available, xmlparserBlockSize));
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

[[gnu::noinline]] inline void XMLReader::refill()
{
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
    if (pendingBegin_ < pendingEnd_) return deliver(pending_[pendingBegin_++], true);
    const char c = readByte();
    if (c == '&') return resolveReference();
    return deliver(c, false);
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

// The first byte in [p, end) of one of the classes in stops or special, or end. Sixteen bytes
// at a time: the block has room for a load that starts before its end.
template <unsigned char stops>
[[gnu::always_inline]] static inline const char* scanRun(const char* p, const char* end)
{
    constexpr unsigned char all = stops | special;
    while (p < end) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto is = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        __m128i hits = is('&') | is('\n') | is('\r');
        // Every white space byte lies at or below the blank; the class table settles the rest.
        if constexpr ((all & space) != 0) hits |= _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes);
        if constexpr ((all & lessThan) != 0) hits |= is('<');
        if constexpr ((all & greaterThan) != 0) hits |= is('>');
        if constexpr ((all & slash) != 0) hits |= is('/');
        if constexpr ((all & equals) != 0) hits |= is('=');
        if constexpr ((all & doubleQuote) != 0) hits |= is('"');
        if constexpr ((all & apostrophe) != 0) hits |= is('\'');
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask == 0) {
            p += 16;
            continue;
        }
        const char* const found = p + __builtin_ctz(mask);
        if (found >= end) return end;
        if (classOf(*found) & all) return found;
        p = found + 1;
    }
    return end;
}

template <unsigned char stops>
inline XMLReader::Char XMLReader::readRun(std::string& text, bool referencesStop)
{
    for (;;) {
        if (pendingBegin_ == pendingEnd_) {
            // A run of characters that neither stop nor need readChar, taken at once.
            const char* run = scanRun<stops>(next_, end_);
            if (run > next_) {
                text.append(next_, static_cast<std::size_t>(run - next_));
                column_ += static_cast<int>(run - next_);
                previous_ = run[-1];
                next_ = run;
            }
            // A stop that is neither a line end nor a reference is taken here.
            if (run < end_ && !(classOf(*run) & special)) {
                const char c = *next_++;
                ++column_;
                previous_ = c;
                return {c, false};
            }
        }
        const Char c = nextChar();
        if ((classOf(c.first) & stops) && (referencesStop || !c.second)) return c;
        text += c.first;
    }
}

[[gnu::always_inline]] inline bool XMLReader::readLast(char c) const
{
    return pendingBegin_ == pendingEnd_ && next_ > block_.data() && next_[-1] == c;
}

template <unsigned char stops>
inline XMLReader::Char XMLReader::readRunFrom(Char first, std::string& text, bool referencesStop)
{
    // A plain character of the block is read again as the run's first.
    if (!first.second && pendingBegin_ == pendingEnd_ && !(classOf(first.first) & (stops | special))) {
        --next_;
        --column_;
    } else {
        text.push_back(first.first);
    }
    return readRun<stops>(text, referencesStop);
}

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
    const char* const end = scanRun<space | slash | greaterThan>(next_, end_);
    if (end == end_ || (classOf(*end) & special)) return false;
    name = std::string_view(next_, static_cast<std::size_t>(end - next_));
    column_ += static_cast<int>(end + 1 - next_);
    previous_ = *end;
    next_ = end + 1;
    stop = {*end, false};
    return true;
}

inline bool XMLReader::takeTagName(Char first, std::string_view& name, Char& stop)
{
    if (first.second || pendingBegin_ != pendingEnd_ || (classOf(first.first) & (space | slash | greaterThan | special)))
        return false;
    --next_;
    --column_;
    if (takeTagName(name, stop)) return true;
    ++next_;
    ++column_;
    return false;
}

inline bool XMLReader::takeEndTag(std::string_view tag)
{
    if (pendingBegin_ != pendingEnd_ || static_cast<std::size_t>(end_ - next_) <= tag.size()) return false;
    const char* const close = next_ + tag.size();
    if (*close != '>' || !sameText(std::string_view(next_, tag.size()), tag) || scanRun<greaterThan>(next_, end_) != close)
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
            if (!(classOf(c) & (space | special))) {
                ++next_;
                ++column_;
                previous_ = c;
                return {c, false};
            }
            if (c == '\n' && previous_ != '\r') {
                ++next_;
                ++line_;
                column_ = 1;
                previous_ = c;
                continue;
            }
        }
        const Char c = nextChar();
        if (!isSpace(c.first)) return c;
    }
}

XMLReader::Char XMLReader::readIgnoreSpace() { return nextNonSpace(); }

XMLReader::Char XMLReader::readTagName(std::vector<char>& text, Char c)
{
    for (; !endsName(c.first); c = readChar()) text.push_back(c.first);
    return c;
}

inline char XMLReader::readAttributeName(Char& current, std::string& name)
{
    name.clear();
    current = readRunFrom<equals | space>(current, name, true);
    if (isSpace(current.first)) current = nextNonSpace();
    if (current.first != '=') throwError("Bad_attribute");

    const Char quote = nextNonSpace();
    if (quote.second || (quote.first != '"' && quote.first != '\'')) throwError("Bad_attribute");
    return quote.first;
}

inline void XMLReader::readAttributeValue(char quote, std::string& value, Char& current)
{
    value.clear();
    if (quote == '"')
        readRun<doubleQuote>(value, false);
    else
        readRun<apostrophe>(value, false);
    current = nextNonSpace();
}

template <unsigned char quoteClass>
inline const char* XMLReader::closingQuote(const char* value) const
{
    const char* const close = scanRun<quoteClass>(value, end_);
    return close < end_ && (classOf(*close) & quoteClass) ? close : nullptr;
}

template <typename Take>
inline bool XMLReader::takeAttribute(Char& current, Take&& take)
{
    if (current.second || pendingBegin_ != pendingEnd_ || (classOf(current.first) & (equals | space | special)))
        return false;
    const char* const name = next_ - 1;
    const char* const equalsSign = scanRun<equals | space>(next_, end_);
    if (equalsSign + 1 >= end_ || *equalsSign != '=') return false;
    const char quote = equalsSign[1];
    const char* const value = equalsSign + 2;
    const char* const close = quote == '"'    ? closingQuote<doubleQuote>(value)
                              : quote == '\'' ? closingQuote<apostrophe>(value)
                                              : nullptr;
    if (!close) return false;
    take(std::string_view(name, static_cast<std::size_t>(equalsSign - name)),
         std::string_view(value, static_cast<std::size_t>(close - value)));
    column_ += static_cast<int>(close + 1 - next_);
    previous_ = quote;
    next_ = close + 1;
    current = nextNonSpace();
    return true;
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

[[gnu::always_inline]] inline int XMLReader::peekByte()
{
    if (next_ == end_ && !fill()) return std::char_traits<char>::eof();
    return static_cast<unsigned char>(*next_);
}

int XMLReader::peek() { return peekByte(); }

bool XMLReader::atEnd() const { return in_.eof(); }

int XMLReader::getLine() const { return line_; }

[[gnu::always_inline]] inline XMLTextPool& XMLReader::pool()
{
    if (!pool_) pool_ = std::make_unique<XMLTextPool>();
    return *pool_;
}

inline const XMLText& XMLReader::intern(std::string_view text) { return pool().intern(text); }

std::string XMLReader::toString(const std::vector<char>& text)
{
    return std::string(intern(std::string_view(text.data(), text.size())).view());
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
    const auto [recent, found] = findRecent(recentTags_, lastTag_, oldestTag_, maxRecentTags,
                                            [name](const RecentTag& r) { return sameText(r.tag.view(), name); });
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
        c = reader_.readRun<space | slash | greaterThan>(name_, true);
        name = name_;
    }
    if (name.empty()) reader_.throwError("Empty_tag");
    RecentTag& recent = recentTag(name);
    element.tag_ = recent.tag;

    if (isSpace(c.first)) c = reader_.nextNonSpace();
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
        } else if (!sameText(recent.names[count], attribute->first)) {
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
        if (isSpace(c.first)) continue;
        skipLeadingSpace = false;
        reader_.readRunFrom<lessThan>(c, text, false);
        return;
    }
    reader_.readRun<lessThan>(text, false);
}

inline void XMLParser::readEndTag(const XMLElement& element)
{
    reader_.nextChar();  // the "/"
    if (reader_.takeEndTag(element.tag_.view())) return;
    name_.clear();
    reader_.readRun<greaterThan>(name_, false);
    if (name_ != element.tag_.view()) reader_.throwError("Start_and_end_tags_do_not_match");
}

// --- XmlSaxReader ---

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
    reader_.readRunFrom<lessThan>(c, text_, false);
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
        if (!sameText(name, name_)) name_.assign(name);
    } else {
        name_.clear();
        if (!endsName(c.first)) c = reader_.readRunFrom<space | slash | greaterThan>(c, name_, true);
    }
    // The pool holds the tag names given to it lately already: an end tag mostly repeats the one before.
    const auto [given, found] = findRecent(givenNames_, lastGiven_, oldestGiven_, maxGivenNames,
                                           [this](const std::string& n) { return sameText(n, name_); });
    if (!found) {
        pool_->internLater(name_);
        *given = name_;
    }
    if (isSpace(c.first)) c = reader_.nextNonSpace();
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
        if (sameText(set->tag, name_)) {
            guess = set.get();
            break;
        }
    }
    std::size_t count = 0;
    bool matches = guess != nullptr;
    const auto add = [&](std::string_view name, std::string_view value) {
        if (matches && !(count < guess->names.size() && sameText(guess->names[count], name))) {
            matches = false;
            keepFrom(*guess, count);
        }
        if (matches) {
            // A value that the map holds already is in the pool.
            std::string* const held = guess->values[count];
            if (held && sameText(*held, value)) {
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
