// The command queue: its 5-second tick through the invisible processing view, run order and ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProcessingManager.h"
#include "core/SurfaceDialogView.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Drives the command queue directly through a ProcessingModel and then through the running game's
// frames, and reads the outcome from a Journal that NoteCommand writes to. A command logs its name
// when it executes and "~name" when it is deleted, so one list shows run order, single execution
// and ownership together. The logged frame numbers make the tick countable: commands of one tick
// share a frame, and neighbouring ticks lie 300 frames apart. ProcessingManager is a singleton, so
// tests without a running game destroy it at their end, before the Journal that its commands refer
// to goes out of scope.
constexpr int kTickFrames = 300;  // 5 s at 1/60

struct Journal {
    std::vector<std::string> entries;
    // Filled by runs but not by destructions, so its indexes differ from those of entries: after
    // a, b and c have run, entries holds 6 items and frames 3.
    std::vector<uint64_t> frames;
};

// Notes its run (with the frame) and its destruction; may queue a follow-up from Execute.
class NoteCommand : public IBaseCommand {
public:
    // Holds the journal by reference, so the journal has to outlive the command and therefore the
    // queue that owns it.
    NoteCommand(Journal& journal, std::string name, bool result = true, IBaseCommand* followUp = nullptr)
        : _journal(journal), _name(std::move(name)), _result(result), _followUp(followUp) {}
    ~NoteCommand() override {
        _journal.entries.push_back("~" + _name);
        delete _followUp;  // only when never handed to the queue
    }
    bool Execute() override {
        _journal.entries.push_back(_name);
        _journal.frames.push_back(engine::Director::getInstance()->getTotalFrames());
        // std::exchange clears _followUp before the queue takes the pointer. Without that the
        // destructor, which runs right after Execute, would delete a command the queue now owns.
        if (_followUp) ProcessingManager::getInstance()->AddCommand(std::exchange(_followUp, nullptr));
        return _result;
    }

private:
    Journal& _journal;
    std::string _name;
    bool _result;
    IBaseCommand* _followUp;
};

TEST(CommandQueue, AnEmptyQueueRunsNothing) {
    ProcessingModel model;
    EXPECT_FALSE(ProcessingManager::getInstance()->AreCommandsAvailable());
    EXPECT_FALSE(model.ProcessEventLoop());
    EXPECT_FALSE(ProcessingManager::getInstance()->ProcessCommands());
    ProcessingManager::destroyInstance();
}

TEST(CommandQueue, CommandsRunOnceOldestFirstAndAreDestroyedWhateverTheyReport) {
    Journal journal;
    ProcessingManager* queue = ProcessingManager::getInstance();
    queue->AddCommand(new NoteCommand(journal, "a"));
    // Reports false from the middle of the queue, so the test would notice if a failure stopped
    // the pass before "c" or kept "b" alive.
    queue->AddCommand(new NoteCommand(journal, "b", false));
    queue->AddCommand(new NoteCommand(journal, "c"));
    EXPECT_TRUE(journal.entries.empty());  // nothing runs inside AddCommand
    ProcessingModel model;
    EXPECT_TRUE(model.ProcessEventLoop());
    // The "~" entry directly follows its own command: deletion happens before the next command
    // executes, not in one batch at the end.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a", "~a", "b", "~b", "c", "~c"}));
    EXPECT_FALSE(queue->AreCommandsAvailable());  // the failed one is not retried
    EXPECT_FALSE(model.ProcessEventLoop());
    ProcessingManager::destroyInstance();
}

TEST(CommandQueue, DroppingTheQueueDestroysCommandsThatNeverRan) {
    Journal journal;
    ProcessingManager::getInstance()->AddCommand(new NoteCommand(journal, "a"));
    // ~NoteCommand still writes to the journal here; "~a" without a preceding "a" means deleted
    // but not executed.
    ProcessingManager::destroyInstance();
    EXPECT_EQ(journal.entries, std::vector<std::string>{"~a"});
}

class CommandQueueTick : public uikittest::LoadedGameTest {};

