#pragma once
// NetUtil: HTTP GET downloads of pictures and of files into a folder, as tasks, through the
// running Host::HttpClient (the host's limits apply: Host/Net/Http.h).

#include <memory>
#include <optional>
#include <string>

#include "Host/Frame/Task.h"
#include "Host/Graphics/Renderer.h"

namespace Brenn::Commons {

class NetUtil {
public:
    // The picture at `imageUrl`, decoded by the installed image codec. An unsuccessful download
    // (or bytes that are no picture) logs "Image download failed: " and the cause through Log::N
    // and fails the task with IOError "Image download failed".
    static Host::Task<std::shared_ptr<Host::TextureCache>> DownloadToTexture2D(
        std::string imageUrl);

    // Downloads `url` into the folder `savePath` (created with its parents when missing), under
    // the name Host::DownloadFileName gives ("downloaded_file" for none), replacing a file of that
    // name, and returns the file's path. Never fails: a failed request, a missing folder, a name
    // that is not a plain file name or a link at the name are host errors and none; nothing is
    // written outside `savePath`. Cancelled with its owner.
    static Host::Task<std::optional<std::string>> DownloadFile(std::string url,
                                                               std::optional<std::string> savePath);

private:
    static std::string ExtractFileName(const std::string& url);
};

}  // namespace Brenn::Commons
