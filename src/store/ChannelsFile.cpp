#include "ChannelsFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "Text.h"
#include "TimeStamp.h"
#include "XmlWalk.h"

namespace tw {

namespace {

struct ChannelFlag {
  std::u16string_view name;
  bool Channel::*field;
};

constexpr ChannelFlag kChannelFlags[] = {
    {u"tw_showEmbedImages", &Channel::showEmbedImages},
    {u"tw_dwnldEmbedImages", &Channel::dwnldEmbedImages},
    {u"tw_dwnldStories", &Channel::dwnldStories},
    {u"tw_dwnldPodcasts", &Channel::dwnldPodcasts},
};

bool IsNamed(const XmlDocument& document, XmlNode node, std::u16string_view name) {
  return SameName(document.NodeName(node), name);
}

template <typename Visit>
void ForEachChildNamed(const XmlDocument& document, XmlNode parent, std::u16string_view name,
                       Visit&& visit) {
  ForEachChildElement(document, parent, [&](XmlNode child) {
    if (IsNamed(document, child, name)) visit(child);
  });
}

template <typename Field, typename Value>
void Take(Field& field, const std::optional<Value>& value) {
  if (value) field = static_cast<Field>(*value);
}

// The attributes of one element in the value forms the writer uses; absent when not present.
// A channel is asked for some twenty names, so its attributes are read once, not once per name.
class AttributeReader {
public:
  AttributeReader(const XmlDocument& document, XmlNode element)
      : attributes_(document.ReadAttributes(document.Attributes(element))) {}

  bool Has(std::u16string_view name) const { return attributes_.Find(name).has_value(); }
  OptionalText Text(std::u16string_view name) const {
    const std::optional<std::u16string_view> value = attributes_.Find(name);
    return value ? OptionalText(*value) : std::nullopt;
  }
  OptionalText TextOr(std::u16string_view name, std::u16string_view otherName) const {
    OptionalText value = Text(name);
    return value ? value : Text(otherName);
  }
  std::optional<std::int32_t> Number(std::u16string_view name) const {
    const std::optional<std::u16string_view> value = attributes_.Find(name);
    if (!value) return std::nullopt;
    return TextToInt(*value);
  }
  // Only "yes" sets a flag: "1" and "true" were never written by the program. The comparison is
  // SameText's, through the ASCII shortcut that names take.
  std::optional<bool> Flag(std::u16string_view name) const {
    const std::optional<std::u16string_view> value = attributes_.Find(name);
    if (!value) return std::nullopt;
    return SameName(*value, u"yes");
  }
  // A present value that is empty or unreadable leaves the date invalid.
  void Date(std::u16string_view name, TimeStamp& date) const {
    const OptionalText value = Text(name);
    if (!value) return;
    date.Clear();
    date.ParseWide(value);
  }

private:
  XmlAttributeValues attributes_;
};

class AttributeWriter {
public:
  AttributeWriter(XmlDocument& document, XmlNode element)
      : document_(document), element_(element) {}

  // An absent text is left out.
  void Text(std::u16string_view name, const OptionalText& value) {
    document_.SetAttribute(element_, name, value);
  }
  void Number(std::u16string_view name, std::int32_t value) { Text(name, IntToText(value)); }
  void Flag(std::u16string_view name, bool value) { Text(name, value ? u"yes" : u"no"); }
  // An invalid date is written as an empty value.
  void Date(std::u16string_view name, const TimeStamp& date) {
    Text(name, date.FormatRfc822Wide());
  }

private:
  XmlDocument& document_;
  XmlNode element_;
};

// How long a failing channel waits before it is due again. Only a channel that is waiting carries
// these, so that the files of healthy channels read as before, and other readers pass them over.
void ReadBackOff(const AttributeReader& in, Channel& channel) {
  Take(channel.failuresInRow, in.Number(u"tw_failuresInRow"));
  in.Date(u"tw_retryTime", channel.retryTime);
  in.Date(u"tw_serverRetryTime", channel.serverRetryTime);
}

void WriteBackOff(AttributeWriter& out, const Channel& channel) {
  if (channel.failuresInRow != 0) out.Number(u"tw_failuresInRow", channel.failuresInRow);
  if (channel.retryTime.IsValid()) out.Date(u"tw_retryTime", channel.retryTime);
  if (channel.serverRetryTime.IsValid()) out.Date(u"tw_serverRetryTime", channel.serverRetryTime);
}

class ChannelsFileReader {
public:
  ChannelsFileReader(const XmlDocument& document, ChannelStore& store, PasswordProtector& passwords)
      : document_(document), store_(store), passwords_(passwords) {}

  void ReadHead(XmlNode head);
  void ReadBody(XmlNode body, CategoryList& target);
  void Finish();

private:
  void ReadViewSettings(const AttributeReader& in);
  void ReadUpdateSettings(const AttributeReader& in);
  void ReadFolder(XmlNode folder, Category& category);
  std::shared_ptr<Channel> ReadChannel(const AttributeReader& in);
  void TakePassword(const std::u16string& stored, Channel& channel);
  void TakeId(const AttributeReader& in, const std::shared_ptr<Channel>& channel);

