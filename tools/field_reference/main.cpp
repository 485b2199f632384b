// field_reference: writes the reference of every registered component, data asset and plain type
// with its fields, walking the same field registrations that load, copy and inspect them.
// `--check FILE` fails when FILE differs from what the registrations give.
#include <CLI/CLI.hpp>

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/integration/AppsLibrary.h"
#include "game/GameLibrary.h"
#include "runtime/app/CoreLibrary.h"
#include "runtime/assets/Asset.h"
#include "runtime/assets/FieldList.h"
#include "runtime/assets/FileSystem.h"
#include "runtime/assets/TypeRegistry.h"
#include "runtime/components/Component.h"
#include "runtime/render/Primitives.h"

namespace {

// The demangler returns a malloc'ed buffer, hence std::free as the deleter; the result is copied
// into the returned string before the buffer goes. When demangling fails, the raw name stands in,
// which matches no prefix in Layer and so lands in the last layer.
std::string CppName(const std::type_index& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : type.name();
}

// The layer a type comes from, by its namespace.
int Layer(const std::string& cpp) {
    // rfind with position 0 can only match at the start, so this is a prefix test:
    // "runtime::Asset" gives 0, while "Main::Level::LevelsContainer" matches no prefix and gives
    // 3. The numbers index the layer headings in Reference and must keep their order.
    if (cpp.rfind("runtime::", 0) == 0) return 0;
    if (cpp.rfind("Engine::", 0) == 0) return 1;
    if (cpp.rfind("apps::", 0) == 0) return 2;
    return 3;
}

// Works in two passes: first renders each registered type into a bucket by layer and kind, then
// prints the buckets under their headings. The registry must be filled before the call.
std::string Reference() {
    const char* layers[] = {"Engine layer (`runtime/`)", "Framework (`engine/`)", "Integration layer (`apps/`)",
                            "Game (`game/`)"};
    const char* kinds[] = {"Components", "Data assets", "Plain types (in lists and inline fields)"};
    std::vector<std::string> sections[4][3];
    for (const runtime::TypeInfo* info : runtime::TypeRegistry::Get().All()) {
        // A live object is needed both for the casts that find the kind and for listing the
        // fields.
        std::shared_ptr<runtime::Serializable> made = info->create();
        const std::string cpp = CppName(info->type);
        // The kind indexes the headings above: 0 for a component, 1 for an asset, 2 for whatever
        // is neither. The component test comes first and wins.
        int kind = dynamic_cast<runtime::Component*>(made.get()) ? 0 : dynamic_cast<runtime::Asset*>(made.get()) ? 1 : 2;
        std::ostringstream out;
        out << "#### " << info->name << "\n\n`" << cpp << "`";
        std::vector<runtime::FieldList::Field> fields = runtime::FieldList::Of(*made);
        if (fields.empty()) {
            out << ": no fields.\n";
        } else {
            out << "\n\n| field | takes |\n|---|---|\n";
            for (const auto& field : fields) out << "| `" << field.name << "` | " << field.kind << " |\n";
        }
        // Entries keep the order in which the registry lists the types, so a change in that order
        // changes the text and fails `--check`.
        sections[Layer(cpp)][kind].push_back(out.str());
    }
    std::ostringstream doc;
    doc << "# Reference: components, data assets and their fields\n\n"
        << "Written by `build/dev/tools/field_reference --write docs/reference.md` from the field registrations\n"
        << "(`VisitFields`) of every type the executable registers; the test `Docs.fieldReference` fails when\n"
        << "this file and the registrations differ. A scene or template names a component by the heading\n"
        << "below (`\"type\": \"MeshRenderer\"`), a data asset file states it the same way, and each field by\n"
        << "its name in the table. Fields a file leaves out keep the defaults of the code.\n\n"
        << "Objects themselves take `id`, `name`, `tag`, `layer` (0 to 31), `active`, `position`, `rotation`\n"
        << "(Euler angles in degrees or a quaternion), `scale`, `components`, `children` and `template`.\n\n"
        << "Primitive meshes (`MeshRenderer`'s `mesh`):";
    for (const std::string& name : runtime::Primitives::Names()) doc << " `" << name << "`";
    doc << ".\n";
    for (int layer = 0; layer < 4; ++layer) {
        doc << "\n## " << layers[layer] << "\n";
        for (int kind = 0; kind < 3; ++kind) {
            // A kind without entries gets no heading, but its layer's heading is already written.
            if (sections[layer][kind].empty()) continue;
            doc << "\n### " << kinds[kind] << "\n";
            for (const std::string& entry : sections[layer][kind]) doc << "\n" << entry;
        }
    }
    return doc.str();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Writes the reference of the registered types and their fields (Markdown)."};
    std::string write;
    std::string check;
    cli.add_option("--write", write, "Write the reference to this file");
    cli.add_option("--check", check, "Fail when this file differs from the registrations");
    CLI11_PARSE(cli, argc, argv);
    // All three libraries register before Reference reads the registry; a type registered later
    // would be left out of the document.
    runtime::RegisterCoreLibrary();
    apps::RegisterAppsLibrary();
    RegisterGameLibrary();
    const std::string text = Reference();
    // `--check` is handled first and returns either way, so nothing is written when both options
    // are given.
    if (!check.empty()) {
        auto committed = runtime::FileSystem::ReadText(check);
        // The comparison is exact: a single differing space or line ending counts as out of date.
        if (committed && *committed == text) return 0;
        std::cerr << "field_reference: " << check << (committed ? " is out of date" : " cannot be read")
                  << "; run build/dev/tools/field_reference --write " << check << "\n";
        return 1;
    }
    if (!write.empty()) {
        // Binary mode keeps the line endings as generated, matching what `--check` compares.
        std::ofstream out(write, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << "field_reference: cannot write " << write << "\n";
            return 1;
        }
        return 0;
    }
    std::cout << text;
    return 0;
}
