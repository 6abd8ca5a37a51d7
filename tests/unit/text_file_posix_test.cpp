// What only a POSIX system can put at a file's name for the readers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "document/document.h"
#include "scratch_directory.h"

namespace {

// A FIFO must not hold the open until a writer comes.
TEST(OpenTextFilePosixTest, AFifoIsRefusedWithoutWaiting) {
  ScratchDirectory directory;
  const std::string fifo = directory.Prefix() + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TextFile file;
  EXPECT_FALSE(OpenTextFileStart(fifo, 4, file));
  EXPECT_FALSE(OpenTextFile(fifo, 100, file));
  EXPECT_EQ(ReadOrdinaryFile(fifo, 100, file), FileRead::NotOrdinary);
}

}  // namespace
