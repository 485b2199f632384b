/*
 * Builds a small glTF 2.0 model in memory and packs it as .glb bytes, so that a test can read it
 * whole or damage one detail first. The constructor appends raw arrays to the binary part, then
 * describes that layout in JSON: meshes, skins and animations name accessors by index, accessors
 * name buffer views, and views name byte ranges. Both parts are public, and Glb() packs what they
 * hold when it is called, so an edit has to come before it. The byte offsets are written by hand
 * and must match the order and sizes of the appended arrays.
 */
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gltf_test {

// A small skinned model written as glTF: a quad of four vertices bound to two joints (Hips and
// Hips/Spine under an Armature node), vertex colours, a 2x2 base-colour texture, and one clip
// "Wave" with linear rotation and translation keys and step scale keys. Tests change `doc` or
// `bin` to break it.
struct Quad {
    // Tests change entries by position, such as accessor 0 for the positions or node 2 for Spine,
    // so reordering an array here changes what they break.
    nlohmann::json doc;
    std::string bin;

    // Byte offsets of the binary parts, for tests that break the data.
    static constexpr size_t kPositions = 0, kJoints = 48, kWeights = 64, kIndices = 128, kInverseBind = 140,
                            kTimes = 268, kRotations = 276, kTranslations = 308, kScales = 332, kColors = 356,
                            kImage = 420;

    // Fills bin before doc, because the buffer's byteLength and the length of the image view are
    // taken from the finished bytes.
    Quad() {
        // Lower left, lower right, upper left, upper right: the lower two follow joint 0, the
        // upper two joint 1.
        const float positions[] = {-0.5f, 0, 0, 0.5f, 0, 0, -0.5f, 1, 0, 0.5f, 1, 0};
        const uint8_t joints[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        const float weights[] = {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};  // normalised on reading
        const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
        // Two column-major 4 by 4 matrices, starting as identities: d * 5 walks the diagonal, so
        // the second one gets its ones at 16, 21, 26 and 31.
        float inverseBind[32] = {};
        for (int m = 0; m < 2; ++m)
            for (int d = 0; d < 4; ++d) inverseBind[m * 16 + d * 5] = 1.f;
        // Element 13 is the Y translation. At rest Spine stands at (1, 1, 0) and this takes the 1
        // up off again, so both joints shift their vertices by (1, 0, 0) and the quad keeps its
        // shape.
        inverseBind[16 + 13] = -1.f;  // the spine sits 1 up
        const float times[] = {0.f, 1.f};
        const float rotations[] = {0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f};  // none, then 90 degrees about Z
        const float translations[] = {1, 0, 0, 3, 0, 0};
        const float scales[] = {1, 1, 1, 2, 2, 2};
        const float colors[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1};
        auto append = [this](const void* data, size_t size) { bin.append(static_cast<const char*>(data), size); };
        append(positions, sizeof positions);
        append(joints, sizeof joints);
        append(weights, sizeof weights);
        append(indices, sizeof indices);
        append(inverseBind, sizeof inverseBind);
        append(times, sizeof times);
        append(rotations, sizeof rotations);
        append(translations, sizeof translations);
        append(scales, sizeof scales);
        append(colors, sizeof colors);
        const uint8_t texels[] = {255, 255, 255, 255, 128, 128, 128, 255, 128, 128, 128, 255, 255, 255, 255, 255};
        std::string png;
        // The writer takes a plain function pointer, so the lambda captures nothing and gets the
        // string as its context. The last argument is the row stride: 2 texels of 4 bytes.
        stbi_write_png_to_func([](void* into, void* data, int size) { static_cast<std::string*>(into)->append(static_cast<char*>(data), size_t(size)); },
                               &png, 2, 2, 4, texels, 8);
        // The image goes last because its size is not fixed; the zeros after it bring the buffer
        // to a multiple of 4.
        bin += png;
        while (bin.size() % 4) bin += '\0';

        using json = nlohmann::json;
        auto view = [](size_t offset, size_t length) { return json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}}; };
        auto accessor = [](int view, int componentType, size_t count, const char* type) {
            return json{{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
        };
        // json::array is spelled out because nlohmann turns a braced list of pairs that start with
        // a string into an object. The texture coordinates read the first 32 bytes of the
        // positions again, as pairs.
        doc = {
            {"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", json::array({{{"nodes", {0, 3}}}})},
            {"nodes", json::array({
                          {{"name", "Armature"}, {"children", {1}}},
                          {{"name", "Hips"}, {"translation", {1, 0, 0}}, {"children", {2}}},
                          {{"name", "Spine"}, {"translation", {0, 1, 0}}},
                          {{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
                      })},
            {"meshes", json::array({{{"name", "Body"},
                                     {"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"JOINTS_0", 1}, {"WEIGHTS_0", 2}, {"COLOR_0", 9}, {"TEXCOORD_0", 10}}},
                                                                  {"indices", 3},
                                                                  {"material", 0}}})}}})},
            {"materials", json::array({{{"name", "Cloth"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 1, 1, 1}}, {"baseColorTexture", {{"index", 0}}}}}}})},
            {"textures", json::array({{{"source", 0}}})},
            {"images", json::array({{{"bufferView", 11}, {"mimeType", "image/png"}}})},
            {"skins", json::array({{{"joints", {1, 2}}, {"inverseBindMatrices", 4}}})},
            {"animations", json::array({{{"name", "Wave"},
                                         {"samplers", json::array({
                                                          {{"input", 5}, {"output", 6}, {"interpolation", "LINEAR"}},
                                                          {{"input", 5}, {"output", 7}, {"interpolation", "LINEAR"}},
                                                          {{"input", 5}, {"output", 8}, {"interpolation", "STEP"}},
                                                      })},
                                         {"channels", json::array({
                                                          {{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                                                          {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}},
                                                          {{"sampler", 2}, {"target", {{"node", 2}, {"path", "scale"}}}},
                                                      })}}})},
            {"buffers", json::array({{{"byteLength", bin.size()}}})},
            {"bufferViews", json::array({view(kPositions, 48), view(kJoints, 16), view(kWeights, 64), view(kIndices, 12), view(kInverseBind, 128),
                                         view(kTimes, 8), view(kRotations, 32), view(kTranslations, 24), view(kScales, 24), view(kColors, 64),
                                         view(kPositions, 32), view(kImage, png.size())})},
            {"accessors", json::array({accessor(0, 5126, 4, "VEC3"), accessor(1, 5121, 4, "VEC4"), accessor(2, 5126, 4, "VEC4"),
                                       accessor(3, 5123, 6, "SCALAR"), accessor(4, 5126, 2, "MAT4"), accessor(5, 5126, 2, "SCALAR"),
                                       accessor(6, 5126, 2, "VEC4"), accessor(7, 5126, 2, "VEC3"), accessor(8, 5126, 2, "VEC3"),
                                       accessor(9, 5126, 4, "VEC4"), accessor(10, 5126, 4, "VEC2")})},
        };
        doc["accessors"][0]["min"] = {-0.5, 0, 0};
        doc["accessors"][0]["max"] = {0.5, 1, 0};
    }

    // The model as a binary .glb file.
    std::string Glb() const {
        // Chunks are padded to 4 bytes, this one with spaces, so that it stays valid JSON.
        std::string text = doc.dump();
        while (text.size() % 4) text += ' ';
        std::string out = "glTF";
        auto word = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        word(2);
        // The total counts the 12-byte header and, for both chunks, the 8 bytes of length and type
        // before the data.
        word(uint32_t(12 + 8 + text.size() + 8 + bin.size()));
        word(uint32_t(text.size()));
        word(0x4E4F534A);  // JSON
        out += text;
        word(uint32_t(bin.size()));
        word(0x004E4942);  // BIN
        out += bin;
        return out;
    }

    // Writes a float into the binary part.
    void SetFloat(size_t offset, float value) { std::memcpy(bin.data() + offset, &value, 4); }
};

}  // namespace gltf_test
