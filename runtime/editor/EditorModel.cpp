/*
 * Edits a template document and keeps an undo history of whole texts. A change is made straight on
 * the document's objects, then Commit writes the document out as text and stores a step if it
 * differs from m_Text, the last committed state. Undo and Redo build a new document from a stored
 * text, which replaces every object in it. For this reason the selection and a running drag are
 * held as paths of child indices, and pointers to nodes must not be kept across a Restore.
 */
#include "runtime/editor/EditorModel.h"

#include <nlohmann/json.hpp>

#include "runtime/assets/AssetWriter.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/LoadError.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

namespace {
// Steps kept; the oldest go first.
constexpr size_t kHistory = 200;
}  // namespace

EditorModel::EditorModel(std::unique_ptr<TemplateDocument> document) : m_Document(std::move(document)) {
    m_Text = m_Document->Text();
    auto onDisk = FileSystem::ReadAsset(m_Document->Path());
    // A file in another form than the writer's counts as changed until it is saved.
    m_SavedText = onDisk ? *onDisk : std::string();
}

EditorModel::~EditorModel() = default;

std::unique_ptr<EditorModel> EditorModel::Open(const std::string& path) {
    return std::make_unique<EditorModel>(TemplateDocument::Load(path));
}

GameObject* EditorModel::Selected() const { return m_Selection ? NodeAt(*m_Selection) : nullptr; }

// An object that NodeOf maps to no node clears the selection, just as null does.
void EditorModel::Select(const GameObject* object) {
    GameObject* node = object ? m_Document->NodeOf(*object) : nullptr;
    if (node == nullptr) {
        m_Selection.reset();
        return;
    }
    m_Selection = PathOf(*node);
}

// Walks up from the node and puts each index in front, so the path reads from the root down: the
// third child of the root's first child is {0, 2}. The root itself has the empty path.
std::vector<size_t> EditorModel::PathOf(const GameObject& node) const {
    std::vector<size_t> path;
    for (const GameObject* at = &node; at != nullptr && at != &m_Document->Root(); at = at->GetParent()) {
        const GameObject* parent = at->GetParent();
        if (parent == nullptr) break;
        const auto& siblings = parent->GetChildren();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == at) path.insert(path.begin(), i);
    }
    return path;
}

GameObject* EditorModel::NodeAt(const std::vector<size_t>& path) const {
    GameObject* at = &m_Document->Root();
    for (size_t index : path) {
        // A node that is itself an instance of a template ends the walk, so a path leading deeper
        // into it gives the instance as a whole.
        if (!m_Document->TemplateOf(*at).empty()) break;
        if (index >= at->GetChildren().size()) return nullptr;
        at = at->GetChildren()[index].get();
    }
    return m_Document->NodeOf(*at);
}

// Finds the document's node for an object in a separate copy by taking its child indices under
// copyRoot. The copy must have the same child order as the document. An object that does not lie
// under copyRoot gives null.
GameObject* EditorModel::NodeFor(const GameObject& copyRoot, const GameObject& copyObject) const {
    std::vector<size_t> path;
    const GameObject* at = &copyObject;
    for (; at != nullptr && at != &copyRoot; at = at->GetParent()) {
        const GameObject* parent = at->GetParent();
        if (parent == nullptr) return nullptr;
        const auto& siblings = parent->GetChildren();
        size_t index = siblings.size();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == at) index = i;
        path.insert(path.begin(), index);
    }
    if (at == nullptr) return nullptr;
    return NodeAt(path);
}

void EditorModel::Push(const std::string& label, std::string after) {
    // m_Index counts the steps in effect, so this drops the undone ones: with 5 steps and 2
    // undone, the new step becomes the fourth and the old fourth and fifth are gone.
    m_Steps.resize(m_Index);
    // The step takes m_Text as its before state, so this must run before m_Text is replaced.
    m_Steps.push_back(Step{label, m_Text, after, m_SelectionBeforeEdit ? m_SelectionBeforeEdit : m_Selection, m_Selection});
    if (m_Steps.size() > kHistory) m_Steps.erase(m_Steps.begin());
    m_Index = m_Steps.size();
    m_Text = std::move(after);
    ++m_Revision;
}

// The new document is built before anything is replaced, so a text that does not load returns
// false and leaves the model as it was. On success a running drag is dropped.
bool EditorModel::Restore(const std::string& text, const std::optional<std::vector<size_t>>& selection) {
    std::unique_ptr<TemplateDocument> rebuilt;
    try {
        rebuilt = TemplateDocument::FromText(text, m_Document->Path());
    } catch (const LoadError&) {
        return false;
    }
    m_Document = std::move(rebuilt);
    m_Text = text;
    m_Selection = selection;
    m_Moving.reset();
    ++m_Revision;
    return true;
}

bool EditorModel::Edit(const std::string& label, const std::function<void(TemplateDocument&)>& change) {
    // Kept because the change may itself move the selection, as Add and Delete do; Push stores it
    // so that Undo can bring it back.
    m_SelectionBeforeEdit = m_Selection;
    try {
        change(*m_Document);
    } catch (...) {
        // Rebuilding from the last committed text removes a half-made change before the exception
        // goes on to the caller.
        Restore(m_Text, m_SelectionBeforeEdit);
        m_SelectionBeforeEdit.reset();
        throw;
    }
    bool changed = Commit(label);
    m_SelectionBeforeEdit.reset();
    return changed;
}

