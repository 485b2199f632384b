/*
 * Lets templated code load and save a value through SaveTraits<T> without choosing the SaveFiles
 * function itself. The primary template is declared but not defined, so a type without a
 * specialization fails to compile. The specializations share one shape: Load takes key, path and
 * fallback, while Save takes key, value and path.
 */
#pragma once

#include <string>

#include "runtime/save/SaveFiles.h"

namespace Engine::Data {

// How a saved field's value type goes through the save library.
template <class T>
struct SaveTraits;

// Specializations match the exact type, so a long does not use this one.
template <>
struct SaveTraits<int> {
    static int Load(const std::string& key, const std::string& path, int fallback) {
        return runtime::SaveFiles::LoadInt(key, path, fallback);
    }
    static void Save(const std::string& key, int value, const std::string& path) {
        runtime::SaveFiles::SaveInt(key, value, path);
    }
};

template <>
struct SaveTraits<bool> {
    static bool Load(const std::string& key, const std::string& path, bool fallback) {
        return runtime::SaveFiles::LoadBool(key, path, fallback);
    }
    static void Save(const std::string& key, bool value, const std::string& path) {
        runtime::SaveFiles::SaveBool(key, value, path);
    }
};

// A double needs its own specialization; it is not narrowed to this one.
template <>
struct SaveTraits<float> {
    static float Load(const std::string& key, const std::string& path, float fallback) {
        return runtime::SaveFiles::LoadFloat(key, path, fallback);
    }
    static void Save(const std::string& key, float value, const std::string& path) {
        runtime::SaveFiles::SaveFloat(key, value, path);
    }
};

template <>
struct SaveTraits<std::string> {
    static std::string Load(const std::string& key, const std::string& path, const std::string& fallback) {
        return runtime::SaveFiles::LoadString(key, path, fallback);
    }
    // All three parameters are strings here, so swapping value and path would still compile.
    static void Save(const std::string& key, const std::string& value, const std::string& path) {
        runtime::SaveFiles::SaveString(key, value, path);
    }
};

}  // namespace Engine::Data
