#include "ConsoleRefreshObserver.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <utility>

#include "Resources.h"
#include "TerminalText.h"
#include "Text.h"

namespace tw {

namespace {

constexpr std::int64_t kBarCells = 10;
constexpr int kDefaultColumns = 80;

// Read at every line, so that a terminal made narrower meanwhile gets lines that still fit. The
// last column stays free: some terminals wrap as soon as it is written.
int LineColumns() {
  winsize size = {};
  // The size is asked of standard error, where the lines go; a failed call or a width of 0 falls
  // back to 80, giving 79 usable columns.
  const int columns = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0
                          ? size.ws_col
                          : kDefaultColumns;
  return std::max(columns - 1, 1);
}

std::u16string NameOf(const ChannelPtr& channel, std::int32_t id) {
  if (channel && channel->title && !channel->title->empty()) return *channel->title;
  return u"channel " + IntToText(id);
}

std::u16string Bar(std::int64_t position, std::int64_t steps) {
  // Position 3 of 4 steps gives 30 / 4 = 7 filled cells. The clamp keeps both append counts from
  // going negative when a position lies outside the range; steps must not be 0, which
  // BeginProgress ensures by raising it to at least 1.
  const std::int64_t filled = std::clamp<std::int64_t>(position * kBarCells / steps, 0, kBarCells);
  std::u16string bar(1, u'[');
  bar.append(filled, u'#').append(kBarCells - filled, u' ').push_back(u']');
  return bar;
}

std::u16string OutcomeText(const ChannelPtr& channel, RefreshOutcome outcome) {
  switch (outcome) {
    case RefreshOutcome::Refreshed:
      if (!channel) return u"refreshed";
      return u"refreshed, " + IntToText(channel->ItemCount()) + u" items (" +
             IntToText(channel->NewItemCount()) + u" new)";
    case RefreshOutcome::Failed:
      if (!channel) return u"failed";
      if (!channel->xmlUrl || channel->xmlUrl->empty())
        return u"failed: the channel has no address";
      return channel->errorText ? u"failed: " + *channel->errorText : u"failed";
    case RefreshOutcome::Stopped:
      return u"stopped";
  }
  return {};
}

}  // namespace

ConsoleRefreshObserver::ConsoleRefreshObserver(bool terminal, ChannelStore& store,
                                               ChannelRefreshHooks hooks)
    : terminal_(terminal), store_(store), hooks_(std::move(hooks)) {}

void ConsoleRefreshObserver::RefreshBegun(std::int32_t) {}

void ConsoleRefreshObserver::BeginProgress(std::int32_t channelId, std::optional<StringId> text,
                                           std::int64_t steps) {
  if (hooks_.begins) hooks_.begins();
  Progress& progress = progress_[channelId];
  progress = Progress{std::max<std::int64_t>(steps, 1), 0,
                      text ? ResourceString(*text) : std::u16string()};
  Draw(channelId, progress);
}

void ConsoleRefreshObserver::StepProgress(std::int32_t channelId, std::optional<StringId> text) {
  Progress& progress = progress_[channelId];
  ++progress.position;
  if (text) progress.stepText = ResourceString(*text);
  Draw(channelId, progress);
}

void ConsoleRefreshObserver::SetProgressPos(std::int32_t channelId, std::int64_t position) {
  Progress& progress = progress_[channelId];
  progress.position = position;
  Draw(channelId, progress);
}

void ConsoleRefreshObserver::EndProgress(std::int32_t) {}

void ConsoleRefreshObserver::RefreshResultReady(RefreshResult result) {
  const std::int32_t id = result.channelId;
  if (result.end == RefreshEnd::LogoFailed) {
    const ChannelPtr channel = ApplyRefreshResult(store_, std::move(result));
    if (channel) Show(NameOf(channel, id) + u": " + channel->errorText.value_or(u""), true);
    return;
  }
  offlineFailures_[id] = std::move(result.offlineFailures);
  ApplyRefreshResult(store_, std::move(result));
}

void ConsoleRefreshObserver::RefreshDone(std::int32_t channelId, RefreshOutcome outcome,
                                         RefreshCompletion completion) {
  progress_.erase(channelId);
  const ChannelPtr channel = store_.FindChannel(channelId);
  std::u16string line = NameOf(channel, channelId) + u": " + OutcomeText(channel, outcome);
  for (const std::u16string& failure : offlineFailures_[channelId]) line += u"; " + failure;
  offlineFailures_.erase(channelId);
  Show(line, true);
  if (hooks_.ended && channel) hooks_.ended(channel);
  if (completion) completion(channel);
}

void ConsoleRefreshObserver::RefreshAllDone(const RefreshTally& tally) {
  StampAfterRefreshAll(store_, tally);
}

void ConsoleRefreshObserver::Draw(std::int32_t channelId, const Progress& progress) {
  if (!terminal_) return;
  Show(Bar(progress.position, progress.steps) + u" " +
           NameOf(store_.FindChannel(channelId), channelId) + u": " + progress.stepText,
       false);
}

void ConsoleRefreshObserver::Show(const std::u16string& line, bool final) {
  // On a terminal, blanks up to the width wipe out whatever a longer line before left behind.
  std::string text(terminal_ ? "\r" : "");
  text += ToNarrow(terminal_ ? FitToColumns(line, LineColumns()) : PrintableText(line));
  if (final) text += '\n';
  std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cerr.flush();
}

}  // namespace tw
