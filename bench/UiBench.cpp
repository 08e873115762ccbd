// Figures of the interface: pointer event dispatch over a canvas of 100 buttons. The peer is the
// least work an event needs: one rectangle test per element, over a plain array of rectangles.

#include <benchmark/benchmark.h>

#include <vector>

#include "Host/Scene/SceneHost.h"
#include "Host/Testing/VirtualLoop.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/EventSystem.h"
#include "Host/Ui/Selectable.h"

namespace {

constexpr int kSide = 10;  // 10 x 10 buttons of 100 x 100 on a 1000 x 1000 canvas

struct Program {
    Host::Testing::VirtualLoop loop;
    Host::SceneHost host{loop, {BLOCKFALL_BENCH_SCENES_DIR, {1000, 1000}}};
    Host::Ui::EventSystem events{loop, host};
    int clicks = 0;

    Program() {
        auto canvas = host.CreateObject("Canvas");
        canvas->AddComponent<Host::Ui::Canvas>();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                auto object = host.CreateObject("Button");
                object->SetParent(canvas);
                auto rect = object->AddComponent<Host::Ui::RectTransform>();
                rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
                rect->anchoredPosition = {x * 100.0f, y * 100.0f};
                rect->sizeDelta = {96, 96};
                object->AddComponent<Host::Ui::Image>();
                object->AddComponent<Host::Ui::Button>()->AddListener([this] { ++clicks; });
            }
        }
        loop.Step();
    }
};

// One down and one up (a click) per iteration, at a different button each time.
void BM_PointerClickOver100Elements(benchmark::State& state) {
    Program program;
    int i = 0;
    for (auto _ : state) {
        const Host::Vector2 at{static_cast<float>(i % kSide) * 100 + 50,
                               static_cast<float>(i / kSide % kSide) * 100 + 50};
        program.events.QueuePointer(
            {Host::Ui::PointerInput::Kind::Down, 0, Host::Ui::PointerButton::Left, at});
        program.events.QueuePointer(
            {Host::Ui::PointerInput::Kind::Up, 0, Host::Ui::PointerButton::Left, at});
        program.events.Dispatch();
        ++i;
    }
    if (program.clicks != static_cast<int>(state.iterations())) state.SkipWithError("lost clicks");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PointerClickOver100Elements);

// Peer: per event, the rectangle test of every element and the pick of the last one hit.
void BM_PeerRectangleScanOver100Elements(benchmark::State& state) {
    struct Rect {
        float x, y, w, h;
    };
    std::vector<Rect> rects;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) rects.push_back({x * 100.0f, y * 100.0f, 96, 96});
    }
    int i = 0;
    int hits = 0;
    for (auto _ : state) {
        for (int event = 0; event < 2; ++event) {
            const float px = static_cast<float>(i % kSide) * 100 + 50;
            const float py = static_cast<float>(i / kSide % kSide) * 100 + 50;
            int hit = -1;
            for (int r = static_cast<int>(rects.size()); r-- > 0;) {
                const Rect& q = rects[static_cast<std::size_t>(r)];
                if (px >= q.x && py >= q.y && px < q.x + q.w && py < q.y + q.h) {
                    hit = r;
                    break;
                }
            }
            hits += hit;
            benchmark::DoNotOptimize(hits);
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PeerRectangleScanOver100Elements);

}  // namespace

BENCHMARK_MAIN();
