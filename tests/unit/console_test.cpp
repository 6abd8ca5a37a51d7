/*
 * Checks the cell layout, the window scroll and the key wait against the fake device, which SetUp
 * resets before each test. The scroll tests first give every row its own letter, A for row 1 to Y
 * for row 25, so a moved or untouched row can be told by its character.
 */
#include <gtest/gtest.h>

#include "fake/fake_device.h"
#include "screen/screen.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { FakeReset(); }
};

void FillRowsWithTheirNumbers() {
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) {
      ScreenMemory[CellOffset(row, column)] = static_cast<uint8_t>('A' + row - 1);
      ScreenMemory[CellOffset(row, column) + 1] = 0x1B;
    }
}

TEST_F(ConsoleTest, CellOffsetFollowsThePcLayout) {
  EXPECT_EQ(CellOffset(1, 1), 0);
  EXPECT_EQ(CellOffset(1, 80), 158);
  EXPECT_EQ(CellOffset(25, 80), 3998);
}

TEST_F(ConsoleTest, WindowScrollUpMovesRowsAndBlanksTheIncomingOne) {
  FillRowsWithTheirNumbers();
  // The window bounds count from 0 while CharAt counts from 1, so 1 to 23 are rows 2 to 24: row 2
  // then holds row 3's C, and rows 1 and 25 keep A and Y.
  ScrollWindow(ScrollUpService, 1, 0x30, 1, 0, 23, 79);
  EXPECT_EQ(CharAt(1, 1), 'A');
  EXPECT_EQ(CharAt(2, 40), 'C');
  EXPECT_EQ(CharAt(23, 80), 'X');
  EXPECT_EQ(CharAt(24, 1), ' ');
  EXPECT_EQ(AttrAt(24, 80), 0x30);
  EXPECT_EQ(CharAt(25, 1), 'Y');
}

TEST_F(ConsoleTest, WindowScrollDownMovesRowsAndBlanksTheIncomingOne) {
  FillRowsWithTheirNumbers();
  ScrollWindow(ScrollDownService, 1, 0x30, 1, 0, 23, 79);
  EXPECT_EQ(CharAt(2, 1), ' ');
  EXPECT_EQ(AttrAt(2, 1), 0x30);
  EXPECT_EQ(CharAt(3, 1), 'B');
  EXPECT_EQ(CharAt(24, 1), 'W');
  EXPECT_EQ(CharAt(25, 1), 'Y');
}

TEST_F(ConsoleTest, WindowScrollByZeroBlanksTheWindow) {
  FillRowsWithTheirNumbers();
  ScrollWindow(ScrollUpService, 0, 0x1B, 1, 0, 23, 79);
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(TextAt(row, 1, 80), std::string(80, ' '));
  EXPECT_EQ(CharAt(1, 1), 'A');
  EXPECT_EQ(CharAt(25, 1), 'Y');
}

TEST_F(ConsoleTest, TypedAheadKeysWaitUntilTakenAndScriptedKeysArriveOnePerWait) {
  FakeTypeAhead(CharKey('a'));
  FakeQueueKey(ExtKey(KeyUp), LeftShiftHeld);
  PcKey key{};
  ASSERT_TRUE(TakeKey(key));
  EXPECT_EQ(key.character, 'a');
  EXPECT_FALSE(TakeKey(key));
  WaitForKey();
  ASSERT_TRUE(TakeKey(key));
  EXPECT_EQ(key.scanCode, KeyUp);
  EXPECT_EQ(ShiftState(), LeftShiftHeld);
  // Both keys are used up, so a further wait has nothing to deliver and throws.
  EXPECT_THROW(WaitForKey(), FakeScriptEnded);
}

}  // namespace
