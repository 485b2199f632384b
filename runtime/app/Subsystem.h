#pragma once

namespace runtime {

class Scene;

// An engine service with hooks into the frame (physics, navigation, rendering, ...). Subsystems
// run in ascending Order() within each phase.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Position within each phase; lower runs first.
    virtual int Order() const { return 0; }
    // Frame step 1: platform events into the input state.
    virtual void PollEvents() {}
    // A scene's objects are about to be destroyed.
    virtual void SceneUnloading(Scene& scene) {}
    // A scene's objects were created and their creation callbacks ran.
    virtual void SceneLoaded(Scene& scene) {}
    // Frame step 4, after the fixed-step callbacks and routines: physics, ropes, contacts.
    virtual void FixedStep(float step) {}
    // Frame step 5: pointer taps on colliders and the user interface.
    virtual void DispatchPointer() {}
    // Frame step 7, after routines: tweens and animation.
    virtual void AfterUpdate(float deltaTime) {}
    // Frame step 8, after the late callbacks: camera placement.
    virtual void AfterLateUpdate(float deltaTime) {}
    // Frame step 9: draw the scene and the user interface.
    virtual void Render() {}
    // Frame step 9: the immediate-mode GUI pass and present.
    virtual void RenderGui() {}
    // After the deferred destroys.
    virtual void EndFrame() {}
    // The application went to the background (true) or came back (false).
    virtual void ApplicationPause(bool paused) {}
};

}  // namespace runtime
