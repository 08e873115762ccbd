#pragma once
// Copy interfaces of the library: a shallow copy and a deep copy of a value of type T.

namespace Brenn::Commons {

template <class T>
class ICloneable {
public:
    virtual ~ICloneable() = default;
    virtual T Clone() const = 0;
};

template <class T>
class IDeepCloneable {
public:
    virtual ~IDeepCloneable() = default;
    virtual T DeepClone() const = 0;
};

}  // namespace Brenn::Commons
