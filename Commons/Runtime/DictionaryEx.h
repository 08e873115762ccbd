#pragma once
// Taking an entry out of a dictionary.

#include <utility>

#include "Host/Core/Errors.h"

namespace Brenn::Commons::DictionaryEx {

// Removes the entry under `key` and returns its value. KeyNotFoundError when there is none; the
// dictionary is then unchanged. Works with std::map, std::unordered_map and their kin.
template <class Map>
typename Map::mapped_type Pop(Map& dictionary, const typename Map::key_type& key) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) throw Host::KeyNotFoundError();
    typename Map::mapped_type value = std::move(it->second);
    dictionary.erase(it);
    return value;
}

}  // namespace Brenn::Commons::DictionaryEx
