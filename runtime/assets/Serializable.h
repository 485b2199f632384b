#pragma once

namespace runtime {

class FieldVisitor;

// Anything with editor fields: components, assets and plain service objects in lists.
class Serializable {
public:
    virtual ~Serializable() = default;
    // Lists the editor fields; this one registration drives loading, copying and the inspector.
    virtual void VisitFields(FieldVisitor& visitor) {}
};

}  // namespace runtime
