#pragma once

#include "runtime/components/Component.h"
#include "runtime/imgui/FieldInspector.h"

namespace runtime {

class GameObject;

// The developer inspector: a window listing the loaded scenes' objects; the selected object's
// components show their editor fields, editable while the game runs. A key toggles it.
class DebugInspector : public Component {
public:
    void VisitFields(FieldVisitor& visitor) override;
    void Update() override;
    void OnGUI() override;

    // Chooses the object whose components are shown.
    void Select(GameObject* object);
    // The field paths drawn in the last pass, component by component.
    const std::vector<std::string>& Drawn() const { return m_Drawn; }

    // Shown now.
    bool _visible = false;
    // SDL key code that shows and hides the window (F1).
    int _toggleKey = 0x4000003A;

private:
    void DrawTree(GameObject& object);

    Ref<GameObject> m_Selected;
    FieldInspector m_Inspector;
    std::vector<std::string> m_Drawn;
};

// Registers the immediate-mode GUI's component types.
void RegisterImGuiLibrary();

}  // namespace runtime
