#pragma once
// A host log sink for the benchmarks: while it lives it takes every entry and keeps none, so that
// log lines cost no terminal time. The entry's text is still touched, so that what a delivery
// costs stays in the figures.

#include <benchmark/benchmark.h>

#include "Host/Log/HostLog.h"

namespace bench {

class SilentLog final : public Host::ILogSink {
public:
    SilentLog() { Host::HostLog::PushSink(this); }
    ~SilentLog() override { Host::HostLog::PopSink(this); }
    SilentLog(const SilentLog&) = delete;
    SilentLog& operator=(const SilentLog&) = delete;
    void Write(const Host::LogEntry& entry) override {
        benchmark::DoNotOptimize(entry.text.data());
    }
};

}  // namespace bench
