#pragma once

#include <string>

namespace Engine::Data {

// The read side of a saved field.
template <class T>
class IField {
public:
    virtual ~IField() = default;
    // True when the field's file holds its key.
    virtual bool hasValue() const = 0;
    // The save file name.
    virtual const std::string& fileName() const = 0;
    // The value, loaded from storage on the first read.
    virtual T value() = 0;
};

}  // namespace Engine::Data
