#pragma once

// Keeps channel passwords unreadable at rest. A password is sealed with a secret key of this user
// (a 32-byte key file that only the user may read, made the first time a password is sealed) and
// written as Base64 of the nonce followed by the ciphertext. Safe to use from several threads.
//
// Nothing here logs or reports a password or the key.

#include <array>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "Text.h"

namespace tw {

class PasswordProtector {
public:
  static constexpr std::string_view kKeyFileName = "ChannelKey";

  // The key file lives in `keyFolder`, which is created when the key is made. An empty folder
  // means that no key can be had, as when the user's home is unknown.
  explicit PasswordProtector(std::filesystem::path keyFolder);
  ~PasswordProtector();
  PasswordProtector(const PasswordProtector&) = delete;
  PasswordProtector& operator=(const PasswordProtector&) = delete;

  // The sealed password as Base64 text; none when the key can neither be read nor made, so that
  // the caller keeps the password out of the file rather than writing it in clear.
  OptionalText Protect(std::u16string_view password);
  // The password; none when the text is not Base64 of sealed bytes or does not open with this
  // user's key. Never makes a key: nothing sealed before could open with a new one.
  OptionalText Unprotect(std::u16string_view text);
  // Whether the text has the form Protect gives, whatever key it was sealed with.
  static bool LooksSealed(std::u16string_view text);

private:
  using Key = std::array<unsigned char, 32>;

  // Holds the key once it has been read (or made, when asked to); false when there is none.
  bool LoadKeyLocked(bool createWhenMissing);
  bool ReadKeyFileLocked();
  bool CreateKeyFileLocked();

  const std::filesystem::path keyFolder_;
  std::mutex mutex_;
  bool haveKey_ = false;
  Key key_{};
};

}  // namespace tw
