/*
 * The routine runs on its own copy of the record, taken when Routine is called, so later changes
 * to the delay do not reach it.
 */
#include "apps/events/SynchronizeInfo.h"

#include "apps/exceptions/ArgumentNullException.h"
#include "runtime/time/Time.h"

namespace apps {

SynchronizeInfo::SynchronizeInfo(std::function<void()> action, float time)
    : m_StartTime(runtime::Time::GetTime()), m_Action(std::move(action)), m_Time(time) {
    // Tests the member because the parameter has already been moved from.
    if (!m_Action) throw ArgumentNullException("The action has a null value!...");
}

float SynchronizeInfo::TimePassed() const {
    return runtime::Time::GetTime() - m_StartTime;
}

runtime::Coroutine SynchronizeInfo::Routine() const {
    return Run(*this);
}

runtime::Coroutine SynchronizeInfo::Run(SynchronizeInfo copy) {
    co_await runtime::WaitForSeconds{copy.m_Time};
    copy.IsCompleted = true;
    if (copy.m_Action) copy.m_Action();
}

}  // namespace apps
