/*
 * Draws a window with the object trees of the active and persistent scenes and, below them, the
 * selected object's components. Update flips the window on a key press, clicks in DrawTree set the
 * selection, and OnGUI hands each component that is not destroyed to the FieldInspector, whose
 * widgets write into the live object.
 */
#include "runtime/imgui/DebugInspector.h"

#include <imgui.h>

#include "runtime/app/Engine.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/imgui/ImGuiLayer.h"
#include "runtime/input/Input.h"
#include "runtime/scene/GameObject.h"

namespace runtime {

void DebugInspector::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor.Visit("_visible", _visible);
    visitor.Visit("_toggleKey", _toggleKey);
}

void DebugInspector::Update() {
    if (Input::GetKeyDown(_toggleKey)) _visible = !_visible;
}

void DebugInspector::Select(GameObject* object) { m_Selected = Ref<GameObject>::FromRaw(object); }

void DebugInspector::DrawTree(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.GetChildren().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (m_Selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // The instance id identifies the node, so objects with equal names open separately and a
    // renamed one stays open.
    bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(object.GetInstanceId())), flags,
                                  "%s%s", object.GetName().c_str(), object.ActiveSelf() ? "" : " (off)");
    // This asks about the item just submitted, so it must directly follow the node; standing
    // before the return, it lets closed nodes be selected too.
    if (ImGui::IsItemClicked()) Select(&object);
    if (!open) return;
    for (const auto& child : object.GetChildren())
        if (!child->IsDestroyed()) DrawTree(*child);
    // Only a node that reported open is popped. Leaves report open as well, so they reach this
    // line.
    ImGui::TreePop();
}

void DebugInspector::OnGUI() {
    // Cleared before the early return, so a hidden window reports no drawn fields.
    m_Drawn.clear();
    Engine* engine = Engine::Current();
    if (!_visible || engine == nullptr) return;
    ImGui::SetNextWindowPos(ImVec2(20.f, 20.f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(520.f, 760.f), ImGuiCond_FirstUseEver);
    // The window's close button clears the same flag the key toggles.
    if (ImGui::Begin("Inspector", &_visible)) {
        for (Scene* scene : {engine->Scenes().ActiveScene(), &engine->Scenes().PersistentScene()}) {
            if (scene == nullptr || !ImGui::CollapsingHeader(scene->GetName().c_str(), ImGuiTreeNodeFlags_DefaultOpen))
                continue;
            for (const auto& root : std::vector(scene->GetRootObjects()))
                if (!root->IsDestroyed()) DrawTree(*root);
        }
        if (GameObject* selected = m_Selected.Get()) {
            ImGui::Separator();
            ImGui::Text("%s  layer %d  tag %s", selected->GetName().c_str(), selected->GetLayer(),
                        selected->GetTag().c_str());
            // The loop runs over a copy, so it stays valid if the component list changes while
            // fields are edited.
            for (const auto& component : std::vector(selected->GetAllComponents())) {
                if (component->IsDestroyed()) continue;
                std::string type = TypeRegistry::Get().NameOf(*component);
                // Two components can have fields with the same label; the address keeps their
                // widget ids apart.
                ImGui::PushID(component.get());
                if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    m_Inspector.Inspect(*component);
                    // Inspect clears its own list each time, so the paths are gathered here, as in
                    // "DebugInspector._visible".
                    for (const std::string& path : m_Inspector.Drawn()) m_Drawn.push_back(type + "." + path);
                }
                ImGui::PopID();
            }
        }
        // Presses on the window belong to the GUI, not to the scene or the interface under it.
        if (ImGuiLayer* layer = ImGuiLayer::Current()) {
            ImVec2 position = ImGui::GetWindowPos();
            ImVec2 size = ImGui::GetWindowSize();
            layer->CoverArea(position.x, position.y, size.x, size.y);
        }
    }
    // ImGui wants End after every Begin, even when Begin returned false for a collapsed window.
    ImGui::End();
}

void RegisterImGuiLibrary() { TypeRegistry::Get().Register<DebugInspector>("DebugInspector"); }

}  // namespace runtime
