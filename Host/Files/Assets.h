#pragma once
// The read-only asset folder: the files shipped with the application (scenes, pictures,
// sounds, texts), read through the installed FileSystem.
//
// Main thread only.

#include <string>

namespace Host {

// The folder set by SetAssetFolder; before that (or after it was set to ""), the folder "Assets"
// beside the executable.
std::string AssetFolder();
// Sets the asset folder ("" puts the default back). The program sets it once at start, from
// where its data is installed.
void SetAssetFolder(std::string folder);

}  // namespace Host
