#include "drawedittestdoubles.h"
#include "freedrawrecords.h"
#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/snapmanager.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/selectiondemupdatedata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using vnvec::DVec2;
using T = DEEntityEventType;

// What a host sees of one sketch: the callback's calls, every record sent and every
// selection pack, as text.
using Transcript = std::vector<std::string>;

std::string text(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

// A free-drawing sketch of one segment and two points, shifted by offset, edited through the
// interactive edit operation with snapping to its objects: vertex drags, edge clicks, packs.
Transcript editSketch(double offset, int rounds)
{
    DrawEditManager manager;
    auto listener = std::make_shared<RecordingChangeListener>();
    manager.addChangeListener(listener);
    manager.setCanvasLimits(-100, 100, -100, 100);
    manager.applyChanges(*FreeRecord(1)
                              .feature(2, {3}, PropertyBytes(9, 1, offset, 0.0, 1, offset + 2.0, 0.0))
                              .feature(4, {5, 7}, PropertyBytes(6, 2, offset + 1.0, 1.0, offset + 3.0, 3.0)));
    RecordingOperationCallback callback;
    SnapManager snap;
    snap.manager = &manager;
    snap.snapToObjects = true;
    snap.setSnapDistance(0.25);
    callback.snapManager = &snap;
    manager.activateOperation(0, operationInput(callback));

    Transcript transcript;
    for (int round = 0; round < rounds; ++round) {
        const RDEntity vertex{3, round % 2, DEEntityType::VertexPart};
        const DVec2 from = dynamic_cast<const DEVertex*>(manager.getEntity(vertex))->pos;
        const DVec2 to(offset + 0.5 * (round % 7), 0.25 * (round % 5) + 0.9);
        manager.setSketchStatus(1);
        manager.handleEntityEvent({T::Pressed, vertex, from, 0});
        manager.handleEntityEvent({T::Moved, vertex, to, 0});
        manager.handleEntityEvent({T::Released, vertex, to, 0});
        manager.handleEntityEvent({T::Selected, {3, 0, DEEntityType::EdgePart}, to, round % 3 == 0 ? 2 : 0});
        for (const auto& record : callback.sent)
            if (const auto* free = dynamic_cast<const FreeDEMUpdateData*>(record.get()))
                for (const auto& [feature, bytes] : free->featureProperties)
                    transcript.push_back("feature " + std::to_string(feature) + " " + text(bytes));
        const auto packs = manager.getSelectionDiffData();
        for (auto pack = packs.first; pack != packs.second; ++pack)
            transcript.push_back("pack " + std::to_string((*pack)->objectId) + " " +
                                 std::to_string((*pack)->selectEnt.size()) + " " +
                                 std::to_string((*pack)->deselectEnt.size()));
        transcript.insert(transcript.end(), callback.calls.begin(), callback.calls.end());
        transcript.push_back("listener calls " + std::to_string(listener->calls.size()));
        callback.calls.clear();
        callback.sent.clear();
    }
    manager.deactivateOperation(0);
    return transcript;
}

}  // namespace

// Each sketch has its own manager on its own thread: two at once, and the first uses of the
// library's process-wide state among them, give what each gives alone.
TEST(TwoManagers, DrivenFromTwoThreadsGiveWhatEachGivesAlone)
{
    constexpr int rounds = 60;
    const double offsets[2] = {0.0, 10.0};
    Transcript together[2];
    std::latch start(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            together[i] = editSketch(offsets[i], rounds);
        });
    for (std::thread& t : threads) t.join();

    for (int i = 0; i < 2; ++i) {
        const Transcript alone = editSketch(offsets[i], rounds);
        const auto sent = [](const std::string& line) { return line.starts_with("feature"); };
        EXPECT_GT(std::count_if(alone.begin(), alone.end(), sent), rounds / 2);
        EXPECT_EQ(together[i], alone) << "sketch " << i;
    }
}
