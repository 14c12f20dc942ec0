/*
 * Wraps a vector of Ref and sends both index operators through one bounds check, whose message
 * gives the index and the size. The check covers the position only: an entry within range may
 * still read empty, and using that one throws MissingReference. Iteration goes straight to the
 * vector, so adding entries while looping can invalidate the iterators.
 */
#pragma once
// A list of references whose index operator is checked: an index out of
// range throws instead of reading past the end.

#include "engine/core/Ref.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

template <typename T>
class RefList {
public:
    RefList() = default;
    RefList(std::initializer_list<Ref<T>> items) : items_(items) {}

    Ref<T>& operator[](std::ptrdiff_t index) { return items_.at(checked(index)); }
    const Ref<T>& operator[](std::ptrdiff_t index) const { return items_.at(checked(index)); }

    void push_back(Ref<T> item) { items_.push_back(std::move(item)); }
    std::size_t size() const { return items_.size(); }
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::size_t checked(std::ptrdiff_t index) const {
        // The signed index lets the message say -1 instead of a huge unsigned number. On an empty
        // list every index throws.
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
            throw std::out_of_range("index " + std::to_string(index) + " is out of range for a list of " +
                                    std::to_string(items_.size()));
        return static_cast<std::size_t>(index);
    }
    std::vector<Ref<T>> items_;
};

} // namespace engine
