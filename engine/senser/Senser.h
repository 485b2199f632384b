#pragma once

#include <memory>

#include "engine/data/FieldKey.h"
#include "engine/di/IAwake.h"
#include "engine/di/IDependency.h"
#include "engine/events/Event.h"
#include "engine/senser/ISenser.h"
#include "engine/senser/SenserInfo.h"
#include "runtime/scene/Object.h"

namespace Engine {

// A switch service over its asset's saved field; registered under ISenser as one of many.
class Senser : public runtime::Object, public ISenser, public DI::IDependency, public virtual IAwake {
public:
    // A switch of an asset (the composition root's lists set it from a file).
    explicit Senser(std::shared_ptr<SenserInfo> info = nullptr) : _info(std::move(info)) {}

    Event<ISenserUpdated>& OnProductUpdated() override { return m_OnProductUpdated; }
    bool isEnable() override;
    void SwitchEnable() override;
    void SetEnable(bool enable) override;
    // Registers under ISenser as one of many.
    void Inject() override;
    // Takes the asset's kind and saved field (shared, not copied).
    void Wake() override;

    // The kind, copied from the asset at wake.
    SenserType type() const { return m_Type; }

    void VisitFields(runtime::FieldVisitor& v) override;

private:
    Data::FieldKey<int>& Field();
    void Notify(bool enable);

    Event<ISenserUpdated> m_OnProductUpdated;
    std::shared_ptr<SenserInfo> _info;
    SenserType m_Type = SenserType::Audio;
    Data::FieldKey<int>* m_IsEnable = nullptr;
};

}  // namespace Engine
