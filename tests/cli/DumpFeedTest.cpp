/*
 * Runs the program's dump-feed command on sample feeds and compares what it prints with stored
 * JSON files. One table of cases drives a parameterized fixture, so a new row is run by both
 * tests. Each test takes its row from GetParam and hands it to DumpFeed, which builds the command
 * line; the first test also checks the exit code and standard error, the second repeats the run
 * under another time zone. The expected files are compared as raw bytes, so a change of spacing or
 * key order in the output fails as surely as a wrong value.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RunCli.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace tw::test {
namespace {

struct DumpCase {
  // Ends up in the GoogleTest name of the case, so it must be unique in the table and hold no
  // spaces or punctuation.
  const char* name;
  const char* feed;  // under tests/data
  // Passed after the feed's path, in this order.
  std::vector<std::string> options;
  const char* expected;  // under tests/data
  int exitCode;
};

// The rows with exit code 1 still expect JSON on standard output. A file that is not XML and a
// missing file share one expected file, so the output must not tell these two apart; XML with
// another root has an expected file of its own.
const DumpCase kDumpCases[] = {
    {"Rss2WithImageEnclosuresAndState",
     "cli/rss2_image_enclosure.xml",
     {},
     "cli/rss2_image_enclosure.expected.json",
     0},
    {"Windows1251BytesComeOutAsUtf8",
     "cli/rss2_windows1251.xml",
     {},
     "cli/rss2_windows1251.expected.json",
     0},
    {"AtomWithIconNamedByTheGivenId",
     "cli/atom_entries.xml",
     {"--id", "42"},
     "cli/atom_entries.expected.json",
     0},
    {"TerminalControlsEscaped",
     "cli/rss2_terminal_controls.xml",
     {},
     "cli/rss2_terminal_controls.expected.json",
     0},
    {"FileThatIsNotXml", "cli/not_xml.txt", {}, "cli/not_read.expected.json", 1},
    {"MissingFile", "cli/missing.xml", {}, "cli/not_read.expected.json", 1},
    {"XmlThatIsNoFeedKeepsItsEncoding", "cli/html_root.xml", {}, "cli/html_root.expected.json", 1},
    // Feeds as publishers write them.
    {"Utf32BytesWithoutAByteOrderMark",
     "cli/rss2_utf32le.xml",
     {},
     "cli/rss2_utf32le.expected.json",
     0},
    {"FullTextArticleWhole",
     "feeds/rss2/full_text_article.xml",
     {},
     "cli/rss2_full_text_article.expected.json",
     0},
    {"LongAddressesInAttributes",
     "feeds/rss2/signed_enclosure_url.xml",
     {},
     "cli/rss2_signed_enclosure_url.expected.json",
     0},
    {"LongAtomHrefs",
     "feeds/atom/signed_link_href.xml",
     {},
     "cli/atom_signed_link_href.expected.json",
     0},
    {"ContentEncodedWithoutDescription",
     "feeds/rss2/content_encoded.xml",
     {},
     "cli/rss2_content_encoded.expected.json",
     0},
    {"AtomEnclosureLinks",
     "feeds/atom/enclosure_links.xml",
     {},
     "cli/atom_enclosure_links.expected.json",
     0},
    {"PermalinkGuidAsLink",
     "feeds/rss2/permalink_guid.xml",
     {},
     "cli/rss2_permalink_guid.expected.json",
     0},
    {"AtomTextConstructs",
     "feeds/atom/text_constructs.xml",
     {},
     "cli/atom_text_constructs.expected.json",
     0},
    {"XhtmlWithoutPrefixes",
     "feeds/atom/xhtml_prefixed_elements.xml",
     {},
     "cli/atom_xhtml_prefixed_elements.expected.json",
     0},
    {"DcDateWithoutPubDate",
     "feeds/rss2/dc_date_without_pubdate.xml",
     {},
     "cli/rss2_dc_date_without_pubdate.expected.json",
     0},
    {"W3cDateForms",
     "feeds/atom/w3c_date_forms.xml",
     {},
     "cli/atom_w3c_date_forms.expected.json",
     0},
    {"ZoneOffsetsWithAColon",
     "feeds/rss2/zone_offset_with_colon.xml",
     {},
     "cli/rss2_zone_offset_with_colon.expected.json",
     0},
};

// Names the case in test listings instead of a dump of its bytes.
void PrintTo(const DumpCase& dumpCase, std::ostream* out) { *out << dumpCase.name; }

CliRun DumpFeed(const DumpCase& dumpCase) {
  // The subcommand comes first, then the file, then the options: the Atom row with an ID runs as
  // dump-feed, the path of atom_entries.xml, --id, 42.
  std::vector<std::string> arguments = {"dump-feed", DataFile(dumpCase.feed).string()};
  arguments.insert(arguments.end(), dumpCase.options.begin(), dumpCase.options.end());
  return RunCli(arguments);
}

class DumpFeedTest : public testing::TestWithParam<DumpCase> {};

TEST_P(DumpFeedTest, PrintsTheExpectedJsonByteForByte) {
  const DumpCase& dumpCase = GetParam();
  const CliRun run = DumpFeed(dumpCase);
  EXPECT_EQ(run.out, ReadFileBytes(DataFile(dumpCase.expected)));
  EXPECT_EQ(run.exitCode, dumpCase.exitCode);
  // Holds for the failing rows too: they report through the JSON and the exit code alone.
  EXPECT_EQ(run.err, "");
}

// Dates are printed in UTC, so the machine's time zone must not reach the output.
TEST_P(DumpFeedTest, PrintsTheSameBytesInAnyTimeZone) {
  const DumpCase& dumpCase = GetParam();
  // Must stand before the run, so that the program starts with this zone in force. Kolkata is 5:30
  // ahead of UTC, so a leaked local time would change the minutes as well as the hours: 10:00
  // would print as 15:30.
  const ScopedTimeZone zone("Asia/Kolkata");
  EXPECT_EQ(DumpFeed(dumpCase).out, ReadFileBytes(DataFile(dumpCase.expected)));
}

// The last argument names each instance after its row, as in
// Feeds/DumpFeedTest.PrintsTheExpectedJsonByteForByte/MissingFile, instead of by its index.
INSTANTIATE_TEST_SUITE_P(Feeds, DumpFeedTest, testing::ValuesIn(kDumpCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::test
