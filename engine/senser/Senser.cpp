/*
 * Serves an on/off switch stored as an integer in its asset. Wake must come before any read or
 * change, because Field throws until it has bound the saved field. Changes are written first and
 * then announced to listeners.
 */
#include "engine/senser/Senser.h"

#include "engine/di/DIContainer.h"
#include "engine/exceptions/NullReferenceException.h"

namespace Engine {

void Senser::Wake() {
    if (!_info) throw Exceptions::NullReferenceException("The SenserInfo has a null value!...");
    m_Type = _info->type;
    m_IsEnable = &_info->isEnable;
}

void Senser::Inject() {
    DI::DIContainer::Register<ISenser>(SharedAs<ISenser>());
}

Data::FieldKey<int>& Senser::Field() {
    if (m_IsEnable == nullptr)
        throw Exceptions::NullReferenceException("The senser is used before its wake.");
    return *m_IsEnable;
}

bool Senser::isEnable() {
    return Field().value() == 1;
}

void Senser::SwitchEnable() {
    Data::FieldKey<int>& field = Field();
    // Any value other than 1 counts as off, so it turns to 1.
    field.value(field.value() == 1 ? 0 : 1);
    Notify(isEnable());
}

void Senser::SetEnable(bool enable) {
    // Setting the current state again neither writes nor notifies.
    if (isEnable() == enable) return;
    Field().value(enable ? 1 : 0);
    Notify(enable);
}

void Senser::Notify(bool enable) {
    m_OnProductUpdated.Events.Invoke(
        [enable](ISenserUpdated& listener) { listener.OnSenserUpdated(enable); });
}

void Senser::VisitFields(runtime::FieldVisitor& v) {
    runtime::Object::VisitFields(v);
    v.Visit("_info", _info);
}

}  // namespace Engine
