#pragma once

#include <string>

#include "engine/data/IField.h"
#include "engine/data/ObjectSaver.h"
#include "engine/data/SaveFileName.h"
#include "engine/data/SaveTraits.h"
#include "runtime/assets/FieldVisitor.h"
#include "runtime/save/SaveFiles.h"

namespace Engine::Data {

// One value saved under a key in a named save file: read lazily once, written on change.
template <class T>
class FieldKey : public runtime::Serializable, public IField<T> {
public:
    // An empty field, filled by the loader from an asset file.
    FieldKey() = default;
    // A field with its key, file name, default value and auto-save flag; an empty or unsafe file
    // name is refused.
    FieldKey(std::string key, std::string fileName, T value, bool autoSave)
        : m_AutoSave(autoSave),
          m_FileName(std::move(fileName)),
          m_Key(std::move(key)),
          m_Value(std::move(value)) {
        SaveFileName::Check(m_FileName);
    }

    // The save file path of a file name: "<persistent data>/data/<fileName>.json" (folder created).
    static std::string FilePath(const std::string& fileName) {
        SaveFileName::Check(fileName);
        return ObjectSaver::GetSavingPathDirectory() + fileName + ".json";
    }

    // The key within the file.
    const std::string& Key() const { return m_Key; }
    // The save file name.
    const std::string& fileName() const override { return m_FileName; }
    // True when the field's file holds its key; reads nothing into the field.
    bool hasValue() const override { return runtime::SaveFiles::HasKey(m_Key, FilePath(m_FileName)); }
    // The value; the first read loads it from storage, the held value serving as the default.
    T value() override {
        if (IsLoaded) return m_Value;
        IsLoaded = true;
        m_Value = SaveTraits<T>::Load(m_Key, FilePath(m_FileName), m_Value);
        return m_Value;
    }
    // Holds a new value and, with auto-save on, writes it; an unchanged value costs nothing.
    void value(const T& newValue) {
        if (m_Value == newValue) return;
        m_Value = newValue;
        if (m_AutoSave) Save();
    }
    // Writes the held value under the key, whether or not the field was read.
    void Save() { SaveTraits<T>::Save(m_Key, m_Value, FilePath(m_FileName)); }

    // Whether the first read has happened (runtime state only).
    bool isLoaded() const { return IsLoaded; }
    // Whether every change is written at once.
    bool autoSave() const { return m_AutoSave; }

    void VisitFields(runtime::FieldVisitor& v) override {
        v.Visit("m_AutoSave", m_AutoSave);
        v.Visit("m_FileName", m_FileName);
        if (v.IsReading()) SaveFileName::CheckLoaded(m_FileName);
        v.Visit("m_Key", m_Key);
        v.Visit("m_Value", m_Value);
    }

private:
    bool m_AutoSave = false;
    std::string m_FileName;
    std::string m_Key;
    T m_Value{};
    bool IsLoaded = false;
};

}  // namespace Engine::Data