TEST_F(CommandQueueTick, TheProcessingAndSurfaceViewsAreRegisteredAndStayHidden) {
    ViewManager* views = ViewManager::GetInstance();
    auto* processing = dynamic_cast<ProcessingView*>(views->GetView(VIEW_PROCESSING));
    auto* surface = dynamic_cast<SurfaceDialogView*>(views->GetView(VIEW_SURFACE_DIALOG));
    ASSERT_NE(processing, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(scene()->getChildByTag(VIEW_PROCESSING), processing);
    EXPECT_EQ(scene()->getChildByTag(VIEW_SURFACE_DIALOG), surface);
    // Twelve seconds span at least two 5-second ticks, so a tick that showed its view would be
    // noticed.
    driver().advance(12);
    EXPECT_FALSE(processing->isVisible());
    EXPECT_FALSE(surface->isVisible());
}

TEST_F(CommandQueueTick, QueuedCommandsRunTogetherAtOneTickAndAFollowUpAtTheNext) {
    Journal journal;
    ProcessingManager* queue = ProcessingManager::getInstance();
    queue->AddCommand(new NoteCommand(journal, "a", true, new NoteCommand(journal, "follow-up")));
    queue->AddCommand(new NoteCommand(journal, "b"));
    queue->AddCommand(new NoteCommand(journal, "c"));
    // The tick's phase is unknown at this point, but 300 consecutive frames must contain one tick.
    // stepUntil gives a negative number when the condition is not met in time.
    ASSERT_GE(stepUntil([&] { return !journal.entries.empty(); }, kTickFrames), 0);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a", "~a", "b", "~b", "c", "~c"}));
    EXPECT_EQ(journal.frames[0], journal.frames[2]);  // one tick
    uint64_t tick = journal.frames[0];
    // The follow-up was queued during the tick itself, yet 299 frames later there are still six
    // entries. The 300th step adds "follow-up" and "~follow-up", which makes eight.
    driver().stepFrames(kTickFrames - 1);
    EXPECT_EQ(journal.entries.size(), 6u);
    driver().step();
    ASSERT_EQ(journal.entries.size(), 8u);
    EXPECT_EQ(journal.entries[6], "follow-up");
    EXPECT_EQ(journal.frames[3], tick + kTickFrames);
}

TEST_F(CommandQueueTick, TicksComeEveryFiveSecondsFromTheQueueViewsCreation) {
    Journal journal;
    for (int n = 0; n < 3; ++n) {
        ProcessingManager::getInstance()->AddCommand(new NoteCommand(journal, "c" + std::to_string(n)));
        // A new command is queued just after the previous one ran, so from the second round on it
        // waits one full period. The first wait may be shorter, which is why the checks below
        // compare distances between runs.
        size_t before = journal.frames.size();
        ASSERT_GE(stepUntil([&] { return journal.frames.size() > before; }, kTickFrames), 0);
    }
    EXPECT_EQ(journal.frames[1] - journal.frames[0], static_cast<uint64_t>(kTickFrames));
    EXPECT_EQ(journal.frames[2] - journal.frames[1], static_cast<uint64_t>(kTickFrames));
}

// A command queued while the loading screen still runs waits for the first tick after every view exists.
class CommandQueueDuringLoading : public gametest::GameTest {};

TEST_F(CommandQueueDuringLoading, ACommandQueuedDuringLoadingRunsAtTheFirstTickAfterTheViewsExist) {
    // Starts with an empty queue even if an earlier test in this process left one behind.
    ProcessingManager::destroyInstance();
    ASSERT_TRUE(launch());
    Journal journal;
    ProcessingManager::getInstance()->AddCommand(new NoteCommand(journal, "early"));
    // Zero doubles as "not found": the loop ends at the frame in which the view first exists, or
    // after 60 steps.
    uint64_t created = 0;
    for (int n = 0; n < 60 && !created; ++n) {
        driver().step();
        if (ViewManager::GetInstance()->GetView(VIEW_PROCESSING))
            created = engine::Director::getInstance()->getTotalFrames();
    }
    ASSERT_NE(created, 0u);
    EXPECT_TRUE(journal.entries.empty());
    while (journal.entries.empty() && engine::Director::getInstance()->getTotalFrames() < created + 400) driver().step();
    ASSERT_EQ(journal.entries, (std::vector<std::string>{"early", "~early"}));
    // The period counts from the view's creation, not from AddCommand. The wait above gives up at
    // created + 400, 100 frames after the expected tick, so a tick that stays away fails the test
    // instead of hanging it.
    EXPECT_EQ(journal.frames[0], created + kTickFrames);
    ProcessingManager::destroyInstance();
}

}  // namespace
