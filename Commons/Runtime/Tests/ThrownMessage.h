#pragma once
// Test helper: the message of the `Error` that `f` throws (a test failure when it throws nothing).

#include <gtest/gtest.h>

#include <string>

namespace Brenn::Commons::Testing {

template <class Error, class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

}  // namespace Brenn::Commons::Testing
