#include "Commons/Runtime/NetUtil.h"

#include "Commons/Runtime/Log.h"
#include "Host/Core/Errors.h"
#include "Host/Files/SafePath.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Log/HostLog.h"
#include "Host/Net/Http.h"
#include "Host/Net/Url.h"

namespace Brenn::Commons {

Host::Task<std::shared_ptr<Host::TextureCache>> NetUtil::DownloadToTexture2D(std::string imageUrl) {
    Host::HttpResult result = co_await Host::HttpClient::Require().Send(imageUrl);
    std::string failure = result.errorText;
    std::optional<Host::Image> image;
    if (result.Succeeded()) {
        try {
            image = Host::CurrentImageCodec().Decode(result.response.body, imageUrl);
        } catch (const Host::InvalidDataError& e) {
            failure = e.what();
        }
    }
    if (!image) {
        Log::N("Image download failed: " + failure);
        throw Host::IOError("Image download failed");
    }
    co_return std::make_shared<Host::TextureCache>(std::move(*image));
}

Host::Task<std::optional<std::string>> NetUtil::DownloadFile(std::string url,
                                                             std::optional<std::string> savePath) {
    try {
        Host::HttpResult result = co_await Host::HttpClient::Require().Send(url);
        if (!result.Succeeded()) {
            Host::HostLog::Error("Download failed: " + result.errorText);
            co_return std::nullopt;
        }
        std::string name = ExtractFileName(url);
        if (name.empty()) name = "downloaded_file";
        if (!savePath) throw Host::ArgumentNullError("savePath");
        const std::string path = Host::WriteFileInFolder(*savePath, name, result.response.body);
        Host::HostLog::Info("File downloaded successfully to: " + path);
        co_return path;
    } catch (const Host::OperationCanceledError&) {
        throw;  // the owner went: not a failure of the download
    } catch (const std::exception& e) {
        Host::HostLog::Error(std::string("Error downloading file: ") + e.what());
        co_return std::nullopt;
    }
}

std::string NetUtil::ExtractFileName(const std::string& url) {
    return Host::DownloadFileName(url);
}

}  // namespace Brenn::Commons
