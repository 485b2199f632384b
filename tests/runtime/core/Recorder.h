/*
 * Supplies a component that notes each lifecycle callback in one journal shared by the whole
 * process, so a test can compare the order of callbacks across objects. Nothing here empties the
 * journal: entries pile up until a caller clears it.
 */
#pragma once

#include <string>
#include <vector>

#include "runtime/assets/FieldVisitor.h"
#include "runtime/components/Component.h"
#include "runtime/coroutines/Coroutine.h"
#include "runtime/scene/GameObject.h"

namespace testing_support {

// The shared journal the recording components write their callbacks to.
inline std::vector<std::string>& Journal() {
    // Being a local static of an inline function, this is one vector for all test files, created
    // on first use.
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

// Writes "<label>.<Callback>" to the journal for every lifecycle callback.
class Recorder : public runtime::Component {
public:
    Recorder() = default;
    explicit Recorder(std::string label, int order = 0) : _label(std::move(label)), _order(order) {}

    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_label", _label);
        v.Visit("_order", _order);
        v.Visit("_peer", _peer);
        v.Visit("_peerObject", _peerObject);
    }
    // Filled by the constructor or from the '_order' key, so a scene file can set it too.
    int ExecutionOrder() const override { return _order; }
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void Write(const std::string& what) { Journal().push_back(_label + "." + what); }

    std::string _label = "r";
    int _order = 0;
    runtime::Ref<Recorder> _peer;
    runtime::Ref<runtime::GameObject> _peerObject;
};

}  // namespace testing_support
