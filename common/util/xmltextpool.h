#pragma once

#include "tqutil/largetable.h"
#include "tqutil/xmlparser.h"
#include "xmlscan.h"
#include "xmltextarena.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

// Each distinct text once, for the pool's lifetime. Texts makes the entries: add stores a copy
// of a text and returns its entry, view reads one back. The table probes linearly, so that a
// collision mostly stays in the line of memory already fetched.
template <typename Texts>
class TextPool {
public:
    using Entry = typename Texts::Entry;

    TextPool() : slots_(1024) {}

    // The entry of text, valid until the next call.
    const Entry& intern(std::string_view text) { return intern(xmlscan::hashText(text), text); }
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
        const std::uint32_t hash = xmlscan::hashText(text);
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
    bool later(std::string_view text, std::uint32_t target) { return stage(xmlscan::hashText(text), text, target); }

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
        const bool same = r.index != 0 && r.hash == hash && xmlscan::sameText(std::string_view(r.chars, r.size), text);
        return same ? r.index : 0;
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
        const std::size_t slot =
            find(hash, [&](std::uint32_t index) { return xmlscan::sameText(Texts::view(entries_[index]), text); });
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
            const std::size_t size = std::max(bytes, xmlscan::blockSize);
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
