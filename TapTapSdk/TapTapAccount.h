#pragma once
// TapTapAccount: the account of the TapTap user logged in on this device.

#include <string>

struct TapTapAccount {
    // The user's id across the maker's games; the compliance check takes it.
    std::string unionId;
    // The name the user shows on TapTap.
    std::string name;

    bool operator==(const TapTapAccount&) const = default;
};
