// Scene, template and data-asset files: any bytes are either built or refused with a LoadError,
// and whatever is built can be placed in a scene, copied, run for a frame and unloaded.
//
// Input: up to three files separated by lines holding "----": the scene text, then
// templates/Fuzz.json, then data/Fuzz.json (a missing part means the file does not exist).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/app/CoreLibrary.h"
#include "runtime/app/Engine.h"
#include "runtime/assets/Assets.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/SceneLoader.h"
#include "runtime/assets/Template.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/components/Component.h"
#include "runtime/scene/GameObject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

enum class Mood { Calm, Angry, Asleep };

// A nested plain value.
struct Span : runtime::Serializable {
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("from", from);
        v.Visit("to", to);
    }
    float from = 0.f;
    float to = 1.f;
};

// Plain objects chosen by type name.
struct Shape : runtime::Serializable {};
struct Circle : Shape {
    void VisitFields(runtime::FieldVisitor& v) override { v.Visit("radius", radius); }
    float radius = 1.f;
};
struct Polygon : Shape {
    void VisitFields(runtime::FieldVisitor& v) override { v.Visit("points", points); }
    std::vector<glm::vec2> points;
};

// A data asset that can name others, itself included.
class FuzzData : public runtime::Asset {
public:
    FuzzData() { Live().insert(this); }
    ~FuzzData() override { Live().erase(this); }
    // Every instance in memory: assets naming each other in a ring are meant to live for the
    // whole application, so the harness breaks the rings before it forgets the assets.
    static std::unordered_set<FuzzData*>& Live() {
        static std::unordered_set<FuzzData*> s_Live;
        return s_Live;
    }
    static void BreakRings() {
        std::vector<std::shared_ptr<runtime::Object>> held;
        for (FuzzData* asset : Live()) held.push_back(asset->shared_from_this());
        for (FuzzData* asset : Live()) asset->_next.reset();
    }
    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("_count", _count);
        v.Visit("_weights", _weights);
        v.Visit("_names", _names);
        v.Visit("_span", _span);
        v.Visit("_next", _next);
        v.Visit("_shapes", _shapes);
        v.Visit("_template", _template);
    }
    int _count = 0;
    std::vector<double> _weights;
    std::vector<std::string> _names;
    Span _span;
    std::shared_ptr<FuzzData> _next;
    std::vector<std::shared_ptr<Shape>> _shapes;
    std::shared_ptr<runtime::Template> _template;
};

// A component with a field of every kind the loader reads.
class FuzzProbe : public runtime::Component {
public:
    void VisitFields(runtime::FieldVisitor& v) override {
        runtime::Component::VisitFields(v);
        v.Visit("_flag", _flag);
        v.Visit("_int", _int);
        v.Visit("_long", _long);
        v.Visit("_float", _float);
        v.Visit("_double", _double);
        v.Visit("_text", _text);
        v.Visit("_v2", _v2);
        v.Visit("_v3", _v3);
        v.Visit("_v4", _v4);
        v.Visit("_rotation", _rotation);
        v.Visit("_mood", _mood);
        v.Visit("_span", _span);
        v.Visit("_spans", _spans);
        v.Visit("_shape", _shape);
        v.Visit("_peer", _peer);
        v.Visit("_object", _object);
        v.Visit("_objects", _objects);
        v.Visit("_data", _data);
        v.Visit("_datas", _datas);
        v.Visit("_template", _template);
        v.Visit("_matrix", _matrix);
    }
    int ExecutionOrder() const override { return _int % 3; }

    bool _flag = false;
    int _int = 0;
    int64_t _long = 0;
    float _float = 0.f;
    double _double = 0.0;
    std::string _text;
    glm::vec2 _v2{0.f};
    glm::vec3 _v3{0.f};
    glm::vec4 _v4{0.f};
    glm::quat _rotation{1.f, 0.f, 0.f, 0.f};
    Mood _mood = Mood::Calm;
    Span _span;
    std::vector<Span> _spans;
    std::shared_ptr<Shape> _shape;
    runtime::Ref<FuzzProbe> _peer;
    runtime::Ref<runtime::GameObject> _object;
    std::vector<runtime::Ref<runtime::GameObject>> _objects;
    std::shared_ptr<FuzzData> _data;
    std::vector<std::shared_ptr<FuzzData>> _datas;
    std::shared_ptr<runtime::Template> _template;
    std::vector<std::vector<int>> _matrix;
};

runtime::Engine* s_Engine = nullptr;

template <class Load>
auto Refused(Load load) -> decltype(load()) {
    try {
        return load();
    } catch (const runtime::LoadError&) {
        return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    s_Engine = new runtime::Engine();
    runtime::RegisterCoreLibrary();
    runtime::TypeRegistry& registry = runtime::TypeRegistry::Get();
    registry.Register<FuzzProbe>("FuzzProbe");
    registry.Register<FuzzData>("FuzzData");
    registry.Register<Circle>("Circle");
    registry.Register<Polygon>("Polygon");
    runtime::FileSystem::SetAssetsRoot(fuzz_support::ScratchDir().string());
    // A merge run ends with a leak check after the statics are gone: the last input's rings of
    // assets would then count as leaked, and an empty input as the crash. The rings are broken
    // first; both statics exist before the hook, so they outlive it.
    FuzzData::Live();
    runtime::Assets::Clear();
    std::atexit([] {
        FuzzData::BreakRings();
        runtime::Assets::Clear();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = fuzz_support::SplitParts(fuzz_support::Text(data, size), 3);
    const auto& root = fuzz_support::ScratchDir();
    fuzz_support::WriteOrRemove(root / "templates/Fuzz.json", parts.size() > 1 ? &parts[1] : nullptr);
    fuzz_support::WriteOrRemove(root / "data/Fuzz.json", parts.size() > 2 ? &parts[2] : nullptr);
    FuzzData::BreakRings();
    runtime::Assets::Clear();

    auto roots = Refused([&] { return runtime::SceneLoader::LoadSceneText(parts[0], "scenes/Fuzz.json"); });
    auto data_asset = Refused([] { return runtime::Assets::Load("data/Fuzz.json"); });
    auto source = Refused([] { return runtime::Assets::LoadTemplate("templates/Fuzz.json"); });

    runtime::Engine& engine = *s_Engine;
    engine.Scenes().LoadObjects("Fuzz", roots);
    for (const auto& object : roots)
        if (runtime::IsAlive(object.get())) runtime::Instantiate(*object);
    if (source) runtime::Instantiate(*source);
    engine.RunFrame();
    engine.Scenes().LoadObjects("Empty", {});
    engine.RunFrame();
    return 0;
}
