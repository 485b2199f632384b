#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "runtime/assets/TemplateDocument.h"

namespace runtime {

class Component;
class GameObject;

// What the level editor edits, without any window or input: a template document, the selected
// node, and an undo history in which every edit is one step. Each step keeps the document's text
// before and after, so undo and redo give back exactly the file that was there.
class EditorModel {
public:
    explicit EditorModel(std::unique_ptr<TemplateDocument> document);
    ~EditorModel();

    // Opens a template file for editing; throws LoadError.
    static std::unique_ptr<EditorModel> Open(const std::string& path);

    TemplateDocument& Document() const { return *m_Document; }
    // The text of the document as it stands.
    const std::string& Text() const { return m_Text; }
    // Grows at every change of the document (edits, undo, redo, reloads), so views know to rebuild.
    int Revision() const { return m_Revision; }
    // True when the document differs from its file.
    bool Dirty() const { return m_Text != m_SavedText; }

    // The selected node, or null.
    GameObject* Selected() const;
    // Selects an object's node (itself, or the template instance it is a part of); null clears.
    void Select(const GameObject* object);

    // The child indices leading from the root to a node.
    std::vector<size_t> PathOf(const GameObject& node) const;
    // The node at a path, or null; a path into a template instance stops at the instance.
    GameObject* NodeAt(const std::vector<size_t>& path) const;
    // The node a live copy's object stands for, given the copy's root object; null when none.
    GameObject* NodeFor(const GameObject& copyRoot, const GameObject& copyObject) const;

    // Moves a node to a local position.
    void Move(GameObject& node, const glm::vec3& localPosition);
    // Turns a node to local Euler angles in degrees.
    void Rotate(GameObject& node, const glm::vec3& degrees);
    // Adds objects described in the file form under a parent and selects the first; throws LoadError.
    std::vector<GameObject*> Add(GameObject& parent, const std::vector<nlohmann::json>& descriptions,
                                 const std::string& label);
    // Deletes a node (not the root) and what is below it.
    void Delete(GameObject& node);
    // Sets fields of a component from values in the file form; throws LoadError and changes nothing.
    void ChangeFields(Component& component, const nlohmann::json& fields);
    // Runs a change of the document as one step; false when it changed nothing. A change that
    // throws is taken back whole and the exception passed on.
    bool Edit(const std::string& label, const std::function<void(TemplateDocument&)>& change);
    // Makes one step of changes written straight into the document's objects (the inspector);
    // false when there were none.
    bool Commit(const std::string& label);

    // A drag: the node follows MoveTo without steps, and EndMove makes the whole drag one step.
    void BeginMove(GameObject& node);
    void MoveTo(const glm::vec3& localPosition);
    void EndMove();
    bool Moving() const { return m_Moving.has_value(); }

    bool CanUndo() const { return m_Index > 0; }
    bool CanRedo() const { return m_Index < m_Steps.size(); }
    // The label of the step undo or redo would take; empty when none.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Takes the last step back; false when there is none or the document cannot be rebuilt.
    bool Undo();
    // Makes the step taken back again.
    bool Redo();

    // Writes the document to its file; false with the reason.
    bool Save(std::string& error);
    // Reads the file again, after it changed outside the editor; the history is kept, and undo
    // goes back to the text from before. Throws LoadError and keeps the document then.
    void Reload();
    // Builds the document again from its text, after templates it uses changed; the history and
    // the selection stay. False when the text no longer loads (the document stays as it was).
    bool Refresh();
    // What the last Save or Describe could not write.
    const std::vector<std::string>& Problems() const { return m_Document->Problems(); }

private:
    struct Step {
        std::string label;
        std::string before;
        std::string after;
        std::optional<std::vector<size_t>> selectionBefore;
        std::optional<std::vector<size_t>> selectionAfter;
    };
    void Push(const std::string& label, std::string after);
    bool Restore(const std::string& text, const std::optional<std::vector<size_t>>& selection);

    std::unique_ptr<TemplateDocument> m_Document;
    std::string m_Text;
    std::string m_SavedText;
    std::optional<std::vector<size_t>> m_Selection;
    std::vector<Step> m_Steps;
    size_t m_Index = 0;
    int m_Revision = 0;
    std::optional<std::vector<size_t>> m_Moving;
    std::optional<std::vector<size_t>> m_SelectionBeforeEdit;
};

}  // namespace runtime
