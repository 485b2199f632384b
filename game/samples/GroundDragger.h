#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/input/IBeginDrag.h"
#include "engine/input/IClick.h"
#include "engine/input/IDrag.h"
#include "engine/input/IEndDrag.h"
#include "runtime/components/Component.h"
#include "runtime/scene/Object.h"

namespace Engine {
class CrossRay;
}
namespace runtime {
class Camera;
class Text;
}  // namespace runtime

namespace Main::Samples {

class Draggable;

// Drags Draggable objects over the ground with the input pump: a drag that begins on one picks
// it up, every drag step puts it where the pointer's ray crosses the ground plane (kept inside
// the play area), and the release sets it down. Taps that are no drag are counted as clicks.
class GroundDragger : public runtime::Component,
                      public Engine::IBeginDrag,
                      public Engine::IDrag,
                      public Engine::IEndDrag,
                      public Engine::IClick {
public:
    GroundDragger();
    ~GroundDragger() override;

    // Makes the ground ray from _camera (or the main camera) and joins the four pointer channels.
    void OnEnable() override;
    // Leaves the pointer channels; an object in the air is set down where it is.
    void OnDisable() override;
    void OnBeginDrag(Engine::InputInfo data) override;
    void OnDrag(Engine::InputInfo data) override;
    void OnEndDrag(Engine::InputInfo data) override;
    void OnClick(Engine::InputInfo data) override;
    // A button target: every Draggable back to its starting position.
    void ResetPositions();

    // The object being dragged, or null.
    Draggable* dragged() const { return m_Dragged.Get(); }
    // Clicks delivered by the pump so far.
    int clicks() const { return m_Clicks; }
    // Drag steps delivered while an object was held.
    int dragSteps() const { return m_Steps; }

    void VisitFields(runtime::FieldVisitor& v) override;

    runtime::Ref<runtime::Camera> _camera;
    // Height of the ground plane the pointer ray crosses.
    float _groundHeight = 0.f;
    // Half extents (x, z) of the area objects stay in, around the world origin.
    glm::vec2 _area{4.f, 4.f};
    // How far a held object is lifted.
    float _lift = 0.3f;
    // Where the sample says what the pointer did.
    runtime::Ref<runtime::Text> _status;

private:
    void SetDown();
    void Say(const std::string& text);

    std::unique_ptr<Engine::CrossRay> m_Ray;
    runtime::Ref<Draggable> m_Dragged;
    glm::vec3 m_Grab{0.f};
    float m_Height = 0.f;
    int m_Clicks = 0;
    int m_Steps = 0;
    bool m_Subscribed = false;
};

}  // namespace Main::Samples
