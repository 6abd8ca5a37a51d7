// The viewer's fixture document, read from a scratch directory that stands
// as the program's own, with the viewer as a run starts it: shared by the
// tests that browse, search and export on it and run the main loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "config/config.h"
#include "document/document.h"
#include "fake/fake_device.h"
#include "scratch_directory.h"
#include "viewer/viewer.h"

// Section 3.0 of the document: contents row 31, 30 lines "Текст раздела
// 3.0, строка k.".
constexpr int16_t Entry30 = 31;

class ViewerDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    ColourSet = DefaultColours;
    BrowseState = BrowsePosition{0, 0, 0, 0};
    SearchText.clear();
    directory.CopyIn(std::string(FIXTURE_DIR) + "/viewer/k73qv.txt", "k73qv.txt");
    ProgramDir = directory.Prefix();
    ASSERT_TRUE(ReadDocument(ProgramDir + "k73qv.txt", DocLines));
    ASSERT_EQ(TocLines.size(), 39u);
  }
  void TearDown() override { ProgramDir.clear(); }

  ScratchDirectory directory;
};
