#pragma once

#include <iterator>
#include <utility>

#include "engine/di/LiveRef.h"
#include "engine/exceptions/ArgumentNullException.h"

namespace Engine::DI {

// A lazy view of the live elements of a list; the list is read only while iterating.
template <class Range>
class NonNullSequence {
public:
    using Inner = decltype(std::begin(std::declval<const Range&>()));

    // Steps over the elements of the source that are live.
    class iterator {
    public:
        using value_type = std::remove_cvref_t<decltype(*std::declval<Inner>())>;
        using reference = const value_type&;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        iterator() = default;
        iterator(Inner at, Inner end) : m_At(at), m_End(end) { Skip(); }
        reference operator*() const { return *m_At; }
        iterator& operator++() {
            ++m_At;
            Skip();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_At == other.m_At; }

    private:
        void Skip() {
            while (m_At != m_End && !Engine::IsLive(*m_At)) ++m_At;
        }
        Inner m_At{};
        Inner m_End{};
    };

    explicit NonNullSequence(const Range* source) : m_Source(source) {}
    // Starts an enumeration; a missing source fails here, at the first step.
    iterator begin() const {
        if (m_Source == nullptr) throw Exceptions::ArgumentNullException("The source has a null value!..");
        return iterator(std::begin(*m_Source), std::end(*m_Source));
    }
    iterator end() const {
        if (m_Source == nullptr) return iterator();
        return iterator(std::end(*m_Source), std::end(*m_Source));
    }

private:
    const Range* m_Source;
};

// Helpers over the container's collections.
class DIExtension {
public:
    // The live elements of source, in order, read lazily.
    template <class Range>
    static NonNullSequence<Range> NonNull(const Range& source) {
        return NonNullSequence<Range>(&source);
    }
    // The same over a source that may be missing; a missing one fails when enumerated.
    template <class Range>
    static NonNullSequence<Range> NonNull(const Range* source) {
        return NonNullSequence<Range>(source);
    }
};

}  // namespace Engine::DI
