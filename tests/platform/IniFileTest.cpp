/*
 * Saves and loads settings through files in a temporary folder, checking that values survive the
 * round trip, that hand-written files are understood and that damaged or missing ones give no
 * result.
 */
#include "IniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"

namespace tw {
namespace {

TEST(IniFile, AnyValueReadsBackAsWritten) {
  // The file form must keep a real line break apart from a backslash followed by the letter n, as
  // in the "line\nbreak" and "not\\nbreak" entries.
  const std::vector<std::string> values = {
      "",
      "\\",
      "\\Storage Card",
      " leading",
      "trailing\t",
      "  ",
      "\"quoted\"",
      "\"",
      "a \"b\"",
      "line\nbreak\r\n",
      "not\\nbreak",
      "ends\\",
      "tab\tinside",
      "=a=b=",
      "#not a comment",
      "\xD0\x9A\xD0\xB0",
  };
  test::TempDir dir;
  IniFile written;
  for (std::size_t i = 0; i < values.size(); ++i)
    written.Set("Value" + std::to_string(i), values[i]);
  ASSERT_TRUE(written.Save(dir / "a.ini"));

  const auto read = IniFile::Load(dir / "a.ini");
  ASSERT_TRUE(read);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(read->Value("Value" + std::to_string(i)), values[i]) << "value " << i;
  }
}

TEST(IniFile, SetReplacesAValueOfTheSameName) {
  test::TempDir dir;
  IniFile file;
  file.Set("TextSize", "2");
  // Names match in any letter case. The first spelling stays and the last value wins, so one line
  // is saved.
  file.Set("textsize", "4");
  ASSERT_TRUE(file.Save(dir / "a.ini"));
  EXPECT_EQ(test::ReadFileBytes(dir / "a.ini"), "TextSize=4\n");
}

TEST(IniFile, ReadsAFileEditedByHand) {
  test::TempDir dir;
  // The later TextSize line replaces the earlier one, so 3 is read, not 4.
  test::WriteFileBytes(dir / "a.ini",
                       "# written by hand\r\n"
                       "; another comment\r\n"
                       "\r\n"
                       "  textsize = 4  \r\n"
                       "StorageVolume=\\Storage Card\r\n"
                       "TextSize=3\r\n");
  const auto file = IniFile::Load(dir / "a.ini");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Value("TextSize"), "3");
  EXPECT_EQ(file->Value("storagevolume"), "\\Storage Card");
  EXPECT_EQ(file->Value("ClearType"), std::nullopt);
}

TEST(IniFile, RejectsADamagedFileAsAWhole) {
  test::TempDir dir;
  // One bad line costs the good TextSize=4 before it too. The third text contains NUL bytes, so
  // its length of 16 is passed; otherwise the string would stop at the first NUL.
  const std::vector<std::string> damaged = {
      "TextSize=4\nthis line has no equals sign\n",
      "=4\n",
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
  };
  for (const std::string& bytes : damaged) {
    test::WriteFileBytes(dir / "a.ini", bytes);
    EXPECT_EQ(IniFile::Load(dir / "a.ini"), std::nullopt) << bytes;
  }
  EXPECT_EQ(IniFile::Load(dir / "missing.ini"), std::nullopt);
}

}  // namespace
}  // namespace tw
