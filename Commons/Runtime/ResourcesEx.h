#pragma once
// ResourcesEx: packaged resources (the files of the asset folder, by path) loaded as tasks of
// the kind asked for; see Host/Files/Resources.h for the kinds and for what a path may be.

#include <memory>
#include <string>

#include "Host/Files/Resources.h"
#include "Host/Frame/Task.h"
#include "Host/Log/HostLog.h"

namespace Brenn::Commons {

class ResourcesEx {
public:
    // The asset at `path` as a T (a Host::Resource kind), completing in the frame update after
    // the load; none, with a host error, when nothing is at the path or the asset is not a T. A
    // failure of the load itself (a file that cannot be read) fails the task.
    template <class T>
    static Host::Task<std::shared_ptr<T>> LoadAsync(std::string path) {
        auto asset = co_await Host::Resources::LoadAsync<T>(path);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) Host::HostLog::Error("加载资源失败: " + path);
        co_return typed;
    }

    // The asset of a load already started through the host, as a T; none when it is not one.
    // Writes no log line.
    template <class T>
    static Host::Task<std::shared_ptr<T>> ToTask(
        Host::Task<std::shared_ptr<Host::Resource>> request) {
        auto asset = co_await request;
        co_return std::dynamic_pointer_cast<T>(asset);
    }
};

}  // namespace Brenn::Commons