bool EditorModel::Commit(const std::string& label) {
    std::string text = m_Document->Text();
    // Comparing texts means that an edit with no visible effect in the file adds no step and
    // leaves the redo steps in place.
    if (text == m_Text) return false;
    Push(label, std::move(text));
    return true;
}

void EditorModel::Move(GameObject& node, const glm::vec3& localPosition) {
    Edit("Move " + node.GetName(), [&](TemplateDocument&) { node.GetTransform().SetLocalPosition(localPosition); });
}

void EditorModel::Rotate(GameObject& node, const glm::vec3& degrees) {
    Edit("Turn " + node.GetName(), [&](TemplateDocument& document) { document.SetEulerAngles(node, degrees); });
}

std::vector<GameObject*> EditorModel::Add(GameObject& parent, const std::vector<nlohmann::json>& descriptions,
                                          const std::string& label) {
    std::vector<GameObject*> added;
    Edit(label, [&](TemplateDocument& document) {
        added = document.Add(parent, descriptions);
        // Selecting inside the edit makes the new object the step's selection after the change, so
        // Redo selects it again.
        if (!added.empty()) Select(added.front());
    });
    return added;
}

void EditorModel::Delete(GameObject& node) {
    if (&node == &m_Document->Root() || !m_Document->IsNode(node)) return;
    Edit("Delete " + node.GetName(), [&](TemplateDocument& document) {
        // A selection on the node or anywhere below it is dropped, and this is done before Remove,
        // while the parent links still hold.
        for (const GameObject* at = Selected(); at != nullptr; at = at->GetParent())
            if (at == &node) m_Selection.reset();
        document.Remove(node);
    });
}

void EditorModel::ChangeFields(Component& component, const nlohmann::json& fields) {
    Edit("Change " + component.GetGameObject().GetName(),
         [&](TemplateDocument& document) { document.ReadFields(component, fields); });
}

// Starts a drag. MoveTo then writes positions without recording them and EndMove commits once, so
// fifty pointer movements become one undo step, and a drag that ends where it began becomes none.
// The root and objects that are not nodes cannot be dragged.
void EditorModel::BeginMove(GameObject& node) {
    if (!m_Document->IsNode(node) || &node == &m_Document->Root()) return;
    m_Moving = PathOf(node);
}

void EditorModel::MoveTo(const glm::vec3& localPosition) {
    if (!m_Moving) return;
    if (GameObject* node = NodeAt(*m_Moving)) node->GetTransform().SetLocalPosition(localPosition);
}

void EditorModel::EndMove() {
    if (!m_Moving) return;
    GameObject* node = NodeAt(*m_Moving);
    m_Moving.reset();
    if (node != nullptr) Commit("Move " + node->GetName());
}

std::string EditorModel::UndoLabel() const { return CanUndo() ? m_Steps[m_Index - 1].label : ""; }
std::string EditorModel::RedoLabel() const { return CanRedo() ? m_Steps[m_Index].label : ""; }

bool EditorModel::Undo() {
    if (!CanUndo()) return false;
    // With m_Index at 3 this restores the text before step 2, counted from zero, and the index
    // becomes 2; Redo then takes the same step's after text. The index moves only once Restore has
    // succeeded.
    const Step& step = m_Steps[m_Index - 1];
    if (!Restore(step.before, step.selectionBefore)) return false;
    --m_Index;
    return true;
}

bool EditorModel::Redo() {
    if (!CanRedo()) return false;
    const Step& step = m_Steps[m_Index];
    if (!Restore(step.after, step.selectionAfter)) return false;
    ++m_Index;
    return true;
}

bool EditorModel::Save(std::string& error) {
    // Whatever was written straight into the objects and not yet committed goes into the file too.
    Commit("Change");
    if (!AssetWriter::WriteFile(m_Document->Path(), m_Text, error)) return false;
    // Set only after the write succeeded, so a failed save leaves the record of the saved text as
    // it was.
    m_SavedText = m_Text;
    return true;
}

// Rebuilds the objects from the last committed text. Anything written into them since then is
// lost, and no step is added.
bool EditorModel::Refresh() {
    std::string text = m_Text;
    return Restore(text, m_Selection);
}

void EditorModel::Reload() {
    // Loaded first, so if this throws, the current document and history are untouched.
    auto fresh = TemplateDocument::Load(m_Document->Path());
    std::string text = fresh->Text();
    auto onDisk = FileSystem::ReadAsset(m_Document->Path());
    m_SavedText = onDisk ? *onDisk : std::string();
    if (text == m_Text) return;
    auto selection = m_Selection;
    m_SelectionBeforeEdit = m_Selection;
    m_Document = std::move(fresh);
    // The reload is a step of its own, so Undo returns to the text held before it.
    Push("Reload " + m_Document->Path(), std::move(text));
    m_SelectionBeforeEdit.reset();
    m_Selection = selection;
    // The kept path may lead nowhere in the new document.
    if (!Selected()) m_Selection.reset();
}

}  // namespace runtime
