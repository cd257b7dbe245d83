#include "ImageTags.h"

#include <algorithm>
#include <optional>

namespace tw {

namespace {

constexpr std::u16string_view kTagStart = u"<img";
constexpr std::u16string_view kSourceAttribute = u"src=";

// Each "<" is looked at in place: folding the whole rest of the text for every tag would take a
// text full of tags time in the square of its length.
std::optional<std::size_t> FindTagStart(std::u16string_view text, std::size_t from) {
  for (std::size_t at = text.find(u'<', from); at != std::u16string_view::npos;
       at = text.find(u'<', at + 1)) {
    if (FindText(text.substr(at, kTagStart.size()), kTagStart) == 0) return at;
  }
  return std::nullopt;
}

// The first ">" behind the "<", or the "/" of a closing "/>", so that an unquoted value is never
// taken with the slash.
std::optional<std::size_t> TagEnd(std::u16string_view text, std::size_t tagStart) {
  const std::size_t bracket = text.find(u'>', tagStart + 1);
  if (bracket == std::u16string_view::npos) return std::nullopt;
  return text[bracket - 1] == u'/' ? bracket - 1 : bracket;
}

bool IsSpaceOrLineBreak(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; }

struct SourceValue {
  // Both within the tag.
  std::size_t start;
  std::size_t length;
};

// The tag runs from its "<" up to its end. A value must end before the tag does: without quotes
// only a blank ends it, so one that runs straight into the bracket is not taken.
std::optional<SourceValue> FindSourceValue(std::u16string_view tag) {
  const std::optional<std::size_t> attribute = FindText(tag, kSourceAttribute);
  if (!attribute) return std::nullopt;
  std::size_t start = *attribute + kSourceAttribute.size();
  while (start < tag.size() && IsSpaceOrLineBreak(tag[start])) ++start;
  const bool quoted = start < tag.size() && (tag[start] == u'"' || tag[start] == u'\'');
  if (quoted) ++start;
  const std::size_t end = tag.find_first_of(quoted ? u" \"'" : u" ", start);
  if (end == std::u16string_view::npos || end == start) return std::nullopt;
  return SourceValue{start, end - start};
}

}  // namespace

std::u16string ImageWorkingCopy(const OptionalText& text) {
  if (!text) return {};
  std::u16string copy = CopyText(*text, kWorkingTextLimit);
  DecodeCharRefs(copy);
  return copy;
}

int ReplaceImageSources(std::u16string& text, const ImageSourceReplacer& replacer) {
  int replaced = 0;
  int imageNumber = 1;
  std::size_t from = 0;
  while (const std::optional<std::size_t> tagStart = FindTagStart(text, from)) {
    const std::optional<std::size_t> found = TagEnd(text, *tagStart);
    if (!found) break;
    std::size_t tagEnd = *found;
    const std::u16string_view tag = std::u16string_view(text).substr(*tagStart, tagEnd - *tagStart);
    if (const std::optional<SourceValue> value = FindSourceValue(tag)) {
      const std::size_t start = *tagStart + value->start;
      const std::u16string address =
          text.substr(start, std::min(value->length, kImageAddressLimit));
      if (const OptionalText replacement = replacer(address, imageNumber)) {
        text.replace(start, value->length, *replacement);
        tagEnd = tagEnd - value->length + replacement->size();
        if (text.size() > kWorkingTextLimit) text.resize(kWorkingTextLimit);
        ++replaced;
      }
      ++imageNumber;
    }
    from = tagEnd + 1;
  }
  return replaced;
}

bool RemoveImageTags(std::u16string& text) {
  bool removed = false;
  std::size_t from = 0;
  while (const std::optional<std::size_t> tagStart = FindTagStart(text, from)) {
    const std::size_t bracket = text.find(u'>', *tagStart + 1);
    if (bracket == std::u16string::npos) break;
    text.erase(*tagStart, bracket + 1 - *tagStart);
    // Whatever followed the tag now starts where it began, and may itself be a tag.
    from = *tagStart;
    removed = true;
  }
  return removed;
}

}  // namespace tw
