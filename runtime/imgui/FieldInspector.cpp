/*
 * Draws an object's registered fields as Dear ImGui widgets and writes edits straight back into
 * them. Inspect resets the walk state, then the target calls back one visit per field; a visit
 * takes its label first and draws only while no enclosing node is closed. Nested values, inline
 * objects and arrays add a path part around their contents, and the array stack numbers unnamed
 * elements. Whatever a container pushes it must also pop, or the paths and hidden depth of later
 * fields drift.
 */
#include "runtime/imgui/FieldInspector.h"

#include <imgui.h>

#include <cctype>
#include <cstring>

#include "runtime/assets/FieldList.h"
#include "runtime/assets/TypeRegistry.h"

namespace runtime {

void FieldInspector::Inspect(Serializable& target) {
    m_Drawn.clear();
    m_Path.clear();
    m_Arrays.clear();
    m_Hidden = 0;
    m_Kinds.clear();
    // Collected before the walk, because Hint looks the kinds up while the fields are being drawn.
    for (const FieldList::Field& field : FieldList::Of(target)) m_Kinds[field.name] = field.kind;
    target.VisitFields(*this);
}

// For example "_layerMask" of kind "whole number" becomes "layer mask: whole number, one bit per
// layer (-1: every layer)".
std::string FieldInspector::Help(const std::string& field, const std::string& kind) {
    // Code prefixes say nothing to a designer; camel case reads as words.
    std::string name = field;
    if (name.rfind("m_", 0) == 0) name.erase(0, 2);
    while (!name.empty() && name[0] == '_') name.erase(0, 1);
    std::string words;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Only a capital after a non-capital starts a word, so runs stay together: "useHDR" gives
        // "use hdr".
        if (std::isupper(c) && i > 0 && !std::isupper(static_cast<unsigned char>(name[i - 1]))) words += ' ';
        words += static_cast<char>(std::tolower(c));
    }
    std::string help = words + ": " + kind;
    // The size test keeps the subtraction from wrapping around on names shorter than four
    // characters.
    if (kind == "whole number" && words.size() >= 4 && words.compare(words.size() - 4, 4, "mask") == 0)
        help += ", one bit per layer (-1: every layer)";
    return help;
}

// Call it right after the widget, since ImGui's hover test refers to the last item. Kinds are
// known for top-level fields only, hence the empty path; array elements come without a name.
void FieldInspector::Hint(const char* name) {
    if (name == nullptr || !m_Path.empty() || !Shown() || !ImGui::IsItemHovered()) return;
    auto it = m_Kinds.find(name);
    if (it != m_Kinds.end()) ImGui::SetTooltip("%s", Help(it->first, it->second).c_str());
}

// Call it exactly once per field, hidden or not: it advances the element counter and records the
// path. The third unnamed element of "_points" gets the label "[2]" and the path "_points.[2]".
std::string FieldInspector::Label(const char* name) {
    std::string label;
    if (name != nullptr) {
        label = name;
    } else if (!m_Arrays.empty()) {
        label = "[" + std::to_string(m_Arrays.back().next++) + "]";
    }
    std::string path;
    for (const std::string& part : m_Path) path += part + ".";
    m_Drawn.push_back(path + label);
    return label;
}

void FieldInspector::Visit(const char* name, bool& value) {
    std::string label = Label(name);
    if (Shown()) ImGui::Checkbox(label.c_str(), &value);
    Hint(name);
}
void FieldInspector::Visit(const char* name, int& value) {
    std::string label = Label(name);
    if (Shown()) ImGui::DragInt(label.c_str(), &value);
    Hint(name);
}

void FieldInspector::Visit(const char* name, int64_t& value) {
    std::string label = Label(name);
    if (Shown()) ImGui::DragScalar(label.c_str(), ImGuiDataType_S64, &value);
    Hint(name);
}

void FieldInspector::Visit(const char* name, float& value) {
    std::string label = Label(name);
    if (Shown()) ImGui::DragFloat(label.c_str(), &value, 0.05f);
    Hint(name);
}

void FieldInspector::Visit(const char* name, double& value) {
    std::string label = Label(name);
    if (Shown()) ImGui::DragScalar(label.c_str(), ImGuiDataType_Double, &value, 0.05f);
    Hint(name);
}

void FieldInspector::Visit(const char* name, std::string& value) {
    char buffer[256];
    std::strncpy(buffer, value.c_str(), sizeof buffer - 1);
    // strncpy adds no terminator when the text fills the space it is given.
    buffer[sizeof buffer - 1] = '\0';
    std::string label = Label(name);
    if (Shown() && ImGui::InputText(label.c_str(), buffer, sizeof buffer)) value = buffer;
    Hint(name);
}

