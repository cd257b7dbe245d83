/*
 * Tests XmlDocument from end to end: loading files and texts, walking nodes and attributes through
 * handles, writing inner markup, and building and saving documents. Small helpers find nodes the
 * way feed readers do, and tests that need files write them into a temporary folder or use stored
 * fixtures. The tests on hostile input accept a refused document as well as a bounded reading of
 * it. At the end come two small lookups, DocumentKind by root name and LanguageEncoding by
 * language code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FeedKind.h"
#include "LanguageEncoding.h"
#include "TempDir.h"
#include "Text.h"
#include "XmlDocument.h"

namespace tw {
namespace {

using namespace std::string_literals;
using test::DataFile;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Skips comments, the document type and processing instructions before the root. For a document
// without content the result is a null handle.
XmlNode Root(const XmlDocument& document) {
  return document.FirstElementChild(document.DocumentNode());
}

// The first child element of that name, found the way the readers walk children.
XmlNode Child(const XmlDocument& document, XmlNode parent, std::u16string_view name) {
  for (XmlNode node = document.FirstElementChild(parent); node; node = document.NextSibling(node)) {
    // The type has to be checked too, because FirstElementChild can return a node that is no
    // element when the parent has no element child.
    if (document.NodeType(node) == XmlNodeType::Element && document.NodeName(node) == name) {
      return node;
    }
  }
  return {};
}

// Walks down from the document node one name at a time. A step that is not found gives a null
// handle, the steps after it stay null, and reading its text then gives an empty string rather
// than a crash.
XmlNode Path(const XmlDocument& document, std::initializer_list<std::u16string_view> names) {
  XmlNode node = document.DocumentNode();
  for (std::u16string_view name : names) node = Child(document, node, name);
  return node;
}

// Gives nullopt for a missing attribute, and an empty string for one that is there without a
// value.
OptionalText Attribute(const XmlDocument& document, XmlNode element, std::u16string_view name) {
  return document.FindAttribute(document.Attributes(element), name);
}

// ---- Loading ----

TEST(XmlDocumentLoadFile, DecodesEachFileAsItsDeclarationSays) {
  struct Case {
    std::string file;
    std::u16string title;
    OptionalText declared;
  };
  // The files hold similar text in different encodings, so a wrong decoder shows up as wrong
  // letters. The last column is what DeclarationEncoding reports, which is nullopt where a file
  // names no encoding.
  const std::vector<Case> cases = {
      {"encoding_utf8_bom.xml", u"Café Жук", u"UTF-8"},
      {"encoding_utf8_undeclared.xml", u"Café Жук", std::nullopt},
      {"encoding_utf16le_bom.xml", u"Café Жук", u"UTF-16"},
      {"encoding_utf16be_bom.xml", u"Café Жук", u"UTF-16"},
      {"encoding_utf16le_no_bom.xml", u"Café Жук", u"UTF-16"},
      // Without a byte order mark the byte order is part of the name the file is read by.
      {"encoding_utf32le_bom.xml", u"Café Жук", u"UTF-32"},
      {"encoding_utf32be_bom.xml", u"Café Жук", u"UTF-32"},
      {"encoding_utf32le_no_bom.xml", u"Café Жук", u"UTF-32LE"},
      {"encoding_utf32be_no_bom.xml", u"Café Жук", u"UTF-32BE"},
      {"encoding_iso_8859_1.xml", u"Café déjà vu", u"ISO-8859-1"},
      {"encoding_windows_1252.xml", u"Café “quoted” €5", u"windows-1252"},
      {"encoding_koi8_r.xml", u"Привет, мир", u"KOI8-R"},
      {"encoding_iso_8859_5.xml", u"Привет, мир", u"ISO-8859-5"},
  };
  for (const Case& c : cases) {
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(DataFile("xml/" + c.file))) << c.file;
    EXPECT_EQ(document.NodeName(Root(document)), u"rss") << c.file;
    EXPECT_EQ(document.NodeText(Root(document)), c.title) << c.file;
    EXPECT_EQ(document.DeclarationEncoding(), c.declared) << c.file;
  }
}

TEST(XmlDocumentLoadFile, ReadsAWindows1251Feed) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadFile(DataFile("xml/rss_windows_1251.xml")));
  EXPECT_EQ(DocumentKind(document.NodeName(Root(document))), FeedKind::Rss2);
  EXPECT_EQ(document.DeclarationEncoding(), u"windows-1251");
  EXPECT_EQ(document.NodeText(Path(document, {u"rss", u"channel", u"title"})), u"Новости дня");
  EXPECT_EQ(document.NodeText(Path(document, {u"rss", u"channel", u"item", u"title"})),
            u"Погода: снег и ветер");
  // The language text of the feed leads to the same encoding that its declaration names.
  const std::u16string language =
      document.NodeText(Path(document, {u"rss", u"channel", u"language"}));
  EXPECT_EQ(LanguageEncoding(language), u"windows-1251");
}

// Before the parser runs, a look at the raw bytes decides whether the file can be a feed at all. A
// file with "<?xml " needs a "?>" after it; a file without it needs one of the words rss, rdf:RDF,
// feed or opml. Passing this look is not enough, as the text must be well-formed as well.
TEST(XmlDocumentLoadFile, LooksAtTheBytesBeforeParsing) {
  struct Case {
    std::string name;
    std::string bytes;
    bool loads;
  };
  // With a closed declaration even a catalog root loads, since the root's name is judged later by
  // DocumentKind. The same root without a declaration is refused because none of the expected
  // words occurs.
  const std::vector<Case> cases = {
      {"closed declaration", "<?xml version=\"1.0\"?><catalog/>", true},
      {"declaration never closed", "<?xml version=\"1.0\" <rss/>", false},
      {"'?>' only before the declaration", "<?pi ?><?xml version=\"1.0\" <rss/>", false},
      {"no declaration, rss", "<rss version=\"2.0\"/>", true},
      {"no declaration, rdf:RDF",
       "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>", true},
      {"no declaration, feed", "<feed xmlns=\"http://www.w3.org/2005/Atom\"/>", true},
      {"no declaration, opml", "<opml version=\"1.0\"/>", true},
      {"no declaration, other root", "<catalog/>", false},
      {"words are case-sensitive", "<RSS/>", false},
      // Without the blank, "<?xml" is no declaration to the test, which then wants a word.
      {"tab after <?xml, no word", "<?xml\tversion=\"1.0\"?><catalog/>", false},
      {"tab after <?xml, a word", "<?xml\tversion=\"1.0\"?><rss/>", true},
      {"passes the test but is not well-formed", "<rss><channel></rss>", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    TempDir folder;
    WriteFileBytes(folder / "file.xml", c.bytes);
    XmlDocument document;
    EXPECT_EQ(document.LoadFile(folder / "file.xml"), c.loads) << c.name;
  }
}

TEST(XmlDocumentLoadFile, LooksAtAndParsesLargeFilesWhole) {
  // Far more than the look at the start of a file takes in, so that what decides lies beyond it.
  const std::string filler(300'000, ' ');
  // The last item stands behind 300,000 blanks, so reading its text at the end proves that the
  // whole file was parsed.
  const std::string items = "<item>first</item>" + filler + "<item>last</item>";
  struct Case {
    std::string name;
    std::string bytes;
    bool loads;
  };
  // The final row is well-formed XML, yet it is refused: the look at the bytes knows nothing of
  // CDATA and finds an opening "<?xml " that no "?>" closes.
  const std::vector<Case> cases = {
      {"declaration at the start", "<?xml version=\"1.0\"?><rss>" + items + "</rss>", true},
      {"declaration closed far on", "<?xml version=\"1.0\"" + filler + "?><rss>" + items + "</rss>",
       true},
      {"no declaration, a word far on", "<catalog>" + items + "<rss/></catalog>", true},
      {"no declaration, one never closed far on", "<rss>" + items + "<![CDATA[<?xml ]]></rss>",
       false},
  };
  for (const Case& c : cases) {
    TempDir folder;
    WriteFileBytes(folder / "file.xml", c.bytes);
    XmlDocument document;
    ASSERT_EQ(document.LoadFile(folder / "file.xml"), c.loads) << c.name;
    // A file that was refused, as expected, has no tree to walk.
    if (!c.loads) continue;
    XmlNode last;
    // NextSibling also returns the blank text between the items, so the name decides which node is
    // remembered.
    for (XmlNode node = document.FirstElementChild(Root(document)); node;
         node = document.NextSibling(node)) {
      if (document.NodeName(node) == u"item") last = node;
    }
    EXPECT_EQ(document.NodeText(last), u"last") << c.name;
  }
}

TEST(XmlDocumentLoadFile, ReadsALargeUtf16FileWhole) {
  const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><rss>" +
                              std::u16string(100'000, u' ') + u"<title>Жук</title></rss>";
  // The byte order mark for little-endian UTF-16; the units that follow must be written low byte
  // first to agree with it.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // For example U+0416 becomes the bytes 16 04.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  TempDir folder;
  WriteFileBytes(folder / "file.xml", bytes);
  XmlDocument document;
  ASSERT_TRUE(document.LoadFile(folder / "file.xml"));
  // The blanks before the title are a text node, which FirstElementChild steps over.
  EXPECT_EQ(document.NodeText(document.FirstElementChild(Root(document))), u"Жук");
}

// The word rss in the page's text is enough for the look at the bytes, and the page is
// well-formed, so it loads. Callers therefore have to check the root's kind before treating a
// loaded document as a feed.
TEST(XmlDocumentLoadFile, LeavesAnErrorPageThatMentionsRssToTheRootCheck) {
  TempDir folder;
  WriteFileBytes(folder / "page.xml", "<html><body>Our rss feed has moved</body></html>");
  XmlDocument document;
  ASSERT_TRUE(document.LoadFile(folder / "page.xml"));
  EXPECT_EQ(DocumentKind(document.NodeName(Root(document))), FeedKind::Unknown);
}

TEST(XmlDocumentLoadFile, FailedLoadLeavesAnEmptyDocumentThatCanLoadAgain) {
  TempDir folder;
  XmlDocument document;
  ASSERT_TRUE(document.LoadFile(DataFile("xml/rss_windows_1251.xml")));
  // The document held a feed before this call. Keeping it would let a caller read old content
  // after a failed load, so the tree and the declared encoding both have to go.
  EXPECT_FALSE(document.LoadFile(folder / "missing.xml"));
  EXPECT_FALSE(document.DocumentNode());
  EXPECT_EQ(document.DeclarationEncoding(), std::nullopt);
  EXPECT_FALSE(document.LoadFile(""));
  ASSERT_TRUE(document.LoadFile(DataFile("xml/encoding_koi8_r.xml")));
  EXPECT_EQ(document.NodeText(Root(document)), u"Привет, мир");
}

// The text arrives as UTF-16 whatever its declaration says, so following a name such as
// windows-1251 would decode it a second time and spoil it. That is also why no declared encoding
// is reported afterwards.
TEST(XmlDocumentLoadText, DropsTheDeclarationBecauseTheTextIsDecodedAlready) {
  struct Case {
    std::string name;
    std::u16string text;
    bool loads;
  };
  // A text that is only a declaration fails because nothing is left once the declaration is taken
  // off.
  const std::vector<Case> cases = {
      {"declaration naming windows-1251",
       u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<opml>Привет</opml>", true},
      {"declaration naming UTF-16", u"<?xml version='1.0' encoding='UTF-16'?><opml>Привет</opml>",
       true},
      {"no declaration", u"<opml>Привет</opml>", true},
      {"declaration never closed", u"<?xml version='1.0' <opml>Привет</opml>", false},
      {"only a declaration", u"<?xml version='1.0'?>", false},
      {"empty", u"", false},
  };
  for (const Case& c : cases) {
    XmlDocument document;
    ASSERT_EQ(document.LoadText(c.text), c.loads) << c.name;
    if (!c.loads) continue;
    EXPECT_EQ(document.NodeText(Root(document)), u"Привет") << c.name;
    EXPECT_EQ(document.DeclarationEncoding(), std::nullopt) << c.name;
  }
}

TEST(XmlDocumentLoad, NeverWritesToStandardError) {
  TempDir folder;
  // 0x98 has no character in windows-1251, which libxml2's converter reports on its own.
  WriteFileBytes(folder / "bad.xml",
                 "<?xml version=\"1.0\" encoding=\"windows-1251\"?><rss>\x98</rss>");
  WriteFileBytes(folder / "unknown.xml", "<?xml version=\"1.0\" encoding=\"x-nothing\"?><rss/>");
  // Capturing has to start before the first load and ends with GetCapturedStderr. The loads in
  // between fail in different ways: a bad byte, an unknown encoding, a wrong end tag and an
  // undefined entity.
  testing::internal::CaptureStderr();
  XmlDocument document;
  EXPECT_FALSE(document.LoadFile(folder / "bad.xml"));
  EXPECT_FALSE(document.LoadFile(folder / "unknown.xml"));
  EXPECT_FALSE(document.LoadText(u"<rss><channel></rss>"));
  EXPECT_FALSE(document.LoadText(u"<rss>&undefined;</rss>"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(XmlDocumentLoad, DocumentsLoadOnSeveralThreadsAtOnce) {
  // Sized before the threads start and not resized after, so the references handed to them stay
  // valid. Each thread writes only its own string, which is why no lock is needed.
  std::vector<std::u16string> titles(8);
  std::vector<std::thread> threads;
  for (std::u16string& title : titles) {
    threads.emplace_back([&title] {
      XmlDocument document;
      // A failed load leaves the title empty, and the comparison on the main thread then reports
      // it.
      if (document.LoadFile(DataFile("xml/rss_windows_1251.xml"))) {
        title = document.NodeText(Path(document, {u"rss", u"channel", u"title"}));
      }
    });
  }
  // All threads have to be joined before the titles are read, otherwise reading would race with
  // writing.
  for (std::thread& thread : threads) thread.join();
  for (const std::u16string& title : titles) EXPECT_EQ(title, u"Новости дня");
}

// ---- Safe parsing ----

TEST(XmlDocumentSafety, BillionLaughsIsRefusedOrBounded) {
  XmlDocument document;
  // Whether the parser refuses such nesting is left open; if it loads, the text read from it must
  // stay within kTextLimit.
  if (document.LoadFile(DataFile("xml/billion_laughs.xml"))) {
    EXPECT_LE(document.NodeText(Root(document)).size(), XmlDocument::kTextLimit);
  }
}

TEST(XmlDocumentSafety, OneLargeEntityUsedOftenReadsOnlyAsFarAsTheLimit) {
  // 50,000 uses of a 50,000-character entity would be 2.5 billion characters expanded.
  std::u16string text = u"<!DOCTYPE r [<!ENTITY a \"" + std::u16string(50'000, u'x') + u"\">]><r>";
  // The document itself stays small, four characters for each use; only expanding the references
  // would make it huge.
  for (int i = 0; i < 50'000; ++i) text += u"&a;";
  text += u"</r>";
  XmlDocument document;
  if (document.LoadText(text)) {
    // The text has to be filled exactly up to the limit, so stopping early with less would fail as
    // well.
    EXPECT_EQ(document.NodeText(Root(document)), std::u16string(XmlDocument::kTextLimit, u'x'));
  }
}

TEST(XmlDocumentSafety, EntitiesOfEmptyElementsStopExpandingEarly) {
  // Five million empty nodes hold no text, so the length limit alone would never stop the walk.
  std::u16string entity;
  // 1000 empty elements in the entity times 5000 uses below make the five million nodes.
  for (int i = 0; i < 1000; ++i) entity += u"<x/>";
  std::u16string text = u"<!DOCTYPE r [<!ENTITY e \"" + entity + u"\">]><r>start";
  for (int i = 0; i < 5000; ++i) text += u"&e;";
  text += u"end</r>";
  XmlDocument document;
  if (document.LoadText(text)) {
    // The text before the entities is kept, but "end" is never reached, because the walk gives up
    // on the amount of expansion and not on the length of the text.
    EXPECT_EQ(document.NodeText(Root(document)), u"start");
  }
}

TEST(XmlDocumentSafety, ExpandsTheDocumentsOwnEntities) {
  XmlDocument document;
  // "two" stands for two references to "t", which itself is "tt", so the attribute value is
  // "tttt!". The entity "e" brings an element of its own, whose text has to appear in the middle
  // of the paragraph's.
  ASSERT_TRUE(document.LoadText(
      u"<!DOCTYPE r [<!ENTITY e \"hello <b>bold</b>\"><!ENTITY t \"tt\"><!ENTITY two \"&t;&t;\">]>"
      u"<r a=\"&two;!\"><p>x&e;y</p><s><i/>&e;</s></r>"));
  EXPECT_EQ(document.NodeText(Child(document, Root(document), u"p")), u"xhello boldy");
  EXPECT_EQ(Attribute(document, Root(document), u"a"), u"tttt!");
  const XmlNode s = Child(document, Root(document), u"s");
  // A reference stays a node of its own in the tree, here the one right after the empty element.
  // Walking siblings gives the reference and not what it stands for, while its text is expanded.
  const XmlNode reference = document.NextSibling(document.FirstElementChild(s));
  EXPECT_EQ(document.NodeType(reference), XmlNodeType::EntityReference);
  EXPECT_EQ(document.NodeName(reference), u"e");
  EXPECT_EQ(document.NodeText(reference), u"hello bold");
}

TEST(XmlDocumentSafety, NeverReadsLocalFilesThroughEntitiesOrDtds) {
  TempDir folder;
  const std::string secret = "TOP-SECRET-7f3a";
  WriteFileBytes(folder / "secret.txt", secret);
  WriteFileBytes(folder / "entities.dtd", "<!ENTITY leak \"" + secret + "\">");
  // Besides the entity this one declares a default value for an attribute, a second way in which
  // outside content could get into the tree.
  WriteFileBytes(folder / "defaults.dtd",
                 "<!ENTITY leak \"" + secret + "\"><!ATTLIST r a CDATA \"" + secret + "\">");
  const std::string uri = "file://" + folder.Path().string();
  struct Case {
    std::string name;
    std::string document;
  };
  // The secret is reached for by file URI, by plain path, through a parameter entity and through
  // an external subset, which are separate paths in the parser.
  const std::vector<Case> cases = {
      {"external general entity",
       "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + uri + "/secret.txt\">]><r>before&x;after</r>"},
      {"plain path", "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + folder.Path().string() +
                         "/secret.txt\">]><r>before&x;after</r>"},
      {"external parameter entity",
       "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + uri + "/entities.dtd\"> %p;]><r>&leak;</r>"},
      {"external subset", "<!DOCTYPE r SYSTEM \"" + uri + "/defaults.dtd\"><r>&leak;</r>"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(folder / "feed.xml", "<?xml version=\"1.0\"?>" + c.document);
    XmlDocument document;
    // Refusing the document is fine too, because then nothing can be read from it.
    if (!document.LoadFile(folder / "feed.xml")) continue;
    EXPECT_EQ(ToNarrow(document.NodeText(Root(document))).find(secret), std::string::npos)
        << c.name;
    const OptionalText attribute = Attribute(document, Root(document), u"a");
    // The root carries no such attribute in these texts, so a value holding the secret could only
    // have come from the outside file's default.
    EXPECT_FALSE(attribute && ToNarrow(*attribute).find(secret) != std::string::npos) << c.name;
  }
}

// ---- Reading ----

constexpr std::u16string_view kRdfFeed =
    u"<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
    u" xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
    u"<channel rdf:about=\"http://example.com/\"><title>Example</title></channel>"
    u"<item rdf:about=\"http://example.com/1\"><title>One</title><dc:date>2007-03-07</dc:date>"
    u"</item></rdf:RDF>";

// Names are compared with their prefix and not by namespace, so "date" does not find "dc:date",
// nor "about" the attribute "rdf:about". For attributes, unlike elements, case does not matter,
// and "RDF:About" is found.
TEST(XmlDocumentNames, KeepThePrefixAsWritten) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(kRdfFeed));
  const XmlNode root = Root(document);
  EXPECT_EQ(document.NodeName(root), u"rdf:RDF");
  EXPECT_EQ(DocumentKind(document.NodeName(root)), FeedKind::Rss1);
  const XmlNode item = Child(document, root, u"item");
  ASSERT_TRUE(item);
  EXPECT_EQ(document.NodeText(Child(document, item, u"dc:date")), u"2007-03-07");
  EXPECT_FALSE(Child(document, item, u"date"));
  EXPECT_EQ(Attribute(document, item, u"RDF:About"), u"http://example.com/1");
  EXPECT_EQ(Attribute(document, item, u"about"), std::nullopt);

  // A prefix nobody declared still names the element.
  ASSERT_TRUE(document.LoadText(u"<rdf:RDF><rdf:li/></rdf:RDF>"));
  EXPECT_EQ(document.NodeName(Root(document)), u"rdf:RDF");
  EXPECT_EQ(document.NodeName(document.FirstElementChild(Root(document))), u"rdf:li");
}

TEST(XmlDocumentNames, NodesWithoutANameGetTheDomNames) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(u"<r><e/>text<!--note--><![CDATA[raw]]><?pi data?></r>"));
  EXPECT_EQ(document.NodeName(document.DocumentNode()), u"#document");
  std::vector<std::u16string> names;
  std::vector<XmlNodeType> types;
  // Starts behind the empty element, which stands first so that FirstElementChild has something to
  // return; the loop then sees the four other kinds of node.
  for (XmlNode node = document.NextSibling(document.FirstElementChild(Root(document))); node;
       node = document.NextSibling(node)) {
    names.push_back(document.NodeName(node));
    types.push_back(document.NodeType(node));
  }
  // A processing instruction is the only one of the four with a name of its own, its target.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"#text", u"#comment", u"#cdata-section", u"pi"}));
  EXPECT_EQ(types,
            (std::vector<XmlNodeType>{XmlNodeType::Text, XmlNodeType::Comment, XmlNodeType::CData,
                                      XmlNodeType::ProcessingInstruction}));
  EXPECT_EQ(document.NodeName(XmlNode()), u"");
}

TEST(XmlDocumentNames, LongNamesAreCutNotRejected) {
  const std::u16string name(300, u'n');
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(u"<" + name + u" " + name + u"=\"found\"/>"));
  EXPECT_EQ(document.NodeName(Root(document)), std::u16string(XmlDocument::kNameLimit, u'n'));
  // Only the default limit cuts the name; a caller who asks for more gets all 300 characters.
  EXPECT_EQ(document.NodeName(Root(document), 1000), name);
  // The attribute's name is compared as far as it is read.
  EXPECT_EQ(Attribute(document, Root(document), std::u16string(XmlDocument::kNameLimit, u'n')),
            u"found");
}

TEST(XmlDocumentTree, FirstElementChildSkipsWhatComesBeforeTheRoot) {
  TempDir folder;
  WriteFileBytes(
      folder / "feed.xml",
      "<?xml version=\"1.0\"?>\n<!-- generated -->\n<!DOCTYPE rss>\n"
      "<?xml-stylesheet href=\"s.css\"?>\n<rss><channel>only text</channel><empty/></rss>");
  XmlDocument document;
  ASSERT_TRUE(document.LoadFile(folder / "feed.xml"));
  EXPECT_EQ(document.NodeType(document.DocumentNode()), XmlNodeType::Document);
  const XmlNode root = Root(document);
  EXPECT_EQ(document.NodeType(root), XmlNodeType::Element);
  EXPECT_EQ(document.NodeName(root), u"rss");
  // Without an element child the last child tried comes back, and callers compare its name.
  const XmlNode channel = document.FirstElementChild(root);
  // The channel holds nothing but text, so its text node comes back. A caller who took any
  // non-null result for an element would go wrong here.
  EXPECT_EQ(document.NodeName(document.FirstElementChild(channel)), u"#text");
  // With no children at all the result is null, as it is for a null parent.
  EXPECT_FALSE(document.FirstElementChild(Child(document, root, u"empty")));
  EXPECT_FALSE(document.NextSibling(Child(document, root, u"empty")));
  EXPECT_FALSE(document.FirstElementChild(XmlNode()));
}

TEST(XmlDocumentTree, HandlesOfAnotherDocumentAreRefused) {
  XmlDocument first;
  XmlDocument second;
  ASSERT_TRUE(first.LoadText(u"<r a=\"1\">x</r>"));
  ASSERT_TRUE(second.LoadText(u"<r a=\"1\">x</r>"));
  // Both documents have the same content, so a refusal can only be due to which document the
  // handle belongs to. Reading gives empty results and changing gives failure.
  const XmlNode foreign = Root(first);
  EXPECT_EQ(second.NodeText(foreign), u"");
  EXPECT_FALSE(second.Attributes(foreign));
  EXPECT_FALSE(second.AppendElement(foreign, u"child"));
  EXPECT_FALSE(second.SetAttribute(foreign, u"a", u"2"));
}

TEST(XmlDocumentText, FollowsTheDomTextRules) {
  XmlDocument document;
  ASSERT_TRUE(
      document.LoadText(u"<r>"
                        u"<startsWithElement><b>inner</b> tail</startsWithElement>"
                        u"<textThenElement>lead <b>bold</b> tail</textThenElement>"
                        u"<cdata><![CDATA[<p>Hi &amp; bye</p>]]></cdata>"
                        u"<spaced>\n  two  spaces\t</spaced>"
                        u"<withComment>x<!-- note -->y</withComment>"
                        u"<references>&lt;escaped&gt; &#1046;&#x436;</references>"
                        u"<empty/>"
                        u"<spaceThenElement> <b>bold</b></spaceThenElement>"
                        u"</r>"));
  struct Case {
    std::u16string element;
    std::u16string text;
  };
  // If the first child is an element, the text is empty even when text follows it. If text comes
  // first, even a single blank, the text of the later elements is included. CDATA is taken
  // literally, so its "&amp;" stays, and comments add nothing.
  const std::vector<Case> cases = {
      {u"startsWithElement", u""},
      {u"textThenElement", u"lead bold tail"},
      {u"cdata", u"<p>Hi &amp; bye</p>"},
      {u"spaced", u"\n  two  spaces\t"},
      {u"withComment", u"xy"},
      {u"references", u"<escaped> Жж"},
      {u"empty", u""},
      {u"spaceThenElement", u" bold"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(document.NodeText(Child(document, Root(document), c.element)), c.text)
        << ToNarrow(c.element);
  }
  const XmlNode lead = Child(document, Root(document), u"textThenElement");
  // The limit counts characters of the collected text, so it can end the reading before the nested
  // elements are reached.
  EXPECT_EQ(document.NodeText(lead, 4), u"lead");
  const XmlNode bold = document.FirstElementChild(lead);
  EXPECT_EQ(document.NodeText(bold), u"bold");
  EXPECT_EQ(document.NodeText(document.NextSibling(bold)), u" tail");
  EXPECT_EQ(document.NodeText(XmlNode()), u"");
}

TEST(XmlDocumentMarkup, InnerMarkupWritesTheChildrenAsTheDocumentHasThem) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(
      u"<!DOCTYPE r [<!ENTITY sig \"-- the desk\">]>"
      u"<r><div xmlns=\"http://www.w3.org/1999/xhtml\">Café &amp; <a href=\"/t?a=1&amp;b=2\">"
      u"Жук</a><br/>&sig;<!-- note --></div>"
      u"<x:wrap xmlns:x=\"urn:x\"><x:p>one</x:p></x:wrap><plain>a &lt; b</plain><empty/></r>"));
  const XmlNode root = Root(document);
  struct Case {
    std::u16string element;
    std::u16string markup;
  };
  // The markup has to stay markup: "&lt;" and "&amp;" are written escaped again, and entity
  // references and comments are kept. For an element without children the result is empty.
  const std::vector<Case> cases = {
      {u"div", u"Café &amp; <a href=\"/t?a=1&amp;b=2\">Жук</a><br/>&sig;<!-- note -->"},
      // A child that only inherits a namespace is written without declaring it again.
      {u"x:wrap", u"<x:p>one</x:p>"},
      {u"plain", u"a &lt; b"},
      {u"empty", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(document.InnerMarkup(Child(document, root, c.element)), c.markup)
        << ToNarrow(c.element);
  }
  // A child that declares its namespace keeps the declaration.
  EXPECT_TRUE(document.InnerMarkup(root).starts_with(
      u"<div xmlns=\"http://www.w3.org/1999/xhtml\">Café &amp; "));
  // The cut falls inside "&amp;", so limited markup may end in the middle of an entity or a tag.
  EXPECT_EQ(document.InnerMarkup(Child(document, root, u"div"), 6), u"Café &");
  // A text node has no children and gives nothing, though its own text is not empty.
  EXPECT_EQ(document.InnerMarkup(document.FirstElementChild(Child(document, root, u"plain"))), u"");
  EXPECT_EQ(document.InnerMarkup(XmlNode()), u"");
}

// Out of its document a prefixed XHTML element is no HTML to a page view.
TEST(XmlDocumentMarkup, XhtmlElementsAreWrittenWithoutTheirPrefix) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(
      u"<r xmlns:h=\"http://www.w3.org/1999/xhtml\">"
      u"<outside><h:p h:class=\"c\">Tide <h:b>high</h:b></h:p></outside>"
      u"<inside><x:p xmlns:x=\"http://www.w3.org/1999/xhtml\" xmlns:o=\"urn:o\">a<o:q/></x:p>"
      u"</inside></r>"));
  const XmlNode root = Root(document);
  const XmlNode outside = Child(document, root, u"outside");
  // The prefix is declared on the root, outside of what is written, and the attribute loses it
  // just like the elements do.
  EXPECT_EQ(document.InnerMarkup(outside), u"<p class=\"c\">Tide <b>high</b></p>");
  // The declaration of the dropped prefix goes with it, but the one for "o" has to stay, because
  // the inner element still uses that prefix.
  EXPECT_EQ(document.InnerMarkup(Child(document, root, u"inside")),
            u"<p xmlns:o=\"urn:o\">a<o:q/></p>");
  // Only what is written loses the prefix; the document keeps it.
  EXPECT_EQ(document.NodeName(document.FirstElementChild(outside)), u"h:p");
  EXPECT_EQ(document.InnerMarkup(outside, 9), u"<p class=");
}

TEST(XmlDocumentMarkup, EntityReferencesStayReferences) {
  // The text expands the entity at every use; the markup writes each reference as it stands, so
  // however much an entity stands for, the markup grows only with the document's own bytes.
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(u"<!DOCTYPE r [<!ENTITY big \"" + std::u16string(2000, u'x') +
                                u"\">]><r><p>&big;<b>&big;</b>&big;</p></r>"));
  const XmlNode root = Root(document);
  EXPECT_EQ(document.InnerMarkup(root), u"<p>&big;<b>&big;</b>&big;</p>");
  // Three uses of 2000 characters each, all of them counted in the text.
  EXPECT_EQ(document.NodeText(document.FirstElementChild(root)), std::u16string(6000, u'x'));
}

TEST(XmlDocumentAttributes, FindsNamesRegardlessOfCase) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(
      u"<item TW_WASREAD=\"yes\" tw_embedImages=\"a.gif|b.gif\" empty=\"\" a=\"1\" A=\"2\">"
      u"text</item>"));
  const XmlNode item = Root(document);
  EXPECT_EQ(Attribute(document, item, u"tw_wasRead"), u"yes");
  EXPECT_EQ(Attribute(document, item, u"TW_EMBEDIMAGES"), u"a.gif|b.gif");
  EXPECT_EQ(Attribute(document, item, u"empty"), u"");
  // The search ignores case, so "A" also fits the attribute "a" that stands before it; document
  // order decides.
  EXPECT_EQ(Attribute(document, item, u"A"), u"1");  // the first that matches
  EXPECT_EQ(Attribute(document, item, u"missing"), std::nullopt);
  EXPECT_EQ(document.FindAttribute(document.Attributes(item), u"tw_embedImages", 5), u"a.gif");
  // A text node has no attributes at all.
  const XmlAttributes none = document.Attributes(document.FirstElementChild(item));
  EXPECT_FALSE(none);
  EXPECT_EQ(document.FindAttribute(none, u"tw_wasRead"), std::nullopt);
}

TEST(XmlDocumentAttributes, ValuesAreCutAtTheTextLimit) {
  const std::u16string value(20'000, u'v');
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(u"<r a=\"" + value + u"\"/>"));
  // The caller's limit of 50,000 cannot raise the reading above kTextLimit, unlike the limit for
  // names.
  EXPECT_EQ(document.FindAttribute(document.Attributes(Root(document)), u"a", 50'000),
            std::u16string(XmlDocument::kTextLimit, u'v'));
}

// Reading every attribute at once must answer each name as FindAttribute does, down to the
// quirks: the first match wins, names fold as Unicode text once either side is not ASCII, and
// names and values are cut where FindAttribute cuts them.
TEST(XmlDocumentAttributes, ReadingAllAtOnceAnswersAsFindAttribute) {
  // The three long strings go past the limits for names and values. One value is ASCII and the
  // other is not, so the cut is checked for both kinds of text.
  const std::u16string longName(300, u'n');
  const std::u16string longAscii(20'000, u'v');
  const std::u16string longAccented(20'000, u'\u00E9');
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(
      u"<!DOCTYPE r [<!ENTITY who \"world\">]>"
      u"<r xmlns:dc=\"http://purl.org/dc/elements/1.1/\" TW_WASREAD=\"yes\" a=\"1\" A=\"2\""
      u" empty=\"\" dc:title=\"prefixed\" \u00F1ame=\"tilde\" stra\u00DFe=\"sharp s\""
      u" \u212Aey=\"kelvin\" key=\"plain key\" refs=\"a&amp;b&#233;&#x41; &lt;&who;&gt;\""
      u" ascii=\"" + longAscii + u"\" accented=\"" + longAccented + u"\" " + longName +
      u"=\"long name\" caf\u00E9=\"caf\u00E9 au lait\"/>"));
  const XmlAttributes attributes = document.Attributes(Root(document));
  // Read once, before the cases, so each lookup below works on this one copy.
  const XmlAttributeValues values = document.ReadAttributes(attributes);
  struct Case {
    std::u16string name;
    OptionalText expected;
  };
  // The 300-letter name is found only by its first kNameLimit letters, since the attribute's name
  // was cut when it was read; asking with the full name finds nothing. "STRASSE" finds the sharp s
  // because full case folding turns that letter into "ss".
  const std::vector<Case> cases = {
      {u"tw_wasRead", u"yes"},
      {u"a", u"1"},
      {u"A", u"1"},
      {u"empty", u""},
      {u"DC:Title", u"prefixed"},
      {u"title", std::nullopt},
      {u"\u00D1AME", u"tilde"},
      {u"STRASSE", u"sharp s"},
      // The Kelvin sign folds to "k", so it is the first "key" and "KEY" is it too.
      {u"key", u"kelvin"},
      {u"\u212AEY", u"kelvin"},
      {u"refs", u"a&b\u00E9A <world>"},
      {u"ascii", std::u16string(XmlDocument::kTextLimit, u'v')},
      {u"accented", std::u16string(XmlDocument::kTextLimit, u'\u00E9')},
      {std::u16string(XmlDocument::kNameLimit, u'n'), u"long name"},
      {longName, std::nullopt},
      {u"CAF\u00C9", u"caf\u00E9 au lait"},
      {u"missing", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    // Shortened because some names are hundreds of characters long and would fill the failure
    // message.
    SCOPED_TRACE(ToNarrow(c.name.substr(0, 20)));
    EXPECT_EQ(document.FindAttribute(attributes, c.name), c.expected);
    // Find returns a view into values, so the text is copied into an OptionalText for the
    // comparison.
    const std::optional<std::u16string_view> value = values.Find(c.name);
    EXPECT_EQ(value ? OptionalText(*value) : std::nullopt, c.expected);
  }

  // The values are copies: they outlive the tree they were read from.
  ASSERT_TRUE(document.LoadText(u"<other/>"));
  EXPECT_EQ(values.Find(u"dc:title"), u"prefixed");
  // Nothing to read gives nothing.
  EXPECT_EQ(document.ReadAttributes(document.Attributes(Root(document))).Find(u"a"), std::nullopt);
  EXPECT_EQ(document.ReadAttributes(XmlAttributes()).Find(u"a"), std::nullopt);
}

TEST(XmlDocumentElementsByTagName, FindsExactNamesAnywhereInDocumentOrder) {
  XmlDocument document;
  // A list taken from a document without content has to work and count zero, so callers need no
  // check of their own.
  EXPECT_EQ(document.ListLength(document.ElementsByTagName(u"item")), 0u);
  ASSERT_TRUE(document.LoadText(
      u"<rss><channel><item>1</item><Item>x</Item><group><item>2</item></group></channel>"
      u"<item>3</item></rss>"));
  XmlNodeList items = document.ElementsByTagName(u"item");
  // Counting does not move the list's position, so the walk below still starts at the first item.
  ASSERT_EQ(document.ListLength(items), 3u);
  std::vector<std::u16string> texts;
  // The list keeps its own position and each call moves it on. Past the last node it goes on
  // returning null.
  for (XmlNode node = document.ListNext(items); node; node = document.ListNext(items)) {
    texts.push_back(document.NodeText(node));
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"1", u"2", u"3"}));
  EXPECT_FALSE(document.ListNext(items));
  EXPECT_EQ(document.ListLength(document.ElementsByTagName(u"ITEM")), 0u);
  EXPECT_EQ(document.ListLength(document.ElementsByTagName(u"Item")), 1u);
  EXPECT_EQ(document.ListLength(document.ElementsByTagName(u"rss")), 1u);
}

// ---- Building and saving ----

TEST(XmlDocumentSave, BuiltDocumentRoundTripsWithItsDeclaration) {
  TempDir folder;
  // Neither of the two folders exists yet, so Save has to create them.
  const std::filesystem::path path = folder / "data/deeper/TWChannels.opml";
  XmlDocument built;
  ASSERT_TRUE(built.NewDocument());
  const XmlNode opml = built.AppendElement(built.DocumentNode(), u"opml");
  ASSERT_TRUE(opml);
  EXPECT_TRUE(built.SetAttribute(opml, u"version", u"1.0"));
  const XmlNode body = built.AppendElement(opml, u"body");
  const XmlNode outline = built.AppendElement(body, u"outline");
  // A parser turns a plain line break or tab in an attribute into a blank, so these only survive
  // if they are written as character references. The last character takes two UTF-16 units.
  const std::u16string awkward = u"A & B <c> \"q\" 'a'\n\ttab\r Жук \U0001F600";
  EXPECT_TRUE(built.SetAttribute(outline, u"text", awkward));
  // The s suffix gives a string with its full length; a plain literal would end at the zero
  // character, and " end" would never be tested.
  EXPECT_TRUE(built.SetAttribute(outline, u"control", u"bell\x07 nul\0 end"s));
  ASSERT_TRUE(built.Save(path));

  EXPECT_TRUE(ReadFileBytes(path).starts_with("<?xml version=\"1.0\"?>"));
  XmlDocument loaded;
  ASSERT_TRUE(loaded.LoadFile(path));
  EXPECT_EQ(loaded.NodeName(Root(loaded)), u"opml");
  EXPECT_EQ(Attribute(loaded, Root(loaded), u"version"), u"1.0");
  const XmlNode readOutline = Path(loaded, {u"opml", u"body", u"outline"});
  EXPECT_EQ(Attribute(loaded, readOutline, u"text"), awkward);
  // XML cannot carry these at all, not even as references.
  EXPECT_EQ(Attribute(loaded, readOutline, u"control"), u"bell\uFFFD nul\uFFFD end");
}

TEST(XmlDocumentSave, StoredFeedKeepsItsEncodingAndItsLayout) {
  TempDir folder;
  const std::filesystem::path path = folder / "Channel1.xml";
  // Kept as raw bytes, because the test compares the saved file byte for byte and not by its
  // parsed content.
  const std::string original = ReadFileBytes(DataFile("xml/rss_windows_1251.xml"));
  WriteFileBytes(path, original);
  XmlDocument document;
  ASSERT_TRUE(document.LoadFile(path));
  XmlNodeList items = document.ElementsByTagName(u"item");
  // The first call of ListNext gives the first item, which is also the one that the expected text
  // below changes.
  ASSERT_TRUE(document.SetAttribute(document.ListNext(items), u"tw_wasRead", u"yes"));
  ASSERT_TRUE(document.Save(path));

  std::string expected = original;
  // Replaces the six characters of the first "<item>". Everything else, including line breaks,
  // spacing and the declaration, has to be as it came.
  expected.replace(expected.find("<item>"), 6, "<item tw_wasRead=\"yes\">");
  EXPECT_EQ(ReadFileBytes(path), expected);
  XmlDocument reloaded;
  ASSERT_TRUE(reloaded.LoadFile(path));
  EXPECT_EQ(reloaded.DeclarationEncoding(), u"windows-1251");
  EXPECT_EQ(reloaded.NodeText(Path(reloaded, {u"rss", u"channel", u"item", u"title"})),
            u"Погода: снег и ветер");
}

// The write-back of read state saves a stored feed in the encoding it came in; a UTF-32 one has to
// read again after that.
TEST(XmlDocumentSave, Utf32FileReadsAgainAfterASave) {
  // One file has a byte order mark and one has none, so the saved bytes must stay readable in both
  // ways of telling the byte order.
  for (const char* file : {"encoding_utf32le_bom.xml", "encoding_utf32be_no_bom.xml"}) {
    TempDir folder;
    const std::filesystem::path path = folder / "Channel1.xml";
    WriteFileBytes(path, ReadFileBytes(DataFile(std::string("xml/") + file)));
    XmlDocument document;
    ASSERT_TRUE(document.LoadFile(path)) << file;
    ASSERT_TRUE(document.SetAttribute(Root(document), u"tw_wasRead", u"yes")) << file;
    ASSERT_TRUE(document.Save(path)) << file;
    XmlDocument reloaded;
    ASSERT_TRUE(reloaded.LoadFile(path)) << file;
    EXPECT_EQ(reloaded.NodeText(Root(reloaded)), u"Café Жук") << file;
    EXPECT_EQ(Attribute(reloaded, Root(reloaded), u"tw_wasRead"), u"yes") << file;
  }
}

TEST(XmlDocumentSave, LoadedMarkupIsNotReindented) {
  TempDir folder;
  // The bold element sits directly in the description. Indenting on save would add blanks there,
  // and so change the item's content.
  const std::string feed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<rss><channel><item><description><b>x</b></description></item></channel></rss>\n";
  WriteFileBytes(folder / "feed.xml", feed);
  XmlDocument document;
  ASSERT_TRUE(document.LoadFile(folder / "feed.xml"));
  ASSERT_TRUE(document.Save(folder / "feed.xml"));
  EXPECT_EQ(ReadFileBytes(folder / "feed.xml"), feed);
}

TEST(XmlDocumentSave, ReplacesAnOldFileWhole) {
  TempDir folder;
  WriteFileBytes(folder / "TWChannels.opml", "old contents");
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(u"<opml version=\"1.0\"/>"));
  ASSERT_TRUE(document.Save(folder / "TWChannels.opml"));
  // The loaded text had no declaration, and the saved file gets one that names UTF-8, unlike a
  // document begun with NewDocument.
  EXPECT_EQ(ReadFileBytes(folder / "TWChannels.opml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"1.0\"/>\n");
  std::vector<std::filesystem::path> files;
  // Listing the folder shows that saving leaves no helper file behind next to the target.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    files.push_back(entry.path().filename());
  }
  EXPECT_EQ(files, std::vector<std::filesystem::path>{"TWChannels.opml"});
}

TEST(XmlDocumentSave, FailureLeavesWhatWasThere) {
  TempDir folder;
  WriteFileBytes(folder / "taken/kept.txt", "kept");
  WriteFileBytes(folder / "plain.txt", "plain");
  XmlDocument document;
  // Nothing was loaded, so there is nothing to write; the last check of this test makes sure that
  // no empty file appeared either.
  EXPECT_FALSE(document.Save(folder / "nothing-loaded.xml"));
  ASSERT_TRUE(document.LoadText(u"<opml/>"));
  EXPECT_FALSE(document.Save(""));
  EXPECT_FALSE(document.Save(folder / "taken"));  // a folder stands where the file would go
  EXPECT_EQ(ReadFileBytes(folder / "taken/kept.txt"), "kept");
  // The parent of the target is a regular file here, and it must not be replaced by a folder.
  EXPECT_FALSE(document.Save(folder / "plain.txt/inside.xml"));  // its folder cannot be made
  EXPECT_EQ(ReadFileBytes(folder / "plain.txt"), "plain");
  EXPECT_FALSE(std::filesystem::exists(folder / "nothing-loaded.xml"));
}

TEST(XmlDocumentBuild, AppendElementKeepsTheDocumentWellFormed) {
  XmlDocument document;
  EXPECT_FALSE(document.AppendElement(document.DocumentNode(), u"opml"));  // nothing started
  ASSERT_TRUE(document.NewDocument());
  const XmlNode root = document.AppendElement(document.DocumentNode(), u"opml");
  ASSERT_TRUE(root);
  // XML allows one root element, so a second one under the document node is refused with a null
  // handle.
  EXPECT_FALSE(document.AppendElement(document.DocumentNode(), u"second"));
  EXPECT_FALSE(document.AppendElement(root, u""));
  EXPECT_FALSE(document.AppendElement(root, u"two words"));
  // A name may not begin with a digit, hold a blank or be empty; accepting one would give a file
  // that cannot be read again.
  EXPECT_FALSE(document.AppendElement(root, u"1st"));
  const XmlNode head = document.AppendElement(root, u"head");
  const XmlNode body = document.AppendElement(root, u"body");
  // Handles to the same node compare equal, so the order of the children can be checked directly.
  // Appending puts each element last.
  EXPECT_EQ(document.FirstElementChild(root), head);
  EXPECT_EQ(document.NextSibling(head), body);
  EXPECT_EQ(document.ListLength(document.ElementsByTagName(u"body")), 1u);
}

TEST(XmlDocumentBuild, SetAttributeReplacesANameThatDiffersOnlyInCase) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadText(u"<item TW_WASREAD=\"no\">text</item>"));
  const XmlNode item = Root(document);
  ASSERT_TRUE(document.SetAttribute(item, u"tw_wasRead", u"yes"));
  // The lookup returns the first match in any case. Had the new attribute been added beside the
  // old one, the old "no" would still be found.
  EXPECT_EQ(Attribute(document, item, u"tw_wasRead"), u"yes");
  ASSERT_TRUE(document.SetAttribute(item, u"tw_embedImages", u""));
  EXPECT_EQ(Attribute(document, item, u"tw_embedImages"), u"");

  // An absent value is refused and does not remove the attribute, whereas the empty string above
  // is stored as a value.
  EXPECT_FALSE(document.SetAttribute(item, u"tw_wasRead", std::nullopt));
  EXPECT_FALSE(document.SetAttribute(item, u"", u"value"));
  EXPECT_FALSE(document.SetAttribute(document.FirstElementChild(item), u"a", u"b"));  // text
  EXPECT_FALSE(document.SetAttribute(document.DocumentNode(), u"a", u"b"));
  // None of the refused calls may have touched the attribute that was set before them.
  EXPECT_EQ(Attribute(document, item, u"tw_wasRead"), u"yes");
}

TEST(XmlDocumentBuild, NewDocumentHasNoDeclaredEncoding) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadFile(DataFile("xml/rss_windows_1251.xml")));
  // Starting anew drops the loaded tree and its declared encoding, so neither can slip into the
  // next file saved.
  ASSERT_TRUE(document.NewDocument());
  EXPECT_FALSE(Root(document));
  EXPECT_EQ(document.DeclarationEncoding(), std::nullopt);
}

// ---- Kinds and encodings ----

TEST(DocumentKind, NamesTheFeedByItsRoot) {
  struct Case {
    std::u16string root;
    FeedKind kind;
  };
  // Names are compared whole and without case. The prefix is part of the name, so "atom:feed" is
  // unknown, and so is "RDF" without one.
  const std::vector<Case> cases = {
      {u"rdf:RDF", FeedKind::Rss1},      {u"RDF:rdf", FeedKind::Rss1}, {u"rss", FeedKind::Rss2},
      {u"RSS", FeedKind::Rss2},          {u"feed", FeedKind::Atom},    {u"Feed", FeedKind::Atom},
      {u"atom:feed", FeedKind::Unknown}, {u"RDF", FeedKind::Unknown},  {u"opml", FeedKind::Unknown},
      {u"", FeedKind::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(DocumentKind(c.root), c.kind) << ToNarrow(c.root);
}

TEST(LanguageEncoding, GivesTheWindowsEncodingOfFiveLanguages) {
  struct Case {
    std::u16string language;
    OptionalText encoding;
  };
  // Most codes match as a whole without regard to case. Russian may also carry a region, but only
  // after a lower-case "ru-": "ru-RU" and even "ru-" match, "RU-ru" does not. "russian" lacks the
  // hyphen and gives nothing.
  const std::vector<Case> cases = {
      {u"ru", u"windows-1251"},   {u"RU", u"windows-1251"},   {u"ru-RU", u"windows-1251"},
      {u"ru-", u"windows-1251"},  {u"RU-ru", std::nullopt},   {u"Ru-ru", std::nullopt},
      {u"zh-cn", u"windows-936"}, {u"ZH-CN", u"windows-936"}, {u"zh-TW", u"windows-950"},
      {u"ja", u"windows-932"},    {u"JA", u"windows-932"},    {u"ja-JP", std::nullopt},
      {u"ko", u"windows-949"},    {u"ko-KR", std::nullopt},   {u"zh", std::nullopt},
      {u"en-us", std::nullopt},   {u"russian", std::nullopt}, {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageEncoding(c.language), c.encoding) << ToNarrow(c.language);
  }
}

}  // namespace
}  // namespace tw
