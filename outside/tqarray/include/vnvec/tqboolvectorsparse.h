#pragma once

#include "vnvec/tqboolvector.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vnvec {

// Mark set over item indices in pages of P items: item i lies in page i / P at bit i % P.
// A page is all clear, all set, or explicit with P bits of its own.
template <int P>
class TqBoolVectorSparse {
    static_assert(P > 0 && P % 32 == 0);

public:
    enum class PageState : std::uint8_t { AllClear, AllSet, Explicit };

    TqBoolVectorSparse() = default;

    int size() const { return size_; }
    int numPages() const { return static_cast<int>(pages_.size()); }
    PageState pageState(int page) const { return pages_[page].state; }

    // ceil(n / P) pages; pages added are all set or all clear as asked, surplus pages go.
    void resize(int n, bool allSet)
    {
        assert(n >= 0);
        const std::size_t pages = (static_cast<std::size_t>(n) + P - 1) / P;
        std::erase_if(touched_, [pages](std::size_t page) { return page >= pages; });
        for (std::size_t page = pages_.size(); allSet && page < pages; ++page) touched_.push_back(page);
        pages_.resize(pages, Page{allSet ? PageState::AllSet : PageState::AllClear, {}});
        size_ = n;
    }

    // Every page all clear; explicit pages keep their bit storage for the next set. Visits only
    // the pages that are not all clear.
    void reset()
    {
        for (std::size_t page : touched_) pages_[page].state = PageState::AllClear;
        touched_.clear();
    }

    bool test(int i) const
    {
        assert(i >= 0 && i < size_);
        const Page& page = pages_[i / P];
        switch (page.state) {
        case PageState::AllClear: return false;
        case PageState::AllSet: return true;
        case PageState::Explicit: break;
        }
        return page.bits.test(i % P);
    }

    void set(int i) { testAndSet(i); }

    // Sets flag i; answers whether it was set before.
    bool testAndSet(int i)
    {
        assert(i >= 0 && i < size_);
        const auto at = static_cast<unsigned>(i);
        Page& page = pages_[at / P];
        if (page.state == PageState::AllSet) return true;
        if (page.state == PageState::AllClear) {
            page.bits.resize(P);
            page.bits.clearAll();
            page.state = PageState::Explicit;
            touched_.push_back(at / P);
        }
        const auto bit = static_cast<int>(at % P);
        const bool was = page.bits.test(bit);
        page.bits.set(bit);
        return was;
    }

private:
    struct Page {
        PageState state = PageState::AllClear;
        TqBoolVector bits;
    };

    std::vector<Page> pages_;
    // The pages that are not all clear, each once.
    std::vector<std::size_t> touched_;
    int size_ = 0;
};

}  // namespace vnvec
