#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/data/FieldKey.h"
#include "runtime/assets/FieldVisitor.h"

namespace Engine::Data {

// A sparse array of saved fields sharing one file; element i is saved under the base key
// followed directly by i. Elements stay sorted by index and are found by binary search.
template <class T>
class FieldArray : public runtime::Serializable {
public:
    // One element: its index and its saved field.
    class Element : public runtime::Serializable {
    public:
        Element() : m_Field(std::make_unique<FieldKey<T>>()) {}
        Element(int id, FieldKey<T> field)
            : m_ID(id), m_Field(std::make_unique<FieldKey<T>>(std::move(field))) {}
        Element(const Element& other)
            : m_ID(other.m_ID), m_Field(std::make_unique<FieldKey<T>>(*other.m_Field)) {}
        Element& operator=(const Element& other) {
            m_ID = other.m_ID;
            m_Field = std::make_unique<FieldKey<T>>(*other.m_Field);
            return *this;
        }
        Element(Element&&) noexcept = default;
        Element& operator=(Element&&) noexcept = default;

        // The element's index in the array.
        int id() const { return m_ID; }
        // The element's saved field (its address stays the same while the array lives).
        FieldKey<T>& field() const { return *m_Field; }
        // Elements compare by index alone.
        bool operator==(const Element& other) const { return m_ID == other.m_ID; }
        auto operator<=>(const Element& other) const { return m_ID <=> other.m_ID; }

        void VisitFields(runtime::FieldVisitor& v) override {
            v.Visit("m_ID", m_ID);
            v.Visit("m_Field", *m_Field);
        }

    private:
        int m_ID = 0;
        std::unique_ptr<FieldKey<T>> m_Field;
    };

    // An empty array, filled by the loader from an asset file.
    FieldArray() = default;
    // An array with elements 0 .. capacity - 1, each with the type's zero value as default.
    FieldArray(std::string key, std::string fileName, int capacity, bool autoSave)
        : m_AutoSave(autoSave), m_Key(std::move(key)), m_FileName(std::move(fileName)) {
        for (int i = 0; i < capacity; ++i) m_Elements.emplace_back(i, MakeField(i, T{}));
    }

    // The base key.
    const std::string& Key() const { return m_Key; }
    // The save file shared by every element.
    const std::string& FileName() const { return m_FileName; }
    // The elements in index order.
    const std::vector<Element>& Elements() const { return m_Elements; }

    // The value of element index (the element is added when missing).
    T operator[](int index) { return FindElement(index).value(); }
    // The same as the indexer.
    T Get(int index) { return FindElement(index).value(); }
    // Writes element index (InsertSortedElement).
    void Set(int index, const T& value) { InsertSortedElement(index, value); }
    // The saved field of element index (added when missing).
    FieldKey<T>& GetFieldKey(int index) { return FindElement(index); }

    // The saved field of element index; a missing element is added in sorted position with the
    // zero value as default, without writing anything.
    FieldKey<T>& FindElement(int index) {
        size_t low = 0;
        if (Element* found = Search(index, low)) return found->field();
        return Insert(low, index, T{});
    }
    // Writes value to element index; a missing element is added with value as its default and
    // nothing is written at this point.
    void InsertSortedElement(int index, const T& insertValue) {
        size_t low = 0;
        if (Element* found = Search(index, low)) {
            found->field().value(insertValue);
            return;
        }
        Insert(low, index, insertValue);
    }
    // Saves every element in list order.
    void Save() {
        for (auto& element : m_Elements) element.field().Save();
    }

    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("m_AutoSave", m_AutoSave);
        v.Visit("m_Key", m_Key);
        v.Visit("m_FileName", m_FileName);
        if (v.IsReading()) SaveFileName::CheckLoaded(m_FileName);
        v.Visit("m_Elements", m_Elements);
        // The binary search relies on the order; a duplicate id would be found or written twice.
        if (v.IsReading())
            for (size_t i = 1; i < m_Elements.size(); ++i)
                if (m_Elements[i].id() <= m_Elements[i - 1].id())
                    v.Refuse("m_Elements",
                             "element ids must be strictly ascending with no duplicates, but element " +
                                 std::to_string(i) + " has id " + std::to_string(m_Elements[i].id()) +
                                 " after id " + std::to_string(m_Elements[i - 1].id()));
    }

private:
    FieldKey<T> MakeField(int index, const T& value) const {
        return FieldKey<T>(m_Key + std::to_string(index), m_FileName, value, m_AutoSave);
    }
    Element* Search(int index, size_t& low) {
        size_t high = m_Elements.size();
        low = 0;
        while (low < high) {
            size_t mid = low + (high - low) / 2;
            int id = m_Elements[mid].id();
            if (id == index) return &m_Elements[mid];
            if (id < index)
                low = mid + 1;
            else
                high = mid;
        }
        return nullptr;
    }
    FieldKey<T>& Insert(size_t position, int index, const T& value) {
        auto at = m_Elements.insert(m_Elements.begin() + static_cast<std::ptrdiff_t>(position),
                                    Element(index, MakeField(index, value)));
        return at->field();
    }

    bool m_AutoSave = false;
    std::string m_Key;
    std::string m_FileName;
    std::vector<Element> m_Elements;
};

}  // namespace Engine::Data
