/*
 * Measures four kernel operations: looking up a service in the container, looking it up past
 * destroyed entries, calling every listener of a channel, and writing a saved field. The small
 * interfaces and classes at the top exist only to be registered or called. Each benchmark prepares
 * its data before the timed loop, and the container is static, so both lookup benchmarks empty it
 * first.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/FieldKey.h"
#include "engine/di/DIContainer.h"
#include "engine/events/InterfaceEvent.h"
#include "runtime/app/Application.h"
#include "runtime/scene/Object.h"

namespace {

class IService {
public:
    virtual ~IService() = default;
    virtual int Id() const = 0;
};

class Service : public runtime::Object, public IService {
public:
    explicit Service(int id) : m_Id(id) {}
    int Id() const override { return m_Id; }
    int m_Id;
};

class IListener {
public:
    virtual ~IListener() = default;
    virtual void Heard(int value) = 0;
};

class Listener : public runtime::Object, public IListener {
public:
    void Heard(int value) override { m_Sum += value; }
    // Gives each call a visible effect, so the measured work is more than an empty call.
    long m_Sum = 0;
};

void AsSingle(benchmark::State& state) {
    // Entries from an earlier run would otherwise stay in the static container and make the list
    // longer than the argument says.
    Engine::DI::DIContainer::Clear<IService>();
    for (int i = 0; i < state.range(0); ++i)
        Engine::DI::DIContainer::Register<IService>(std::make_shared<Service>(i));
    // DoNotOptimize keeps the compiler from discarding the unused result, and the lookup with it.
    for (auto _ : state) benchmark::DoNotOptimize(Engine::DI::DIContainer::AsSingle<IService>());
}
BENCHMARK(AsSingle)->Arg(1)->Arg(10)->Arg(100);

// The worst case: every entry but the oldest was destroyed, so the lookup scans the whole list.
void AsSingleOldestLive(benchmark::State& state) {
    Engine::DI::DIContainer::Clear<IService>();
    Engine::DI::DIContainer::Register<IService>(std::make_shared<Service>(0));
    // Starts at 1 because service 0, the live one, is already registered; an argument of 1
    // therefore leaves a single live entry.
    for (int i = 1; i < state.range(0); ++i) {
        auto service = std::make_shared<Service>(i);
        // Destroyed before it is registered, while the shared pointer keeps its memory valid for
        // the container.
        runtime::Object::DestroyImmediate(service.get());
        Engine::DI::DIContainer::Register<IService>(service);
    }
    for (auto _ : state) benchmark::DoNotOptimize(Engine::DI::DIContainer::AsSingle<IService>());
}
BENCHMARK(AsSingleOldestLive)->Arg(1)->Arg(10)->Arg(100);

void ChannelInvoke(benchmark::State& state) {
    Engine::InterfaceEvent<IListener> channel;
    for (int i = 0; i < state.range(0); ++i) channel.Subscribe(std::make_shared<Listener>());
    for (auto _ : state) channel.Invoke([](IListener& listener) { listener.Heard(1); });
}
BENCHMARK(ChannelInvoke)->Arg(1)->Arg(10)->Arg(100);

void SavedFieldWrite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("rg-bench-kernel-" + std::to_string(::getpid()));
    runtime::Application::SetPersistentDataPath(dir.string());
    Engine::Data::FieldKey<int> money("totalMoney", "money", 0, true);
    Engine::Data::FieldKey<int> other("Selected", "money", 0, true);
    other.value(1);
    int value = 0;
    // The value grows every time, so no write repeats the one before it.
    for (auto _ : state) money.value(++value);
    std::filesystem::remove_all(dir);
}
BENCHMARK(SavedFieldWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
