/*
 * Takes a snapshot of the joints' anchors on each enable; the two scaling methods have empty
 * bodies, so nothing uses the coefficient here.
 */
#include "game/gameplay/ScaleController.h"

#include "runtime/assets/FieldVisitor.h"
#include "runtime/physics/CharacterJoint.h"

void ScaleController::OnEnable() {
    // Cleared first so that enabling again does not append duplicates. Empty references are
    // skipped, so an index here can differ from the one in _joints.
    m_Anchors.clear();
    m_ConnectedAnchors.clear();
    for (const auto& reference : _joints) {
        if (runtime::CharacterJoint* joint = reference.Get()) {
            m_Anchors.push_back(joint->GetAnchor());
            m_ConnectedAnchors.push_back(joint->GetConnectedAnchor());
        }
    }
}

void ScaleController::SetScale(float) {}

void ScaleController::ApplyScale() {}

void ScaleController::VisitFields(runtime::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Visit("_scaleCoefficient", _scaleCoefficient);
    v.Visit("_joints", _joints);
}
