#include "runtime/assets/FieldList.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "runtime/assets/TypeRegistry.h"

namespace runtime {

namespace {

// A C++ type as a reader would write it: the registered file name when there is one.
std::string TypeText(const std::string& mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                 std::free);
    std::string text = status == 0 && plain ? plain.get() : mangled;
    // Namespaces say where the code lives, not what a file writes.
    size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

std::string Folded(const std::string& name) {
    std::string text;
    for (char c : name)
        if (c != '_') text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Edits between two names, a swap of neighbouring letters counting as one (the usual slip).
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::vector<FieldList::Field> FieldList::Of(Serializable& object) {
    FieldList list;
    object.VisitFields(list);
    return std::move(list.m_Fields);
}

std::vector<std::string> FieldList::NamesOf(Serializable& object) {
    std::vector<std::string> names;
    for (Field& field : Of(object)) names.push_back(std::move(field.name));
    return names;
}

std::string FieldList::Closest(const std::vector<std::string>& names, const std::string& wrong) {
    const std::string folded = Folded(wrong);
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& name : names) {
        size_t distance = Distance(folded, Folded(name));
        // Two letters off for most names, one for short ones: further off is another word.
        size_t allowed = std::min<size_t>(2, std::max<size_t>(1, Folded(name).size() / 4));
        if (distance > allowed) continue;
        if (best.empty() || distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

void FieldList::Add(const char* name, std::string kind) {
    if (name == nullptr) {
        // An element of the list being visited: its kind completes the list's entry.
        if (!m_Fields.empty() && m_Fields.back().name == m_ListName && m_Fields.back().kind == "list")
            m_Fields.back().kind = "list of " + kind;
        return;
    }
    m_Fields.push_back(Field{name, std::move(kind)});
}

void FieldList::Visit(const char* name, bool&) { Add(name, "true or false"); }
void FieldList::Visit(const char* name, int&) { Add(name, "whole number"); }
void FieldList::Visit(const char* name, int64_t&) { Add(name, "whole number"); }
void FieldList::Visit(const char* name, float&) { Add(name, "number"); }
void FieldList::Visit(const char* name, double&) { Add(name, "number"); }
void FieldList::Visit(const char* name, std::string&) { Add(name, "text"); }
void FieldList::Visit(const char* name, glm::vec2&) { Add(name, "[x, y]"); }
void FieldList::Visit(const char* name, glm::vec3&) { Add(name, "[x, y, z]"); }
void FieldList::Visit(const char* name, glm::vec4&) { Add(name, "[x, y, z, w]"); }
void FieldList::Visit(const char* name, glm::quat&) { Add(name, "rotation [x, y, z] in degrees"); }

void FieldList::VisitNested(const char* name, Serializable& value) {
    std::string kind = "object {";
    for (const Field& field : Of(value)) kind += (kind.back() == '{' ? "" : ", ") + field.name;
    Add(name, kind + "}");
}

void FieldList::VisitInline(const char* name, InlineSlot& slot) {
    Add(name, "object with a \"type\" (" + TypeText(slot.typeName) + ")");
}

void FieldList::VisitObjectRef(const char* name, ObjectRefSlot& slot) {
    Add(name, "id in the same file (" + TypeText(slot.typeName) + ")");
}

void FieldList::VisitAssetRef(const char* name, AssetRefSlot& slot) {
    Add(name, "asset path (" + TypeText(slot.typeName) + ")");
}

std::optional<size_t> FieldList::BeginArray(const char* name, size_t currentSize) {
    if (name != nullptr) {
        Add(name, "list");
        m_ListName = name;
    }
    // One element says what the list holds (an empty list shows a fresh one); nothing is written.
    return currentSize > 0 ? std::optional<size_t>(1) : std::optional<size_t>(0);
}

void FieldList::EndArray() {}

}  // namespace runtime
