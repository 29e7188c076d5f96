#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A tree of Depth levels whose leaves are shared T objects.
template <typename T, std::size_t Depth>
class MultiTree;

// The tree of one level: slots, each empty or holding a shared T. Copies share the slots.
template <typename T>
class MultiTree<T, 1> {
public:
    MultiTree() : MultiTree(0) {}
    explicit MultiTree(std::size_t slots) : slots_(std::make_shared<std::vector<std::shared_ptr<T>>>(slots)) {}

    std::size_t size() const { return slots_->size(); }

    // Slot i; std::out_of_range for i not below size().
    std::shared_ptr<T>& leaf(std::size_t i) { return slots_->at(i); }
    const std::shared_ptr<T>& leaf(std::size_t i) const { return slots_->at(i); }

private:
    std::shared_ptr<std::vector<std::shared_ptr<T>>> slots_;
};
