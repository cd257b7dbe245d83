/*
 * Seals passwords with a key kept in a file and checks when they open again. The tests build
 * PasswordProtector objects on folders below a temporary home, call Protect to get a sealed text
 * and hand it to Unprotect. The key file is the only thing protectors share: two of them on one
 * folder open each other's texts, while two folders mean two keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PasswordProtector.h"
#include "TempDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class PasswordProtectorTest : public testing::Test {
protected:
  // Neither folder level exists at first, so the first Protect has to make both.
  fs::path KeyFolder() const { return home / "config" / "Tidewire"; }
  fs::path KeyFile() const { return KeyFolder() / std::string(PasswordProtector::kKeyFileName); }

  test::TempDir home;
};

TEST_F(PasswordProtectorTest, ProtectedPasswordsOpenAgainAndNeverShowThePlainText) {
  const std::u16string passwords[] = {u"hunter2", u"", u"пароль ✓ with spaces",
                                      std::u16string(1000, u'x')};
  PasswordProtector protector(KeyFolder());
  for (const std::u16string& password : passwords) {
    const OptionalText sealed = protector.Protect(password);
    ASSERT_TRUE(sealed);
    // An empty text is found at position 0 of any string, so this check would fail for the empty
    // password.
    if (!password.empty()) {
      EXPECT_EQ(sealed->find(password), std::u16string::npos);
    }
    EXPECT_EQ(protector.Unprotect(*sealed), password);
    // A fresh nonce each time: equal passwords do not give equal texts.
    EXPECT_NE(protector.Protect(password), sealed);
  }
}

TEST_F(PasswordProtectorTest, TheKeyIsMadeOnTheFirstProtectOnlyAndOnlyTheUserMayReadIt) {
  PasswordProtector protector(KeyFolder());
  // Opening a text must not create a key, even when there is none yet.
  EXPECT_EQ(protector.Unprotect(u"AAAA"), std::nullopt);
  EXPECT_FALSE(fs::exists(KeyFile()));

  const OptionalText sealed = protector.Protect(u"secret");
  ASSERT_TRUE(sealed);
  EXPECT_EQ(fs::file_size(KeyFile()), 32u);
  EXPECT_EQ(fs::status(KeyFile()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Only the key is left in the folder, no staging file.
  EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), fs::directory_iterator()), 1);

  // The key outlives the protector; another user's key does not open the text.
  EXPECT_EQ(PasswordProtector(KeyFolder()).Unprotect(*sealed), u"secret");
  // The stranger seals something first so that it has a key of its own. Otherwise the refusal
  // below could come merely from having no key.
  PasswordProtector stranger(home / "other");
  ASSERT_TRUE(stranger.Protect(u"own key"));
  EXPECT_EQ(stranger.Unprotect(*sealed), std::nullopt);
}

TEST_F(PasswordProtectorTest, TextsThatAreNoSealedValueAreNotOpened) {
  PasswordProtector protector(KeyFolder());
  const std::u16string sealed = protector.Protect(u"secret").value();
  std::u16string tampered = sealed;
  // The replacement always differs from the character that was there: an A becomes B, anything
  // else becomes A.
  tampered[30] = tampered[30] == u'A' ? u'B' : u'A';
  const std::u16string texts[] = {
      u"hunter2",
      u"",
      u"not base64!",
      u"AAAA",                   // shorter than nonce and tag
      std::u16string(56, u'A'),  // long enough, wrong tag
      tampered,
      sealed + u"junk",
      sealed.substr(0, sealed.size() - 1),
  };
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(protector.Unprotect(texts[i]), std::nullopt) << "case " << i;
  }
}

TEST_F(PasswordProtectorTest, WithoutAUsableKeyNothingIsSealed) {
  // The folder cannot be made: a file stands in its place.
  test::WriteFileBytes(home / "blocked", "file");
  EXPECT_EQ(PasswordProtector(home / "blocked" / "Tidewire").Protect(u"secret"), std::nullopt);
  EXPECT_EQ(PasswordProtector(fs::path()).Protect(u"secret"), std::nullopt);

  // A damaged key file is kept, not replaced.
  test::WriteFileBytes(KeyFile(), "short");
  // The key file now holds 5 bytes instead of 32, so Protect has to give nothing.
  PasswordProtector protector(KeyFolder());
  EXPECT_EQ(protector.Protect(u"secret"), std::nullopt);
  EXPECT_EQ(test::ReadFileBytes(KeyFile()), "short");
}

TEST_F(PasswordProtectorTest, ProtectorsStartingTogetherAgreeOnOneKey) {
  PasswordProtector first(KeyFolder());
  PasswordProtector second(KeyFolder());
  // Sized before the threads start: each thread writes only its own element, and the vector never
  // reallocates under them.
  std::vector<OptionalText> sealed(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    // Even indexes use the first protector and odd ones the second, so both the threads of one
    // object and two separate objects compete to make the key.
    PasswordProtector& protector = i % 2 == 0 ? first : second;
    threads.emplace_back([&protector, &sealed, i] { sealed[i] = protector.Protect(u"secret"); });
  }
  for (std::thread& thread : threads) thread.join();

  // A new protector has only the key file to go by, so a text sealed with a key that lost the race
  // would not open here.
  PasswordProtector later(KeyFolder());
  for (const OptionalText& text : sealed) {
    ASSERT_TRUE(text);
    EXPECT_EQ(later.Unprotect(*text), u"secret");
  }
}

}  // namespace
}  // namespace tw