void FieldInspector::Visit(const char* name, glm::vec2& value) {
    std::string label = Label(name);
    if (Shown()) ImGui::DragFloat2(label.c_str(), &value.x, 0.05f);
    Hint(name);
}

void FieldInspector::Visit(const char* name, glm::vec3& value) {
    std::string label = Label(name);
    if (Shown()) ImGui::DragFloat3(label.c_str(), &value.x, 0.05f);
    Hint(name);
}

void FieldInspector::Visit(const char* name, glm::vec4& value) {
    std::string label = Label(name);
    if (Shown()) ImGui::ColorEdit4(label.c_str(), &value.x);
    Hint(name);
}

void FieldInspector::Visit(const char* name, glm::quat& value) {
    std::string label = Label(name);
    float xyzw[4] = {value.x, value.y, value.z, value.w};
    // The array is in x, y, z, w order while the glm constructor takes w first. Normalizing keeps
    // the rotation a unit quaternion after one component is dragged.
    if (Shown() && ImGui::DragFloat4(label.c_str(), xyzw, 0.01f))
        value = glm::normalize(glm::quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]));
}

void FieldInspector::VisitNested(const char* name, Serializable& value) {
    std::string label = Label(name);
    // Closed nodes still walk their fields, so that the drawn list names every field.
    bool open = Shown() && ImGui::TreeNode(label.c_str());
    // A depth rather than a flag: a node inside a closed one counts too, 0 to 1 to 2 and back, so
    // leaving the inner one does not reveal the outer one's fields.
    if (!open) ++m_Hidden;
    m_Path.push_back(label);
    // The outer array's counters are set aside, so unnamed fields inside this value do not use up
    // its numbers; swapping back lets the next element carry on.
    std::vector<Array> arrays;
    arrays.swap(m_Arrays);
    value.VisitFields(*this);
    m_Arrays.swap(arrays);
    m_Path.pop_back();
    // ImGui wants TreePop only for a node that reported itself open.
    if (open) {
        ImGui::TreePop();
    } else {
        --m_Hidden;
    }
}

void FieldInspector::VisitInline(const char* name, InlineSlot& slot) {
    std::string label = Label(name);
    if (!slot.current) {
        if (Shown()) ImGui::Text("%s: none", label.c_str());
        return;
    }
    if (Shown()) ImGui::Text("%s (%s)", label.c_str(), TypeRegistry::Get().NameOf(*slot.current).c_str());
    m_Path.push_back(label);
    std::vector<Array> arrays;
    arrays.swap(m_Arrays);
    if (Shown()) ImGui::Indent();
    slot.current->VisitFields(*this);
    if (Shown()) ImGui::Unindent();
    m_Arrays.swap(arrays);
    m_Path.pop_back();
}

void FieldInspector::VisitObjectRef(const char* name, ObjectRefSlot& slot) {
    std::string label = Label(name);
    if (!Shown()) return;
    if (!slot.current) {
        ImGui::Text("%s: none", label.c_str());
    } else if (slot.current->IsDestroyed()) {
        ImGui::Text("%s: %s (destroyed)", label.c_str(), slot.current->GetName().c_str());
    } else {
        ImGui::Text("%s: %s", label.c_str(), slot.current->GetName().c_str());
    }
    Hint(name);
}

void FieldInspector::VisitAssetRef(const char* name, AssetRefSlot& slot) {
    std::string label = Label(name);
    if (Shown()) ImGui::Text("%s: %s", label.c_str(), slot.current ? slot.current->GetPath().c_str() : "none");
    Hint(name);
}

std::optional<size_t> FieldInspector::BeginArray(const char* name, size_t currentSize) {
    std::string label = Label(name);
    // The label alone is the node's id and the size is only in its text, so the node stays open
    // when the count changes.
    bool open = Shown() && ImGui::TreeNode(label.c_str(), "%s (%zu)", label.c_str(), currentSize);
    // Must come before the path grows, or a top-level array would count as nested and get no
    // tooltip.
    Hint(name);
    if (!open) ++m_Hidden;
    m_Path.push_back(label);
    m_Arrays.push_back(Array{open, 0});
    return currentSize;
}

// Needs a matching BeginArray, whose entry remembers whether a tree node or a hidden level has to
// be undone.
void FieldInspector::EndArray() {
    if (m_Arrays.back().open) {
        ImGui::TreePop();
    } else {
        --m_Hidden;
    }
    m_Arrays.pop_back();
    m_Path.pop_back();
}

}  // namespace runtime
