#pragma once

// How tidewire-cli shows a refresh, on standard error. On a terminal each channel has one line
// that follows its steps, with a bar and the step's text, cut to the terminal's width and
// rewritten in place; anywhere else (a log, a pipe) each channel gets one line as it ends. Either
// way the line a channel ends with says how it ended. Nothing shown carries a channel's address,
// so no password in one reaches the output.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "RefreshObserver.h"

namespace tw {

// What the command does beside showing the refresh, as each channel's refresh begins and after it
// has ended; called on the refresh's thread.
struct ChannelRefreshHooks {
  std::function<void()> begins;
  std::function<void(const ChannelPtr&)> ended;
};

class ConsoleRefreshObserver final : public RefreshObserver {
public:
  // terminal: whether standard error is one.
  ConsoleRefreshObserver(bool terminal, ChannelRefreshHooks hooks);

  void ChannelStatusChanged(const ChannelPtr& channel) override;
  void ChannelUpdated(const ChannelPtr& channel) override;
  void BeginProgress(const ChannelPtr& channel, std::optional<StringId> text,
                     std::int64_t steps) override;
  void StepProgress(const ChannelPtr& channel, std::optional<StringId> text) override;
  void SetProgressPos(const ChannelPtr& channel, std::int64_t position) override;
  void EndProgress(const ChannelPtr& channel) override;
  void ItemRowChanged(const ChannelPtr& channel, const ItemKey& item) override;
  void RefreshDone(const ChannelPtr& channel, RefreshOutcome outcome,
                   RefreshCompletion completion) override;

private:
  struct Progress {
    std::int64_t steps = 1;
    std::int64_t position = 0;
    std::u16string stepText;
  };

  void Draw(const Channel& channel, const Progress& progress);
  // On a terminal the line replaces the one being shown, and ends it when it is final.
  void Show(const std::u16string& line, bool final);

  const bool terminal_;
  const ChannelRefreshHooks hooks_;
  std::mutex mutex_;
  std::map<const Channel*, Progress> progress_;
};

}  // namespace tw
