#pragma once

#include <stdexcept>
#include <string>

#include "runtime/app/Engine.h"
#include "runtime/scene/GameObject.h"

namespace testing_support {

// Thrown by the finders below: the test framework fails the one test that asked, with this
// message, and the other tests run on (a null pointer would end the whole test binary).
class NotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The active game object of that name in the loaded scenes; throws NotFound saying whether it is
// missing or only inactive (the engine's searches skip inactive objects, as play does).
runtime::GameObject& Found(runtime::Engine& engine, const std::string& name);

// The first active component of type T in the loaded scenes; throws NotFound the same way.
template <class T>
T& Found(runtime::Engine& engine, const std::string& what) {
    if (T* active = engine.FindObjectOfType<T>()) return *active;
    if (T* inactive = engine.FindObjectOfType<T>(true))
        throw NotFound(what + " is on the inactive object '" + inactive->GetGameObject().GetName() +
                       "': activate it first, or search with includeInactive");
    throw NotFound("no " + what + " in the loaded scenes");
}

}  // namespace testing_support
