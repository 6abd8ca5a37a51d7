// The export's failures that Windows can arrange: a file another program
// holds open without sharing it, and, on Windows itself, a link planted at
// the name.
#include <windows.h>

#include <gtest/gtest.h>

#include "export_section_fixture.h"
#include "under_wine.h"

namespace {

TEST_F(ExportSectionTest, AFileHeldWithoutSharingShowsTheErrorBoxAndKeepsItsBytes) {
  const fs::path file = exportFile;
  // Shared by the lambdas: arrange sets the handle and undo closes it. ExpectEachFails calls undo
  // before expectLeft, so ReadBytes can open the file again by then.
  HANDLE held = INVALID_HANDLE_VALUE;
  ExpectEachFails({
      {"a file another program holds open",
       [&] {
         std::ofstream(file, std::ios::binary) << "held\r\n";
         // Share mode 0 refuses every other open until the handle is closed. The stream above has
         // to be closed first, or this call would itself be refused.
         held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         ASSERT_NE(held, INVALID_HANDLE_VALUE);
       },
       [&] { EXPECT_EQ(ReadBytes(file), "held\r\n"); },
       [&] { CloseHandle(held); }},
  });
}

TEST_F(ExportSectionTest, ALinkPlantedAtTheNameIsNeitherFollowedNorWrittenThrough) {
  if (UnderWine()) GTEST_SKIP() << "links behave as on Linux under wine";
  const fs::path file = exportFile;
  const fs::path target = directory / "target";
  std::error_code error;
  // The target need not exist for this trial link. The overload with an error code does not throw,
  // so a missing right skips the test and does not fail it.
  fs::create_symlink(target, directory / "probe", error);
  if (error) GTEST_SKIP() << "making a link needs the right to: " << error.message();
  ExpectEachFails({
      {"a link to a file of the user's",
       [&] {
         std::ofstream(target, std::ios::binary) << "the user's own\r\n";
         fs::create_symlink(target, file);
       },
       [&] {
         EXPECT_TRUE(fs::is_symlink(file));
         EXPECT_EQ(ReadBytes(target), "the user's own\r\n");
       },
       {}},
      {"a link to a name that does not exist",
       [&] { fs::create_symlink(directory / "missing", file); },
       [&] { EXPECT_FALSE(fs::exists(directory / "missing")); }, {}},
  });
}

}  // namespace
