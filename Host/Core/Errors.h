#pragma once
// The error classes of Blockfall. Every failure that the game code throws on purpose is one of
// these; each carries its message and a stable type name used in log entries.

#include <array>
#include <stdexcept>
#include <string>

namespace Host {

// Base of every error thrown by the game and its libraries.
// It records the call stack where it was made, for the stack trace of exception log entries.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    // Short type name, as it appears in exception log entries ("InvalidOperationError").
    virtual const char* TypeName() const noexcept { return "Exception"; }
    // One line per frame of the stack where the exception was made; empty where unknown.
    std::string StackTrace() const;

private:
    static constexpr int kMaxFrames = 32;
    std::array<void*, kMaxFrames> frames_{};
    int frameCount_ = 0;
};

#define BLOCKFALL_DECLARE_ERROR(Name, Base, DefaultMessage)                           \
    class Name : public Base {                                                        \
    public:                                                                           \
        explicit Name(const std::string& message = DefaultMessage) : Base(message) {} \
        const char* TypeName() const noexcept override {                              \
            return #Name;                                                             \
        }                                                                             \
    };

BLOCKFALL_DECLARE_ERROR(ArgumentError, Exception, "Value does not fall within the expected range.")
BLOCKFALL_DECLARE_ERROR(InvalidOperationError, Exception,
                        "Operation is not valid due to the current state of the object.")
BLOCKFALL_DECLARE_ERROR(NotSupportedError, Exception, "Specified method is not supported.")
BLOCKFALL_DECLARE_ERROR(NotImplementedError, Exception,
                        "The method or operation is not implemented.")
BLOCKFALL_DECLARE_ERROR(InvalidCastError, Exception, "Specified cast is not valid.")
BLOCKFALL_DECLARE_ERROR(KeyNotFoundError, Exception,
                        "The given key was not present in the dictionary.")
BLOCKFALL_DECLARE_ERROR(NullReferenceError, Exception,
                        "Object reference not set to an instance of an object.")
BLOCKFALL_DECLARE_ERROR(IndexOutOfRangeError, Exception,
                        "Index was outside the bounds of the array.")
BLOCKFALL_DECLARE_ERROR(InvalidDataError, Exception, "Found invalid data while decoding.")
BLOCKFALL_DECLARE_ERROR(IOError, Exception, "I/O error occurred.")
BLOCKFALL_DECLARE_ERROR(OverflowError, Exception, "Arithmetic operation resulted in an overflow.")
BLOCKFALL_DECLARE_ERROR(OperationCanceledError, Exception, "The operation was canceled.")

#undef BLOCKFALL_DECLARE_ERROR

// An argument error that names the offending parameter.
class ArgumentNullError : public ArgumentError {
public:
    explicit ArgumentNullError(std::string paramName)
        : ArgumentError("Value cannot be null. (Parameter '" + paramName + "')"),
          paramName_(std::move(paramName)) {}
    ArgumentNullError(std::string paramName, const std::string& message)
        : ArgumentError(message), paramName_(std::move(paramName)) {}
    const char* TypeName() const noexcept override { return "ArgumentNullError"; }
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentOutOfRangeError : public ArgumentError {
public:
    explicit ArgumentOutOfRangeError(std::string paramName)
        : ArgumentError("Specified argument was out of the range of valid values. (Parameter '" +
                        paramName + "')"),
          paramName_(std::move(paramName)) {}
    ArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : ArgumentError(message), paramName_(std::move(paramName)) {}
    const char* TypeName() const noexcept override { return "ArgumentOutOfRangeError"; }
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

}  // namespace Host
