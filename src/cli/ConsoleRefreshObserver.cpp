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
  const int columns = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0
                          ? size.ws_col
                          : kDefaultColumns;
  return std::max(columns - 1, 1);
}

std::u16string NameOf(const Channel& channel) {
  const auto lock = channel.LockItems();
  if (channel.title && !channel.title->empty()) return *channel.title;
  return u"channel " + IntToText(channel.ID);
}

std::u16string Bar(std::int64_t position, std::int64_t steps) {
  const std::int64_t filled = std::clamp<std::int64_t>(position * kBarCells / steps, 0, kBarCells);
  std::u16string bar(1, u'[');
  bar.append(filled, u'#').append(kBarCells - filled, u' ').push_back(u']');
  return bar;
}

std::u16string OutcomeText(const Channel& channel, RefreshOutcome outcome) {
  const auto lock = channel.LockItems();
  switch (outcome) {
    case RefreshOutcome::Refreshed:
      return u"refreshed, " + IntToText(channel.ItemCount()) + u" items (" +
             IntToText(channel.NewItemCount()) + u" new)";
    case RefreshOutcome::Failed:
      if (!channel.xmlUrl || channel.xmlUrl->empty()) return u"failed: the channel has no address";
      return channel.errorText ? u"failed: " + *channel.errorText : u"failed";
    case RefreshOutcome::Stopped:
      return u"stopped";
  }
  return {};
}

}  // namespace

ConsoleRefreshObserver::ConsoleRefreshObserver(bool terminal, ChannelRefreshHooks hooks)
    : terminal_(terminal), hooks_(std::move(hooks)) {}

void ConsoleRefreshObserver::ChannelStatusChanged(const ChannelPtr&) {}

void ConsoleRefreshObserver::ChannelUpdated(const ChannelPtr&) {}

void ConsoleRefreshObserver::BeginProgress(const ChannelPtr& channel, std::optional<StringId> text,
                                           std::int64_t steps) {
  if (hooks_.begins) hooks_.begins();
  const std::lock_guard lock(mutex_);
  Progress& progress = progress_[channel.get()];
  progress = Progress{std::max<std::int64_t>(steps, 1), 0,
                      text ? ResourceString(*text) : std::u16string()};
  Draw(*channel, progress);
}

void ConsoleRefreshObserver::StepProgress(const ChannelPtr& channel, std::optional<StringId> text) {
  const std::lock_guard lock(mutex_);
  Progress& progress = progress_[channel.get()];
  ++progress.position;
  if (text) progress.stepText = ResourceString(*text);
  Draw(*channel, progress);
}

void ConsoleRefreshObserver::SetProgressPos(const ChannelPtr& channel, std::int64_t position) {
  const std::lock_guard lock(mutex_);
  Progress& progress = progress_[channel.get()];
  progress.position = position;
  Draw(*channel, progress);
}

void ConsoleRefreshObserver::EndProgress(const ChannelPtr&) {}

void ConsoleRefreshObserver::ItemRowChanged(const ChannelPtr&, const ItemKey&) {}

void ConsoleRefreshObserver::RefreshDone(const ChannelPtr& channel, RefreshOutcome outcome,
                                         RefreshCompletion completion) {
  {
    const std::lock_guard lock(mutex_);
    progress_.erase(channel.get());
    Show(NameOf(*channel) + u": " + OutcomeText(*channel, outcome), true);
  }
  if (hooks_.ended) hooks_.ended(channel);
  if (completion) completion(channel);
}

void ConsoleRefreshObserver::Draw(const Channel& channel, const Progress& progress) {
  if (!terminal_) return;
  Show(Bar(progress.position, progress.steps) + u" " + NameOf(channel) + u": " + progress.stepText,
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
