#include "PasswordProtector.h"

#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "FileServices.h"

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;
constexpr std::size_t kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr std::size_t kSealOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
static_assert(crypto_secretbox_KEYBYTES == 32);

// The first call initialises the library; function-local statics are initialised once even when
// several threads get here together.
bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

void Wipe(std::string& secret) { sodium_memzero(secret.data(), secret.size()); }

std::u16string ToBase64(const std::vector<unsigned char>& bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kBase64Variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kBase64Variant);
  text.resize(std::strlen(text.c_str()));
  return ToWide(text);
}

// Strict: padding, alphabet and length must all be right, or the text is no sealed value.
std::optional<std::vector<unsigned char>> FromBase64(std::u16string_view text) {
  const std::string narrow = ToNarrow(text);
  std::vector<unsigned char> bytes(narrow.size() / 4 * 3 + 3);
  std::size_t length = 0;
  if (sodium_base642bin(bytes.data(), bytes.size(), narrow.data(), narrow.size(), nullptr, &length,
                        nullptr, kBase64Variant) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace

PasswordProtector::PasswordProtector(fs::path keyFolder) : keyFolder_(std::move(keyFolder)) {}

PasswordProtector::~PasswordProtector() { sodium_memzero(key_.data(), key_.size()); }

OptionalText PasswordProtector::Protect(std::u16string_view password) {
  if (!SodiumReady()) return std::nullopt;
  const std::lock_guard lock(mutex_);
  if (!LoadKeyLocked(true)) return std::nullopt;
  std::string plain = ToNarrow(password);
  std::vector<unsigned char> sealed(kSealOverhead + plain.size());
  randombytes_buf(sealed.data(), kNonceSize);
  crypto_secretbox_easy(sealed.data() + kNonceSize,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                        sealed.data(), key_.data());
  Wipe(plain);
  return ToBase64(sealed);
}

OptionalText PasswordProtector::Unprotect(std::u16string_view text) {
  if (!SodiumReady()) return std::nullopt;
  const std::lock_guard lock(mutex_);
  if (!LoadKeyLocked(false)) return std::nullopt;
  const auto sealed = FromBase64(text);
  if (!sealed || sealed->size() < kSealOverhead) return std::nullopt;
  std::string plain(sealed->size() - kSealOverhead, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 sealed->data() + kNonceSize, sealed->size() - kNonceSize,
                                 sealed->data(), key_.data()) != 0) {
    return std::nullopt;
  }
  std::u16string password = ToWide(plain);
  Wipe(plain);
  return password;
}

bool PasswordProtector::LooksSealed(std::u16string_view text) {
  if (!SodiumReady()) return false;
  const auto sealed = FromBase64(text);
  return sealed && sealed->size() >= kSealOverhead;
}

bool PasswordProtector::LoadKeyLocked(bool createWhenMissing) {
  if (haveKey_) return true;
  if (keyFolder_.empty()) return false;
  if (ReadKeyFileLocked()) return true;
  // A key file that exists but cannot be read is left alone: replacing it would lose every
  // password sealed with it.
  if (!createWhenMissing || FileExists(keyFolder_ / kKeyFileName)) return false;
  return CreateKeyFileLocked();
}

bool PasswordProtector::ReadKeyFileLocked() {
  auto bytes = ReadWholeFile(keyFolder_ / kKeyFileName);
  if (!bytes) return false;
  haveKey_ = bytes->size() == key_.size();
  if (haveKey_) std::memcpy(key_.data(), bytes->data(), key_.size());
  Wipe(*bytes);
  return haveKey_;
}

bool PasswordProtector::CreateKeyFileLocked() {
  if (!CreateFolderPath(keyFolder_)) return false;
  Key fresh;
  crypto_secretbox_keygen(fresh.data());
  // The key is written whole under a name of its own and then linked into place. The link fails
  // when another process made the key meanwhile, and that key must win: replacing it would make
  // what it sealed unreadable.
  const fs::path staged =
      keyFolder_ / (std::string(kKeyFileName) + ".new" + std::to_string(::getpid()) + "-" +
                    std::to_string(randombytes_random()));
  const fs::path target = keyFolder_ / kKeyFileName;
  const bool written = WriteFileAtomically(
      staged, std::string_view(reinterpret_cast<const char*>(fresh.data()), fresh.size()),
      FileAccess::UserOnly);
  sodium_memzero(fresh.data(), fresh.size());
  if (!written) return false;
  // Some file systems have no hard links; there a rename is the best that can be done.
  if (::link(staged.c_str(), target.c_str()) != 0 && errno != EEXIST) {
    ::rename(staged.c_str(), target.c_str());
  }
  ::unlink(staged.c_str());
  return ReadKeyFileLocked();
}

}  // namespace tw
