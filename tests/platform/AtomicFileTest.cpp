/*
 * Checks that a write swaps in the whole new content by way of a temporary named after the target,
 * and that a failure leaves the old content alone. The tests mostly seed and inspect files through
 * the folder helper rather than through the class under test, so a fault shared by its reading and
 * writing would still show.
 */
#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/platform/IOException.h"

namespace fs = std::filesystem;

TEST(AtomicFile, WritesNewFileInMissingFoldersAndReadsItBack) {
  TempFolder t;
  const fs::path p = t / "a/b/file.txt";
  // The explicit length keeps the embedded zero; built from the bare literal, the string would end
  // after x.
  AtomicFile::Write(p, std::string("x\0y", 3));
  EXPECT_EQ(t.Read("a/b/file.txt"), std::string("x\0y", 3));
  EXPECT_EQ(AtomicFile::Read(p).value(), std::string("x\0y", 3));
  EXPECT_FALSE(fs::exists(AtomicFile::TempPath(p)));
}

TEST(AtomicFile, ReplacesTheWholeFileEvenWhenShorter) {
  TempFolder t;
  // Writing 3 bytes over 10000 without truncating would leave 9997 old ones behind.
  t.Write("f", std::string(10000, 'o'));
  AtomicFile::Write(t / "f", "new");
  EXPECT_EQ(t.Read("f"), "new");
  AtomicFile::Write(t / "f", "");
  EXPECT_EQ(AtomicFile::Read(t / "f").value(), "");
}

TEST(AtomicFile, ReadOfMissingFileIsNulloptAndOfAFolderRaises) {
  TempFolder t;
  EXPECT_FALSE(AtomicFile::Read(t / "none").has_value());
  fs::create_directory(t / "dir");
  EXPECT_THROW(AtomicFile::Read(t / "dir"), IOException);
}

TEST(AtomicFile, AReadPastItsBoundReadsNothing) {
  TempFolder dir;
  dir.Write("f", std::string(11, 'x'));
  // The bound is inclusive: 11 bytes pass at 11 and raise at 10.
  EXPECT_EQ(AtomicFile::Read(dir / "f", 11), std::string(11, 'x'));
  try {
    AtomicFile::Read(dir / "f", 10);
    ADD_FAILURE() << "read past its bound";
  } catch (const IOException& e) {
    EXPECT_EQ(e.errnoValue(), EFBIG);
  }
}

TEST(AtomicFile, FailedReplaceLeavesOldContentAndNoTemporary) {
  TempFolder t;
  // A folder where the file should be: the rename cannot replace it.
  fs::create_directories(t / "target/inner");
  t.Write("target/inner/keep", "old");
  try {
    AtomicFile::Write(t / "target", "new");
    // FAIL returns from the test, so the checks after the catch run only when the exception came.
    FAIL() << "no failure reported";
  } catch (const IOException& e) {
    EXPECT_NE(e.errnoValue(), 0);
  }
  EXPECT_EQ(t.Read("target/inner/keep"), "old");
  EXPECT_FALSE(fs::exists(AtomicFile::TempPath(t / "target")));
}

TEST(AtomicFile, FolderThatCannotBeCreatedRaises) {
  TempFolder t;
  t.Write("plain", "file");
  EXPECT_THROW(AtomicFile::Write(t / "plain/sub/file", "x"), IOException);
  EXPECT_EQ(t.Read("plain"), "file");
}

TEST(AtomicFile, RemoveStaleDeletesOnlyTheTemporaryOfThatFile) {
  TempFolder t;
  t.Write("f", "current");
  t.Write("f.tmp", "half-writ");
  t.Write("g.tmp", "other");
  AtomicFile::RemoveStale(t / "f");
  EXPECT_FALSE(fs::exists(t / "f.tmp"));
  EXPECT_TRUE(fs::exists(t / "g.tmp"));
  EXPECT_EQ(t.Read("f"), "current");
  AtomicFile::RemoveStale(t / "f");  // nothing left: no error
}

TEST(AtomicFile, LeftoverTemporaryDoesNotDisturbTheNextWrite) {
  TempFolder t;
  // Longer than the new content, so reusing the leftover without emptying it would put old bytes
  // into f.
  t.Write("f.tmp", std::string(5000, 'z'));
  AtomicFile::Write(t / "f", "abc");
  EXPECT_EQ(t.Read("f"), "abc");
  EXPECT_FALSE(fs::exists(t / "f.tmp"));
}
