#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <vector>

namespace Engine::Data {

// Binary search and sorted insertion over lists kept in ascending order.
class IBinarySearchExtensions {
public:
    // Three-way comparison of a list element with the searched value (<0, 0, >0).
    template <class T>
    using Comparison = std::function<int(const T& element, const T& value)>;

    // True with the position of an equal element; otherwise false with the insertion position
    // (every element before it compares lower).
    template <class T>
    static bool TryToFindItem(const std::vector<T>& list, const T& value, const Comparison<T>& comparison,
                              int& index) {
        size_t low = 0;
        size_t high = list.size();
        while (low < high) {
            size_t mid = low + (high - low) / 2;
            int order = comparison(list[mid], value);
            if (order == 0) {
                index = static_cast<int>(mid);
                return true;
            }
            if (order < 0)
                low = mid + 1;
            else
                high = mid;
        }
        index = static_cast<int>(low);
        return false;
    }
    // The same with the elements' own ordering.
    template <class T>
    static bool TryToFindItem(const std::vector<T>& list, const T& value, int& index) {
        return TryToFindItem<T>(list, value, DefaultComparison<T>(), index);
    }
    // Inserts value in sorted position unless an equal element is present.
    template <class T>
    static void InsertSortedList(std::vector<T>& list, const T& value, const Comparison<T>& comparison) {
        int index = 0;
        if (!TryToFindItem<T>(list, value, comparison, index)) list.insert(list.begin() + index, value);
    }
    // The same with the elements' own ordering.
    template <class T>
    static void InsertSortedList(std::vector<T>& list, const T& value) {
        InsertSortedList<T>(list, value, DefaultComparison<T>());
    }

private:
    template <class T>
    static Comparison<T> DefaultComparison() {
        return [](const T& a, const T& b) {
            auto order = a <=> b;
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        };
    }
};

}  // namespace Engine::Data
