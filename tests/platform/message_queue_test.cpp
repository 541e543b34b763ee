// The message queue: Windows' priorities, coalesced paints and timer periods, drift-free due times.
#include "platform/message_queue.h"

#include <gtest/gtest.h>

namespace {

// Made-up window handles that the tests only compare against the hwnd of each taken message.
HWND WindowA = reinterpret_cast<HWND>(0x1000);
HWND WindowB = reinterpret_cast<HWND>(0x2000);

// Gives the kind of the message Take hands out at nowMs, or 0 when nothing is ready, so one line
// can check both "what came" and "nothing came".
UINT TakeKind(MessageQueue& queue, std::uint64_t nowMs) {
    MSG message{};
    return queue.Take(nowMs, &message) ? message.message : 0;
}

TEST(MessageQueue, PostedComeBeforeQuitBeforePaintBeforeTimer) {
    MessageQueue queue;
    // The timer is started at time 0 with a period of 20, so by time 25 it is already due and
    // still has to wait behind the paint.
    queue.StartTimer(WindowA, 1, 20, 0);
    queue.Invalidate(WindowA);
    queue.PostQuit(3);
    queue.Post(WindowA, WM_KEYDOWN, VK_ESCAPE, 0);
    queue.Post(WindowA, WM_SIZE, 0, 0);

    // Posted messages come out in the order they were posted, ahead of the quit that was queued
    // before them.
    EXPECT_EQ(TakeKind(queue, 25), static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(TakeKind(queue, 25), static_cast<UINT>(WM_SIZE));
    MSG quit{};
    ASSERT_TRUE(queue.Take(25, &quit));
    EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(quit.wParam, 3u);
    // A paint repeats until the window is validated; only then does the due timer come.
    EXPECT_EQ(TakeKind(queue, 25), static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(TakeKind(queue, 25), static_cast<UINT>(WM_PAINT));
    // Validating removes the window's pending paint; without this the repeated WM_PAINT would keep
    // the due timer waiting.
    queue.Validate(WindowA);
    MSG timer{};
    ASSERT_TRUE(queue.Take(25, &timer));
    EXPECT_EQ(timer.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(timer.wParam, 1u);
    EXPECT_EQ(timer.hwnd, WindowA);
    // The timer's next due time is 40, so at 25 nothing is left.
    EXPECT_FALSE(queue.Take(25, &timer));
}

TEST(MessageQueue, InvalidationsCoalesceIntoOnePaintPerWindow) {
    MessageQueue queue;
    queue.Invalidate(WindowA);
    queue.Invalidate(WindowB);
    queue.Invalidate(WindowA);
    MSG paint{};
    // Invalidating A twice still gives A a single paint, and A comes first because it was
    // invalidated first.
    ASSERT_TRUE(queue.Take(0, &paint));
    EXPECT_EQ(paint.hwnd, WindowA);
    queue.Validate(WindowA);
    ASSERT_TRUE(queue.Take(0, &paint));
    EXPECT_EQ(paint.hwnd, WindowB);
    queue.Validate(WindowB);
    EXPECT_FALSE(queue.Take(0, &paint));
    EXPECT_FALSE(queue.IsInvalid(WindowA));
}

TEST(MessageQueue, ElapsedPeriodsFoldIntoOneTimerMessage) {
    MessageQueue queue;
    queue.StartTimer(WindowA, 1, 20, 0);
    EXPECT_EQ(queue.NextTimerDue(), std::optional<std::uint64_t>(20));
    // At 19 the first due time of 20 has not arrived.
    EXPECT_EQ(TakeKind(queue, 19), 0u);
    // Four periods have passed by 95 ms: one message, and the next is due at the next multiple.
    EXPECT_EQ(TakeKind(queue, 95), static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(TakeKind(queue, 95), 0u);
    EXPECT_EQ(queue.NextTimerDue(), std::optional<std::uint64_t>(100));
    EXPECT_EQ(TakeKind(queue, 99), 0u);
    EXPECT_EQ(TakeKind(queue, 100), static_cast<UINT>(WM_TIMER));
}

TEST(MessageQueue, DueTimesAdvanceFromTheLastDueTimeNotFromNow) {
    MessageQueue queue;
    queue.StartTimer(WindowA, 1, 20, 1000);
    // Each message is taken a few milliseconds late, as a busy loop would; the due times keep the period.
    const struct {
        std::uint64_t takenAt;
        std::uint64_t nextDue;
    } steps[] = {{1023, 1040}, {1043, 1060}, {1079, 1080}, {1080, 1100}, {1119, 1120}};
    for (const auto& step : steps) {
        EXPECT_EQ(TakeKind(queue, step.takenAt), static_cast<UINT>(WM_TIMER)) << "at " << step.takenAt;
        EXPECT_EQ(queue.NextTimerDue(), std::optional<std::uint64_t>(step.nextDue)) << "at " << step.takenAt;
    }
}

TEST(MessageQueue, TheEarliestDueTimerComesFirstAndStoppedTimersNever) {
    MessageQueue queue;
    queue.StartTimer(WindowA, 1, 30, 0);
    queue.StartTimer(WindowB, 7, 20, 0);
    MSG timer{};
    // At 40 both timers are due; B's due time of 20 is before A's 30.
    ASSERT_TRUE(queue.Take(40, &timer));
    EXPECT_EQ(timer.hwnd, WindowB);
    ASSERT_TRUE(queue.Take(40, &timer));
    EXPECT_EQ(timer.hwnd, WindowA);
    EXPECT_TRUE(queue.StopTimer(WindowB, 7));
    EXPECT_FALSE(queue.StopTimer(WindowB, 7));
    // A was taken at 40 with its due time at 30, so its next due time is 60.
    EXPECT_EQ(queue.NextTimerDue(), std::optional<std::uint64_t>(60));
    queue.StopTimer(WindowA, 1);
    EXPECT_EQ(queue.NextTimerDue(), std::nullopt);
}

TEST(MessageQueue, ForgettingAWindowDropsItsMessagesPaintAndTimers) {
    MessageQueue queue;
    queue.Post(WindowA, WM_CHAR, 27, 0);
    queue.Post(WindowB, WM_CHAR, 'b', 0);
    queue.Invalidate(WindowA);
    queue.StartTimer(WindowA, 1, 20, 0);
    queue.StartTimer(WindowB, 1, 50, 0);
    // Only A's posted character, paint and timer go; B's stay.
    queue.ForgetWindow(WindowA);

    MSG message{};
    ASSERT_TRUE(queue.Take(100, &message));
    EXPECT_EQ(message.hwnd, WindowB);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('b'));
    ASSERT_TRUE(queue.Take(100, &message));
    // B's timer, due at 50, comes after B's posted message.
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.hwnd, WindowB);
    EXPECT_FALSE(queue.Take(100, &message));
    EXPECT_FALSE(queue.IsInvalid(WindowA));
}

}  // namespace