  const XmlDocument& document_;
  ChannelStore& store_;
  PasswordProtector& passwords_;
  std::int32_t highestId_ = 0;
  // Channels whose ID read as none; they are given IDs once every ID of the document is known.
  std::vector<std::shared_ptr<Channel>> needingIds_;
};

void ChannelsFileReader::ReadHead(XmlNode head) {
  ForEachChildNamed(document_, head, u"options", [&](XmlNode options) {
    ForEachChildElement(document_, options, [&](XmlNode element) {
      if (IsNamed(document_, element, u"channels")) {
        ReadViewSettings(AttributeReader(document_, element));
      } else if (IsNamed(document_, element, u"channel")) {
        ReadUpdateSettings(AttributeReader(document_, element));
      }
    });
  });
}

void ChannelsFileReader::ReadViewSettings(const AttributeReader& in) {
  Take(store_.view.categoryFilter, in.Number(u"categoryID"));
  Take(store_.nextID, in.Number(u"nextID"));
  Take(store_.view.newChannelsOnly, in.Flag(u"newChannels"));
}

void ChannelsFileReader::ReadUpdateSettings(const AttributeReader& in) {
  Take(store_.view.sortKind, in.Number(u"sortBy"));
  Take(store_.view.sortDirection, in.Number(u"sortOrder"));
  Take(store_.view.newHeadlinesOnly, in.Flag(u"newHeadlines"));
  Take(store_.autoUpdate, in.Flag(u"autoUpdate"));
  Take(store_.updateValue, in.Number(u"updateValue"));
  Take(store_.updateUnit, in.Number(u"updateUnit"));
  in.Date(u"updateDate", store_.updateDate);
}

void ChannelsFileReader::ReadBody(XmlNode body, CategoryList& target) {
  ForEachChildNamed(document_, body, u"outline", [&](XmlNode outline) {
    const AttributeReader in(document_, outline);
    if (in.Has(u"xmlUrl")) {
      Category* category = FindDefaultCategory(target);
      if (category == nullptr) category = AddDefaultCategory(target);
      category->AppendChannel(ReadChannel(in));
      return;
    }
    Category& category =
        *target.emplace_back(std::make_unique<Category>(in.TextOr(u"text", u"title")));
    ReadFolder(outline, category);
  });
}

// Folders of other readers nest; their channels all belong to the top-level category. The parser
// refuses documents nested more than a few hundred levels deep, which bounds the recursion.
void ChannelsFileReader::ReadFolder(XmlNode folder, Category& category) {
  ForEachChildNamed(document_, folder, u"outline", [&](XmlNode outline) {
    const AttributeReader in(document_, outline);
    if (in.Has(u"xmlUrl")) {
      category.AppendChannel(ReadChannel(in));
    } else {
      ReadFolder(outline, category);
    }
  });
}

std::shared_ptr<Channel> ChannelsFileReader::ReadChannel(const AttributeReader& in) {
  auto channel = std::make_shared<Channel>();
  TakeId(in, channel);
  channel->encoding = in.Text(u"encoding");
  channel->title = in.TextOr(u"text", u"title");
  channel->xmlUrl = in.Text(u"xmlUrl");
  channel->userName = in.Text(u"userName");
  if (const OptionalText stored = in.Text(u"password")) TakePassword(*stored, *channel);
  Take(channel->updateValue, in.Number(u"updateValue"));
  Take(channel->updateUnit, in.Number(u"updateUnit"));
  if (const auto count = in.Number(u"itemCount")) channel->SetItemCount(*count);
  if (const auto count = in.Number(u"newItemCount")) channel->SetNewItemCount(*count);
  Take(channel->matchCount, in.Number(u"matchCount"));
  in.Date(u"updateTime", channel->updateTime);
  if (const auto failed = in.Flag(u"tw_hasErrors")) {
    channel->hasErrors = *failed;
    channel->status = *failed ? ChannelStatus::Failed : ChannelStatus::Idle;
  }
  channel->errorText = in.Text(u"tw_errorText");
  for (const ChannelFlag& flag : kChannelFlags) Take((*channel).*flag.field, in.Flag(flag.name));
  ReadBackOff(in, *channel);
  return channel;
}

// A value that is no sealed one is a password from a file written before passwords were sealed.
// A sealed one that does not open lost its key, or another key took that one's place: taken for
// a password, it would be sent to the server and sealed anew, and the old key could never open it
// again.
void ChannelsFileReader::TakePassword(const std::u16string& stored, Channel& channel) {
  if (OptionalText password = passwords_.Unprotect(stored)) {
    channel.password = std::move(password);
  } else if (PasswordProtector::LooksSealed(stored)) {
    channel.sealedPassword = stored;
  } else {
    channel.password = stored;
  }
}

// IDs name a channel's files, so an ID below 1 (none, or not a number) is no ID at all.
void ChannelsFileReader::TakeId(const AttributeReader& in,
                                const std::shared_ptr<Channel>& channel) {
  const auto id = in.Number(u"ID");
  if (!id) return;
  if (*id < 1) {
    needingIds_.push_back(channel);
    return;
  }
  channel->ID = *id;
  highestId_ = std::max(highestId_, *id);
  store_.nextID = std::max(store_.nextID, IdAfter(*id));
}

void ChannelsFileReader::Finish() {
  if (store_.nextID == 0) store_.RecomputeNextID();
  // A "nextID" that comes after the body, or a stale one, must not hand out an ID that an
  // outline carries.
  store_.nextID = std::max(store_.nextID, IdAfter(highestId_));
  for (const auto& channel : needingIds_) channel->ID = store_.TakeNextID();
}

void WriteHead(XmlDocument& document, XmlNode root, const ChannelStore& store) {
  const XmlNode options = document.AppendElement(document.AppendElement(root, u"head"), u"options");
  AttributeWriter view(document, document.AppendElement(options, u"channels"));
  view.Number(u"categoryID", store.view.categoryFilter);
  view.Number(u"nextID", store.nextID);
  view.Flag(u"newChannels", store.view.newChannelsOnly);
  AttributeWriter update(document, document.AppendElement(options, u"channel"));
  update.Number(u"sortBy", static_cast<std::int32_t>(store.view.sortKind));
  update.Number(u"sortOrder", static_cast<std::int32_t>(store.view.sortDirection));
  update.Flag(u"newHeadlines", store.view.newHeadlinesOnly);
  update.Flag(u"autoUpdate", store.autoUpdate);
  update.Number(u"updateValue", store.updateValue);
  update.Number(u"updateUnit", static_cast<std::int32_t>(store.updateUnit));
  if (store.updateDate.IsValid()) update.Date(u"updateDate", store.updateDate);
}

void WriteChannel(XmlDocument& document, XmlNode parent, const Channel& channel,
                  PasswordProtector& passwords) {
  const XmlNode element = document.AppendElement(parent, u"outline");
  if (!element) return;
  AttributeWriter out(document, element);
  out.Text(u"encoding", channel.encoding);
  out.Number(u"ID", channel.ID);
  out.Text(u"text", channel.title);
  out.Text(u"xmlUrl", channel.xmlUrl);
  out.Text(u"userName", channel.userName);
  out.Text(u"password",
           channel.password ? passwords.Protect(*channel.password) : channel.sealedPassword);
  out.Number(u"updateValue", channel.updateValue);
  out.Number(u"updateUnit", static_cast<std::int32_t>(channel.updateUnit));
  out.Number(u"itemCount", channel.ItemCount());
  out.Number(u"newItemCount", channel.NewItemCount());
  out.Number(u"matchCount", channel.matchCount);
  out.Date(u"updateTime", channel.updateTime);
  out.Flag(u"tw_hasErrors", channel.hasErrors);
  out.Text(u"tw_errorText", channel.errorText);
  for (const ChannelFlag& flag : kChannelFlags) out.Flag(flag.name, channel.*flag.field);
  WriteBackOff(out, channel);
}

}  // namespace

bool ReadChannelsFile(const XmlDocument& document, CategoryList& target, ChannelStore& store,
                      PasswordProtector& passwords) {
  bool isOpml = false;
  try {
    const XmlNode root = document.FirstElementChild(document.DocumentNode());
    isOpml = root && IsNamed(document, root, u"opml");
    if (!isOpml) return false;
    ChannelsFileReader reader(document, store, passwords);
    ForEachChildElement(document, root, [&](XmlNode child) {
      if (IsNamed(document, child, u"head")) {
        reader.ReadHead(child);
      } else if (IsNamed(document, child, u"body")) {
        reader.ReadBody(child, target);
      }
    });
    reader.Finish();
  } catch (const std::bad_alloc&) {
    // What was read before memory ran out stays, as every channel that could not be made is
    // simply left out.
  }
  return isOpml;
}

bool WriteChannelsFile(XmlDocument& document, const ChannelStore& store,
                       PasswordProtector& passwords) {
  try {
    const XmlNode root = document.AppendElement(document.DocumentNode(), u"opml");
    if (!root) return false;
    document.SetAttribute(root, u"version", u"1.0");
    WriteHead(document, root, store);
    const XmlNode body = document.AppendElement(root, u"body");
    for (const auto& category : store.categories) {
      const XmlNode element = document.AppendElement(body, u"outline");
      if (!element) continue;
      document.SetAttribute(element, u"text", category->Name());
      for (const auto& channel : category->Channels()) {
        WriteChannel(document, element, *channel, passwords);
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    // Half a store must not replace the whole one on the disk.
    return false;
  }
}

}  // namespace tw
