/*
 * Checks that the test finders return an active object and raise NotFound, with a message giving
 * the reason, for an inactive or missing one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/runtime/core/Recorder.h"
#include "tests/support/Found.h"
#include "tests/support/TestEngine.h"

namespace {

// Returns the message of the NotFound raised by find, or "found" if nothing is raised. No expected
// message occurs in that word, so a finder that wrongly succeeds fails its case.
std::string Refusal(const std::function<void()>& find) {
    try {
        find();
    } catch (const testing_support::NotFound& error) {
        return error.what();
    }
    return "found";
}

// The finders return what is active and refuse, with a message a test fails on, what is inactive
// or missing.
TEST(FoundTest, InactiveOrMissingObjectsFailTheTestWithAMessage) {
    testing_support::TestEngine engine;
    auto on = runtime::GameObject::Create("On");
    auto off = runtime::GameObject::Create("Off");
    off->AddComponent<testing_support::Recorder>();
    // Child is never switched off itself: it is inactive only through its parent, which the finder
    // has to notice.
    auto child = runtime::GameObject::Create("Child");
    child->SetParent(off.get(), false);
    off->SetActive(false);
    engine.Load({on, off});
    engine.Frames(1);
    EXPECT_EQ(&testing_support::Found(engine.Get(), "On"), on.get());
    const struct {
        std::function<void()> find;
        std::string message;
    } cases[] = {
        {[&] { testing_support::Found(engine.Get(), "Off"); }, "'Off' is inactive"},
        {[&] { testing_support::Found(engine.Get(), "Child"); }, "'Child' is inactive"},
        {[&] { testing_support::Found(engine.Get(), "Nowhere"); }, "no object named 'Nowhere'"},
        {[&] { testing_support::Found<testing_support::Recorder>(engine.Get(), "the recorder"); },
         "the recorder is on the inactive object 'Off'"},
    };
    for (const auto& c : cases) EXPECT_NE(Refusal(c.find).find(c.message), std::string::npos) << Refusal(c.find);
}

}  // namespace
